#pragma once

#include "platform/routine/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Resumes a scene's routines. Routines are resumed from this loop, never from each
/// other, so no await chains nest on the stack.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Starts a routine on owner: its first step runs now.
    std::shared_ptr<RoutineState> Start(Component* owner, Routine routine);
    /// Resumes a stopped routine now; ended or running routines are left alone.
    void Restart(const std::shared_ptr<RoutineState>& state);
    void Stop(RoutineState& state);
    /// Ends a routine for good (its object was deactivated or destroyed).
    void Kill(RoutineState& state);

    /// Resumes the routines due after the per-frame step, in the order they began waiting.
    void ResumeFrame();
    /// Resumes the routines waiting for a fixed step.
    void ResumeFixedStep();

    /// Called by awaiters: the running routine now waits.
    void Enqueue(RoutineState& state);

    std::size_t WaitingCount() const;
    static RoutineState* Current() { return s_Current; }

private:
    struct Entry {
        std::shared_ptr<RoutineState> state;
        std::uint32_t generation = 0;
        std::uint64_t seq = 0;  // when it began waiting: the order of resumption
    };
    // A game-time wait in the due-time index. Its routine lives in a slot; a key whose
    // slot was given up or reused (seq differs) is stale and dropped when it comes up.
    struct TimedKey {
        double due;  // a little before the exact due time; IsDue still decides
        std::uint64_t seq;
        std::uint32_t slot;
    };
    void Resume(const std::shared_ptr<RoutineState>& state);
    bool IsDue(const RoutineState& s) const;
    /// The routine no longer waits on game time: its slot's reference is parked until
    /// the next frame pass, as a stale entry of the frame list would be.
    void LeaveTimed(RoutineState& state);
    bool IsLiveTimed(const TimedKey& k) const {
        const Entry& e = m_TimedSlots[k.slot];
        return e.state && e.seq == k.seq;
    }

    std::vector<Entry> m_Waiting;
    std::vector<Entry> m_Next;
    std::vector<Entry> m_Fixed;
    std::vector<Entry> m_FixedNext;
    std::vector<Entry> m_Scratch;
    // Game-time waits, indexed by due time, so a frame looks only at the due ones.
    std::vector<Entry> m_TimedSlots;
    std::vector<std::uint32_t> m_FreeSlots;
    std::vector<TimedKey> m_TimedHeap;  // a min-heap on due
    std::vector<TimedKey> m_Due;
    std::vector<std::shared_ptr<RoutineState>> m_Parked;
    std::vector<std::shared_ptr<RoutineState>> m_ParkedScratch;
    std::uint64_t m_NextSeq = 0;
    bool m_EndedInPass = false;
    static inline RoutineState* s_Current = nullptr;
};

}  // namespace engine
