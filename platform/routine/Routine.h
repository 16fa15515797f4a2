#pragma once

#include "platform/compat/Coroutine.h"
#include "platform/routine/FrameAllocator.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

/// The return type of a timed routine: `Routine Fire() { co_await WaitForSeconds(1); }`.
/// Nothing runs until a component starts it; the first step then runs inside the start call.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        static void* operator new(std::size_t size) { return FrameAllocator::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept {
            FrameAllocator::Free(p, size);
        }
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& other) noexcept : m_Handle(other.m_Handle) { other.m_Handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(m_Handle); }
    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() {
        Handle h = m_Handle;
        m_Handle = nullptr;
        return h;
    }

private:
    Handle m_Handle;
};

enum class WaitKind : std::uint8_t {
    None,
    GameSeconds,
    RealSeconds,
    NextFrame,
    FixedStep,
    Until,
    RoutineEnd
};
enum class RoutineStatus : std::uint8_t { Waiting, Running, Stopped, Finished, Killed };

/// The scheduler's record of one started routine. Shared by the scheduler and the handles.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    RoutineStatus status = RoutineStatus::Running;
    WaitKind wait = WaitKind::None;
    double waitStart = 0.0;
    double waitSeconds = 0.0;
    std::int64_t waitFrame = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;
    std::uint32_t generation = 0;  // bumped at every new wait, so stale queue entries are skipped
    std::int32_t timedSlot = -1;   // where the scheduler keeps it while it waits on game time
    bool running = false;          // inside resume right now

    bool Ended() const {
        return status == RoutineStatus::Finished || status == RoutineStatus::Killed;
    }
    ~RoutineState();
};

/// A stored routine: can be stopped and started again (it then resumes after the wait
/// at which it was stopped), and awaited (`co_await handle` waits until it ends).
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : m_State(std::move(s)) {}

    bool Valid() const { return m_State != nullptr; }
    bool IsRunning() const {
        return m_State && !m_State->Ended() && m_State->status != RoutineStatus::Stopped;
    }
    bool IsStopped() const { return m_State && m_State->status == RoutineStatus::Stopped; }
    bool HasEnded() const { return !m_State || m_State->Ended(); }
    /// Stops the routine where it waits; a later start resumes it.
    void Stop();
    void Reset() { m_State.reset(); }
    const std::shared_ptr<RoutineState>& State() const { return m_State; }

    bool operator==(const RoutineHandle& o) const { return m_State == o.m_State; }

    // Awaiting a handle waits until that routine ends.
    bool await_ready() const noexcept { return HasEnded(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> m_State;
};

}  // namespace engine
