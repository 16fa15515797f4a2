#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

constexpr std::size_t kRoutinesReserved = 4;

}  // namespace

Component::~Component() {
    KillAllRoutines();
}

Scene& Component::scene() const {
    return m_GameObject->scene();
}

void Component::Update() {
    // Taken off the frame loop's list here, so the loop need not ask after every call.
    m_EmptyUpdate = true;
    if (m_GameObject) {
        m_GameObject->scene().RefreshLive(*this);
    }
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) {
        return;
    }
    m_Enabled = enabled;
    if (m_GameObject) {
        m_GameObject->scene().RefreshLive(*this);
        m_GameObject->scene().SyncOrDefer(*this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!m_GameObject || !m_GameObject->ActiveInHierarchy() || m_Destroyed) {
        std::fprintf(stderr, "routine not started: object '%s' is not active\n",
                     m_GameObject ? m_GameObject->name.c_str() : "?");
        return {};
    }
    if (!m_Routines.empty()) {
        PruneRoutines();
    }
    if (m_Routines.capacity() == 0) {
        // Room for a few at once from the first: pooled objects reach their most
        // concurrent routines only now and then, deep into a run.
        m_Routines.reserve(kRoutinesReserved);
    }
    auto state = scene().Routines().Start(this, std::move(routine));
    if (state && !state->Ended()) {
        if (!m_GameObject->ActiveInHierarchy() || m_Destroyed) {
            // Its first step took its own object out of the scene.
            state->scheduler->Kill(*state);
        } else {
            m_Routines.push_back(state);
        }
    }
    return RoutineHandle(state);
}

RoutineHandle Component::StartCoroutine(const RoutineHandle& handle) {
    if (!handle.Valid()) {
        return handle;
    }
    if (!m_GameObject || !m_GameObject->ActiveInHierarchy() || m_Destroyed) {
        std::fprintf(stderr, "routine not restarted: object '%s' is not active\n",
                     m_GameObject ? m_GameObject->name.c_str() : "?");
        return handle;
    }
    const auto& state = handle.State();
    if (state->scheduler) {
        if (state->owner != this) {
            // Moves to this component, so deactivating this object ends it.
            state->owner = this;
            PruneRoutines();
            m_Routines.push_back(state);
        }
        state->scheduler->Restart(state);
    }
    return handle;
}

void Component::StopCoroutine(RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllCoroutines() {
    for (auto& s : m_Routines) {
        if (s->scheduler && s->owner == this) {
            s->scheduler->Stop(*s);
        }
    }
}

std::size_t Component::LiveRoutineCount() const {
    std::size_t n = 0;
    for (const auto& s : m_Routines) {
        n += !s->Ended() && s->status != RoutineStatus::Stopped ? 1 : 0;
    }
    return n;
}

void Component::KillAllRoutines() {
    // Swap out first: a killed routine's frame may own handles that touch this list.
    std::vector<std::shared_ptr<RoutineState>> routines;
    routines.swap(m_Routines);
    for (auto& s : routines) {
        if (s->scheduler && s->owner == this) {
            s->scheduler->Kill(*s);
        }
    }
    // Keep the list's memory: pooled objects start their routines again and again.
    routines.clear();
    if (m_Routines.empty()) {
        m_Routines.swap(routines);
    }
}

void Component::PruneRoutines() {
    std::erase_if(m_Routines, [this](const std::shared_ptr<RoutineState>& s) {
        if (s->Ended() || s->owner != this) {
            return true;
        }
        // A stopped routine nobody holds a handle to can never resume.
        if (s->status == RoutineStatus::Stopped && s.use_count() == 1 && !s->running) {
            if (s->scheduler) {
                s->scheduler->Kill(*s);
            }
            return true;
        }
        return false;
    });
}

}  // namespace engine
