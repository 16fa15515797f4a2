#pragma once

#include "platform/routine/Routine.h"

#include <functional>
#include <utility>

namespace engine {

/// Waits seconds of game time (scaled; never ends while the time scale is 0).
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : m_Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    float m_Seconds;
};

/// Waits seconds of real time, whatever the time scale.
class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds) : m_Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    float m_Seconds;
};

/// Waits until the next frame.
class NextFrame {
public:
    NextFrame() = default;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the next fixed step (after its contacts are delivered).
class WaitForFixedStep {
public:
    WaitForFixedStep() = default;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the condition holds; checked once per frame, from the next frame on.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> condition) : m_Condition(std::move(condition)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    std::function<bool()> m_Condition;
};

/// Waits while the condition holds.
class WaitWhile {
public:
    explicit WaitWhile(std::function<bool()> condition) : m_Condition(std::move(condition)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    std::function<bool()> m_Condition;
};

}  // namespace engine
