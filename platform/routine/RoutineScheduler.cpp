#include "platform/routine/RoutineScheduler.h"

#include "platform/time/Time.h"

#include <utility>

namespace engine {
namespace {

// Game time is summed frame by frame; allow for the rounding of that sum.
constexpr double kTimeEpsilon = 1e-7;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto* list : {&m_Waiting, &m_Next, &m_Fixed, &m_FixedNext}) {
        for (Entry& e : *list) {
            e.state->scheduler = nullptr;
        }
    }
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) {
        return nullptr;
    }
    auto state = std::allocate_shared<RoutineState>(FramePoolAllocator<RoutineState>());
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    state->owner = owner;
    state->scheduler = this;
    Resume(state);
    return state;
}

void RoutineScheduler::Restart(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->status != RoutineStatus::Stopped) {
        return;
    }
    // The interrupted wait counts as done.
    Resume(state);
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.Ended() || state.status == RoutineStatus::Stopped) {
        return;
    }
    state.status = RoutineStatus::Stopped;
    ++state.generation;
}

void RoutineScheduler::Kill(RoutineState& state) {
    if (state.Ended()) {
        return;
    }
    state.status = RoutineStatus::Killed;
    ++state.generation;
    state.condition = nullptr;
    state.awaited.reset();
    if (!state.running && state.handle) {
        state.handle.destroy();
        state.handle = nullptr;
    }
}

void RoutineScheduler::Enqueue(RoutineState& state) {
    ++state.generation;
    if (state.status == RoutineStatus::Running) {
        state.status = RoutineStatus::Waiting;
    }
    Entry entry{state.shared_from_this(), state.generation};
    if (state.wait == WaitKind::FixedStep) {
        m_FixedNext.push_back(std::move(entry));
    } else {
        m_Next.push_back(std::move(entry));
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    RoutineState* previous = s_Current;
    s_Current = state.get();
    state->status = RoutineStatus::Running;
    state->wait = WaitKind::None;
    state->condition = nullptr;
    state->awaited.reset();
    state->running = true;
    state->handle.resume();
    state->running = false;
    s_Current = previous;

    if (state->status == RoutineStatus::Killed) {
        // Its object was deactivated during the step.
        if (state->handle) {
            state->handle.destroy();
            state->handle = nullptr;
        }
        return;
    }
    if (state->handle.done()) {
        state->status = RoutineStatus::Finished;
        ++state->generation;
        m_EndedInPass = true;
        state->handle.destroy();
        state->handle = nullptr;
    } else if (state->status == RoutineStatus::Running) {
        // Suspended without an engine wait (a foreign awaiter): treat it as one frame.
        state->wait = WaitKind::NextFrame;
        state->waitFrame = Time::FrameCount();
        Enqueue(*state);
    }
}

bool RoutineScheduler::IsDue(const RoutineState& s) const {
    if (Time::FrameCount() <= s.waitFrame) {
        return false;  // never in the frame that started the wait
    }
    switch (s.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return Time::GameTimeAsDouble() - s.waitStart + kTimeEpsilon >= s.waitSeconds;
        case WaitKind::RealSeconds:
            return Time::RealTimeAsDouble() - s.waitStart + kTimeEpsilon >= s.waitSeconds;
        case WaitKind::Until:
            return !s.condition || s.condition();
        case WaitKind::RoutineEnd:
            return !s.awaited || s.awaited->Ended();
        default:
            return false;
    }
}

void RoutineScheduler::ResumeFrame() {
    // Entries queued before this pass, in the order they began waiting; routines that
    // wait again during the pass go to the next frame's list.
    m_Waiting.swap(m_Next);
    m_Next.clear();
    std::vector<Entry> kept;
    kept.swap(m_Scratch);
    kept.clear();
    for (std::size_t i = 0; i < m_Waiting.size(); ++i) {
        Entry& e = m_Waiting[i];
        RoutineState& s = *e.state;
        if (s.generation != e.generation || s.status != RoutineStatus::Waiting) {
            continue;
        }
        if (IsDue(s)) {
            const std::shared_ptr<RoutineState> keep = e.state;
            Resume(keep);
        } else {
            kept.push_back(std::move(e));
        }
    }
    m_Waiting.clear();
    // A routine that ended in this pass lets those running it to its end go on now.
    for (bool progressed = m_EndedInPass; progressed;) {
        progressed = false;
        m_EndedInPass = false;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            Entry& e = kept[i];
            RoutineState& s = *e.state;
            if (s.generation == e.generation && s.status == RoutineStatus::Waiting &&
                s.wait == WaitKind::RoutineEnd && IsDue(s)) {
                const std::shared_ptr<RoutineState> keep = e.state;
                Resume(keep);
                progressed = true;
            }
        }
        progressed = progressed && m_EndedInPass;
    }
    m_EndedInPass = false;
    // Still-waiting routines keep their place ahead of those that began waiting now.
    kept.insert(kept.end(), std::make_move_iterator(m_Next.begin()),
                std::make_move_iterator(m_Next.end()));
    m_Next.swap(kept);
    kept.clear();
    m_Scratch.swap(kept);
}

void RoutineScheduler::ResumeFixedStep() {
    m_Fixed.swap(m_FixedNext);
    m_FixedNext.clear();
    for (Entry& e : m_Fixed) {
        RoutineState& s = *e.state;
        if (s.generation != e.generation || s.status != RoutineStatus::Waiting) {
            continue;
        }
        const std::shared_ptr<RoutineState> keep = e.state;
        Resume(keep);
    }
    m_Fixed.clear();
}

std::size_t RoutineScheduler::WaitingCount() const {
    std::size_t n = 0;
    for (const auto* list : {&m_Next, &m_FixedNext}) {
        for (const Entry& e : *list) {
            if (e.state->generation == e.generation && e.state->status == RoutineStatus::Waiting) {
                ++n;
            }
        }
    }
    return n;
}

}  // namespace engine
