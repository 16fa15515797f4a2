/*
 * Destroys coroutine frames along with their owner, and passes a handle's stop and await on to the
 * scheduler.
 */
#include "platform/routine/Routine.h"

#include "platform/routine/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_Handle) {
            m_Handle.destroy();
        }
        m_Handle = other.m_Handle;
        other.m_Handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle) {
        m_Handle.destroy();
    }
}

RoutineState::~RoutineState() {
    // Still set only if the routine never ended: the scheduler nulls it after destroying the
    // frame.
    if (handle) {
        handle.destroy();
    }
}

void RoutineHandle::Stop() {
    if (m_State && m_State->scheduler) {
        m_State->scheduler->Stop(*m_State);
    }
}

void RoutineHandle::await_suspend(Routine::Handle h) {
    RoutineState& s = *h.promise().state;
    s.wait = WaitKind::RoutineEnd;
    // Shared ownership keeps the record alive, so its end is still seen once other handles are
    // gone.
    s.awaited = m_State;
    s.waitFrame = Time::FrameCount();
    s.scheduler->Enqueue(s);
}

}  // namespace engine
