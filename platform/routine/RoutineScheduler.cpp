#include "platform/routine/RoutineScheduler.h"

#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Game time is summed frame by frame; allow for the rounding of that sum.
constexpr double kTimeEpsilon = 1e-7;

// The index files a wait a little early, well beyond any rounding of its sum, so it
// never misses a routine that IsDue would resume.
double IndexedDue(const RoutineState& s) {
    return s.waitStart + (s.waitSeconds - 2.0 * kTimeEpsilon);
}

bool LaterDue(const auto& a, const auto& b) {
    return a.due > b.due;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto* list : {&m_Waiting, &m_Next, &m_Fixed, &m_FixedNext, &m_TimedSlots}) {
        for (Entry& e : *list) {
            if (e.state) {
                e.state->scheduler = nullptr;
                e.state->timedSlot = -1;
            }
        }
    }
    for (auto& s : m_Parked) {
        s->scheduler = nullptr;
    }
}

void RoutineScheduler::LeaveTimed(RoutineState& state) {
    if (state.timedSlot < 0) {
        return;
    }
    const auto slot = static_cast<std::uint32_t>(state.timedSlot);
    state.timedSlot = -1;
    Entry& e = m_TimedSlots[slot];
    m_Parked.push_back(std::move(e.state));
    e.state = nullptr;
    m_FreeSlots.push_back(slot);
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
    LeaveTimed(state);
}

void RoutineScheduler::Kill(RoutineState& state) {
    if (state.Ended()) {
        return;
    }
    state.status = RoutineStatus::Killed;
    ++state.generation;
    LeaveTimed(state);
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
    if (state.timedSlot >= 0) {
        LeaveTimed(state);
    }
    Entry entry{state.shared_from_this(), state.generation, m_NextSeq++};
    if (state.wait == WaitKind::FixedStep) {
        m_FixedNext.push_back(std::move(entry));
        return;
    }
    const double due = IndexedDue(state);
    if (state.wait != WaitKind::GameSeconds || std::isnan(due)) {
        m_Next.push_back(std::move(entry));
        return;
    }
    std::uint32_t slot = 0;
    if (m_FreeSlots.empty()) {
        slot = static_cast<std::uint32_t>(m_TimedSlots.size());
        m_TimedSlots.emplace_back();
        // The lists beside the slots grow with them, not one routine later.
        const std::size_t cap = m_TimedSlots.capacity();
        if (m_FreeSlots.capacity() < cap) {
            m_FreeSlots.reserve(cap);
            m_Due.reserve(cap);
            m_TimedHeap.reserve(2 * cap + 64);
        }
    } else {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    }
    const std::uint64_t seq = entry.seq;
    m_TimedSlots[slot] = std::move(entry);
    state.timedSlot = static_cast<std::int32_t>(slot);
    m_TimedHeap.push_back(TimedKey{due, seq, slot});
    std::push_heap(m_TimedHeap.begin(), m_TimedHeap.end(), LaterDue<TimedKey, TimedKey>);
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
    // wait again during the pass go to the next frame's list (or the index).
    m_Waiting.swap(m_Next);
    m_Next.clear();
    // References given up since the last pass go once this pass has looked at its list.
    std::vector<std::shared_ptr<RoutineState>> parked;
    parked.swap(m_ParkedScratch);
    parked.swap(m_Parked);
    std::vector<Entry> kept;
    kept.swap(m_Scratch);
    kept.clear();

    // The game-time waits that may be due now, in the order they began waiting.
    const double now = Time::GameTimeAsDouble();
    m_Due.clear();
    while (!m_TimedHeap.empty() && m_TimedHeap.front().due <= now) {
        std::pop_heap(m_TimedHeap.begin(), m_TimedHeap.end(), LaterDue<TimedKey, TimedKey>);
        if (IsLiveTimed(m_TimedHeap.back())) {
            m_Due.push_back(m_TimedHeap.back());
        }
        m_TimedHeap.pop_back();
    }
    std::sort(m_Due.begin(), m_Due.end(),
              [](const TimedKey& a, const TimedKey& b) { return a.seq < b.seq; });

    std::size_t d = 0;
    const std::size_t dueCount = m_Due.size();
    for (std::size_t i = 0; i < m_Waiting.size() || d < dueCount;) {
        if (d < dueCount && (i == m_Waiting.size() || m_Due[d].seq < m_Waiting[i].seq)) {
            const TimedKey k = m_Due[d++];
            // An earlier routine of this pass may have stopped or ended this one.
            if (!IsLiveTimed(k)) {
                continue;
            }
            RoutineState& s = *m_TimedSlots[k.slot].state;
            if (s.generation == m_TimedSlots[k.slot].generation &&
                s.status == RoutineStatus::Waiting && IsDue(s)) {
                const std::shared_ptr<RoutineState> keep = std::move(m_TimedSlots[k.slot].state);
                m_TimedSlots[k.slot].state = nullptr;
                m_FreeSlots.push_back(k.slot);
                s.timedSlot = -1;
                Resume(keep);
            } else {
                m_TimedHeap.push_back(k);
                std::push_heap(m_TimedHeap.begin(), m_TimedHeap.end(),
                               LaterDue<TimedKey, TimedKey>);
            }
            continue;
        }
        Entry& e = m_Waiting[i++];
        RoutineState& s = *e.state;
        if (s.generation != e.generation || s.status != RoutineStatus::Waiting) {
            continue;
        }
        if (IsDue(s)) {
            // Taken, not copied: the entry is done with, and every copy of a reference
            // count is an atomic add.
            const std::shared_ptr<RoutineState> keep = std::move(e.state);
            Resume(keep);
        } else {
            kept.push_back(std::move(e));
        }
    }
    m_Waiting.clear();
    parked.clear();
    m_ParkedScratch.swap(parked);
    // Keys of routines stopped or ended before their time pile up; sweep them now and
    // then, so the index stays about the size of what really waits.
    const std::size_t live = m_TimedSlots.size() - m_FreeSlots.size();
    if (m_TimedHeap.size() > 2 * live + 64) {
        std::erase_if(m_TimedHeap, [this](const TimedKey& k) { return !IsLiveTimed(k); });
        std::make_heap(m_TimedHeap.begin(), m_TimedHeap.end(), LaterDue<TimedKey, TimedKey>);
    }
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
        const std::shared_ptr<RoutineState> keep = std::move(e.state);
        Resume(keep);
    }
    m_Fixed.clear();
}

std::size_t RoutineScheduler::WaitingCount() const {
    std::size_t n = 0;
    for (const Entry& e : m_TimedSlots) {
        if (e.state && e.state->generation == e.generation &&
            e.state->status == RoutineStatus::Waiting) {
            ++n;
        }
    }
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
