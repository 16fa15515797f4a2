#pragma once

#include <atomic>

namespace engine {

/// The one lock between the game thread and the audio callback. The core may not use
/// threads or their mutexes (it also builds for browsers without them), so this is a
/// plain atomic flag. Both sides hold it only for a few microseconds: the game for one
/// field write, the callback for one buffer of mixing.
class SpinLock {
public:
    void lock() noexcept {
        while (m_Held.exchange(true, std::memory_order_acquire)) {
            while (m_Held.load(std::memory_order_relaxed)) {
            }
        }
    }
    void unlock() noexcept { m_Held.store(false, std::memory_order_release); }

    /// Holds the lock for a scope.
    class Guard {
    public:
        explicit Guard(SpinLock& lock) noexcept : m_Lock(lock) { m_Lock.lock(); }
        ~Guard() { m_Lock.unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        SpinLock& m_Lock;
    };

private:
    std::atomic<bool> m_Held{false};
};

}  // namespace engine
