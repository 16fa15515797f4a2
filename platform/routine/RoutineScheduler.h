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
        std::uint32_t generation;
    };
    void Resume(const std::shared_ptr<RoutineState>& state);
    bool IsDue(const RoutineState& s) const;

    std::vector<Entry> m_Waiting;
    std::vector<Entry> m_Next;
    std::vector<Entry> m_Fixed;
    std::vector<Entry> m_FixedNext;
    std::vector<Entry> m_Scratch;
    bool m_EndedInPass = false;
    static inline RoutineState* s_Current = nullptr;
};

}  // namespace engine
