/*
 * Each awaiter writes what it waits for into the routine's state, then queues that state with the
 * scheduler. Enqueue comes last because it picks the list from the wait kind and works out the due
 * time from waitStart and waitSeconds.
 */
#include "platform/routine/Waits.h"

#include "platform/routine/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

RoutineState& Prepare(Routine::Handle h, WaitKind kind) {
    RoutineState& s = *h.promise().state;
    s.wait = kind;
    // IsDue refuses until the frame count has passed this, so even WaitForSeconds(0) lasts until a
    // later frame.
    s.waitFrame = Time::FrameCount();
    s.condition = nullptr;
    s.awaited.reset();
    return s;
}

}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineState& s = Prepare(h, WaitKind::GameSeconds);
    s.waitStart = Time::GameTimeAsDouble();
    s.waitSeconds = m_Seconds;
    s.scheduler->Enqueue(s);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineState& s = Prepare(h, WaitKind::RealSeconds);
    s.waitStart = Time::RealTimeAsDouble();
    s.waitSeconds = m_Seconds;
    s.scheduler->Enqueue(s);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState& s = Prepare(h, WaitKind::NextFrame);
    s.scheduler->Enqueue(s);
}

void WaitForFixedStep::await_suspend(Routine::Handle h) const {
    RoutineState& s = Prepare(h, WaitKind::FixedStep);
    s.scheduler->Enqueue(s);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineState& s = Prepare(h, WaitKind::Until);
    s.condition = std::move(m_Condition);
    s.scheduler->Enqueue(s);
}

void WaitWhile::await_suspend(Routine::Handle h) {
    RoutineState& s = Prepare(h, WaitKind::Until);
    // Stored negated, so the scheduler handles it as an Until wait that ends once the condition is
    // false.
    s.condition = [c = std::move(m_Condition)] { return !c(); };
    s.scheduler->Enqueue(s);
}

}  // namespace engine
