#pragma once

#include <atomic>
#include <cstdint>

namespace Talbrook::Admob {

/// Hands the SDK's reward of a shown video over to the game loop. The SDK may report
/// the reward on any thread, more than once, after the video has closed, or never; the
/// game must get at most one reward per shown video, and exactly one when the SDK
/// reported it at least once. Lock-free: atomics only, no waiting on either side.
///
/// Every show is numbered (one count for the whole process, since the SDK shows one
/// video at a time through its one shared object). A report credits the show this
/// placement armed last, only while that is still the latest show of the process, and
/// only once; the game loop takes each credited show exactly once.
class RewardHandover {
public:
    /// Main thread, before asking the SDK to show: reports from now on belong to this show.
    void Arm() {
        const std::uint32_t show = s_Shows.fetch_add(1) + 1;
        m_Armed.store(show);
    }

    /// Any thread: the SDK reports a reward. True when it credited a show (the first
    /// report of that show); later reports of the same show, reports before any show and
    /// reports for another placement's show change nothing.
    bool Report() {
        const std::uint32_t armed = m_Armed.load();
        if (armed == 0 || armed != s_Shows.load()) {
            return false;
        }
        std::uint32_t credited = m_Credited.load();
        while (credited < armed) {
            if (m_Credited.compare_exchange_weak(credited, armed)) {
                m_Pending.fetch_add(1);
                return true;
            }
        }
        return false;
    }

    /// Main thread (the only taker): one credited show not yet handed to the game.
    bool Take() {
        if (m_Pending.load() == 0) {
            return false;
        }
        m_Pending.fetch_sub(1);
        return true;
    }

    /// Credited shows not yet taken.
    int Pending() const { return m_Pending.load(); }
    /// The last show this placement armed has been credited: further reports of it
    /// would change nothing.
    bool LastShowCredited() const {
        const std::uint32_t armed = m_Armed.load();
        return armed != 0 && m_Credited.load() == armed;
    }

private:
    static inline std::atomic<std::uint32_t> s_Shows{0};

    std::atomic<std::uint32_t> m_Armed{0};
    std::atomic<std::uint32_t> m_Credited{0};
    std::atomic<int> m_Pending{0};
};

}  // namespace Talbrook::Admob
