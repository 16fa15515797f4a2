/*
 * Checks that the double reward is active exactly while the clock stands before the stored expiry
 * date. Each test writes the expiry as text under its key and moves a manual clock, and the timer
 * gets both through the installed services. Nothing is cached between calls, so a change to the
 * clock or the store shows in the next answer.
 */
#include "run/DoubleRewardTimer.h"

#include "platform/services/ManualClock.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dashfall {
namespace {

class DoubleRewardTimerTest : public ::testing::Test {
protected:
    // The store and the clock belong to the fixture and are installed by address, so TearDown
    // resets the services before they are destroyed.
    void SetUp() override {
        engine::Services::Reset();
        engine::Services::InstallStore(&store);
        engine::Services::InstallClock(&clock);
        engine::Services::InstallDefaults();
    }
    void TearDown() override { engine::Services::Reset(); }
    SavedDate Now() const { return SavedDate::FromTicks(clock.UtcNowTicks(), DateKind::Utc); }

    engine::MemoryStore store;
    engine::ManualClock clock;
};

TEST_F(DoubleRewardTimerTest, WithoutAStoredExpiryItIsInactive) {
    EXPECT_FALSE(DoubleRewardTimer::IsActive());
    EXPECT_EQ(DoubleRewardTimer::ExpirationDate(), DoubleRewardTimer::s_EpochStart);
    EXPECT_EQ(DoubleRewardTimer::ExpirationDate().Kind(), DateKind::Utc);
}

TEST_F(DoubleRewardTimerTest, ActiveWhileNowIsBeforeTheExpiry) {
    struct Row {
        const char* what;
        // A day has 864e9 ticks of 100 ns, so 1.0 / 864e9 is a single tick, the smallest lead that
        // still counts as active.
        double expiryDaysFromNow;
        DateKind kind;
        bool active;
    };
    const std::vector<Row> table = {
        {"a day ahead", 1.0, DateKind::Unspecified, true},
        {"a day ahead, marked UTC", 1.0, DateKind::Utc, true},
        {"a tick ahead", 1.0 / 864e9, DateKind::Unspecified, true},
        {"exactly now", 0.0, DateKind::Unspecified, false},
        {"a day ago", -1.0, DateKind::Unspecified, false},
        {"a day ago, marked UTC", -1.0, DateKind::Utc, false},
    };
    for (const Row& r : table) {
        // The same moment is stored with and without the UTC mark, and the answer must not depend
        // on it. An expiry equal to now has already run out.
        store.SetString("DOUBLE_REWARD_EXPIRATION_DATE",
                        Now().AddDays(r.expiryDaysFromNow).WithKind(r.kind).ToText());
        EXPECT_EQ(DoubleRewardTimer::IsActive(), r.active) << r.what;
    }
}

TEST_F(DoubleRewardTimerTest, TheExpiryIsReadAtEveryCall) {
    store.SetString("DOUBLE_REWARD_EXPIRATION_DATE", Now().AddDays(3).ToText());
    EXPECT_TRUE(DoubleRewardTimer::IsActive());
    // Of the 3 days, 0.1 is left here. The next step goes 0.1 past the expiry, and stepping back a
    // day leaves 0.9 again.
    clock.AdvanceDays(2.9);
    EXPECT_TRUE(DoubleRewardTimer::IsActive());
    clock.AdvanceDays(0.2);  // the device clock moved past the expiry
    EXPECT_FALSE(DoubleRewardTimer::IsActive());
    clock.AdvanceDays(-1.0);  // and back again
    EXPECT_TRUE(DoubleRewardTimer::IsActive());
    // The bonus extends it behind the timer's back: the next read sees it.
    store.SetString("DOUBLE_REWARD_EXPIRATION_DATE", Now().AddDays(-0.5).ToText());
    EXPECT_FALSE(DoubleRewardTimer::IsActive());
}

TEST_F(DoubleRewardTimerTest, AnUnreadableExpiryCountsAsNone) {
    // Text that is no number, a negative count and one too large for a date all fall back to the
    // epoch start, which is long past, so the timer reads as inactive instead of failing.
    const std::vector<std::string> bad = {"tomorrow", "", "-1", "1e18"};
    for (const std::string& text : bad) {
        store.SetString("DOUBLE_REWARD_EXPIRATION_DATE", text);
        EXPECT_FALSE(DoubleRewardTimer::IsActive()) << text;
        EXPECT_EQ(DoubleRewardTimer::ExpirationDate(), DoubleRewardTimer::s_EpochStart) << text;
    }
}

}  // namespace
}  // namespace dashfall
