/*
 * Tests the one-time double reward offer, from the decision to show its popup, through the claim,
 * to the moment the reward runs out. The controller reads session and game counts, and a claim
 * writes expiry dates to the store and schedules reminders. Store, clock and reminder service are
 * test objects held by the fixture, so time moves only when a test advances the clock, and
 * everything scheduled can be read back. Services and counts are reached through static calls,
 * which is why they are installed before the scene is set up and cleared after each test.
 */
#include "screens/BonusVIPController.h"

#include "platform/services/ManualClock.h"
#include "platform/services/RecordingNotifications.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "run/DoubleRewardTimer.h"
#include "run/GamesController.h"
#include "run/SessionController.h"
#include "tests/platform/scene/SceneFixture.h"
#include "toolkit/DebugLog.h"

#include <string>
#include <vector>

namespace dashfall {
namespace {

using engine::GameObject;

// Dates are compared as ticks, so hour counts are multiplied by this. Reminder delays are in
// milliseconds and use their own factors.
constexpr std::int64_t kHour = SavedDate::kTicksPerSecond * 3600;

// Holds the service objects as members, so they outlive the scene work of a test and are still
// there when TearDown resets the services.
class BonusVIPControllerTest : public scene_test::SceneFixture {
protected:
    void SetUp() override {
        engine::Services::Reset();
        engine::Services::InstallStore(&store);
        engine::Services::InstallClock(&clock);
        engine::Services::InstallReminders(&reminders);
        engine::Services::InstallDefaults();
        // A fixed starting time at noon lets the expiry logged 72 hours later be compared as exact
        // text.
        clock.SetUtcNowTicks(SavedDate::FromCivil(2026, 12, 24, 12, 0, 0).Ticks());
        Talbrook::DebugLog::SetSink(
            [this](Talbrook::DebugLog::Level, std::string_view l) { logs.emplace_back(l); });
        scene_test::SceneFixture::SetUp();
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        Talbrook::DebugLog::SetSink({});
        engine::Services::Reset();
    }
    // Makes a controller with a hidden popup of its own and sets its fields inside the build,
    // ahead of its first frame. With showAtStart false the offer is not tried by itself. The popup
    // member is replaced at each call, so it refers to the newest controller's popup.
    BonusVIPController& Make(bool showAtStart = true) {
        GameObject& go = scene().CreateObject("BonusVIP");
        popup = &scene().CreateObject("Popup");
        popup->SetActive(false);
        BonusVIPController* c = nullptr;
        scene().Build([&] {
            c = &go.AddComponent<BonusVIPController>();
            c->m_Popup = popup;
            c->m_ShowAtStart = showAtStart;
        });
        return *c;
    }
    std::int64_t Now() const { return clock.UtcNowTicks(); }

    engine::MemoryStore store;
    engine::ManualClock clock;
    engine::RecordingNotifications reminders;
    GameObject* popup = nullptr;
    std::vector<std::string> logs;
};

TEST_F(BonusVIPControllerTest, AnyOneThresholdShowsTheOfferAndOnlyAllThreeBelowHideIt) {
    struct Case {
        int sessions;
        int games;
        float seconds;
        bool shown;
    };
    // The limits are 2 sessions, 2 games or 60 seconds of play, and reaching one is enough. The
    // second row sits just under all three and stays hidden.
    const Case cases[] = {{0, 0, 0.0f, false}, {1, 1, 59.9f, false}, {2, 0, 0.0f, true},
                          {0, 2, 0.0f, true},  {0, 0, 60.0f, true},  {5, 5, 500.0f, true}};
    for (const Case& c : cases) {
        SessionController::SetSessionCount(c.sessions);
        GamesController::SetGamesCount(c.games);
        GamesController::SetGamePlayTime(c.seconds);
        // A new controller per row, because the offer is tried in a controller's first frame.
        BonusVIPController& bonus = Make();
        Frames(1);  // the first frame tries
        EXPECT_EQ(popup->ActiveSelf(), c.shown)
            << c.sessions << " sessions, " << c.games << " games, " << c.seconds << " s";
        bonus.HidePopup();
        EXPECT_FALSE(popup->ActiveSelf());
    }
}

TEST_F(BonusVIPControllerTest, ClaimWithTheDefaultsSchedulesThreeRemindersAndEndsIn72Hours) {
    // The days field is left alone here, and the expected 72 hours come from its default of three
    // days.
    BonusVIPController& bonus = Make(false);
    bonus.GiveBonus();
    ASSERT_EQ(reminders.scheduled.size(), 3u);
    // The reminders are placed back from the end of the bonus, at 48, 24 and 3 hours before it: 72
    // - 48 = 24, 72 - 24 = 48 and 72 - 3 = 69 hours after the claim.
    const std::int64_t expected[] = {24 * 3600 * 1000LL, 48 * 3600 * 1000LL, 69 * 3600 * 1000LL};
    for (int i = 0; i < 3; ++i) {
        const engine::LocalNotification& n = reminders.scheduled[static_cast<std::size_t>(i)];
        EXPECT_EQ(n.id, 200 + i);
        EXPECT_EQ(n.delayMilliseconds, expected[i]) << n.id;
        EXPECT_EQ(n.title, "FREE DOUBLE REWARD COUNTDOWN!");
        EXPECT_EQ(n.backgroundColor.r, 0);
        EXPECT_EQ(n.backgroundColor.g, 255);
        EXPECT_EQ(n.backgroundColor.b, 255);
        EXPECT_EQ(n.bigIcon, "app_icon");
        EXPECT_EQ(n.soundName, "offer_notification");
        EXPECT_EQ(n.channel, "default");
        EXPECT_TRUE(n.sound && n.vibrate && n.lights);
        EXPECT_TRUE(n.actions.empty());
    }
    // This one goes out 24 hours into the 72, which is why it speaks of 48 hours left.
    EXPECT_EQ(reminders.scheduled[0].message,
              "Your FREE DOUBLE REWARD has 48 hours left. Come back to use this bonus and seize "
              "more DATA!");
    EXPECT_EQ(reminders.scheduled[2].message,
              "Your FREE DOUBLE REWARD is about to end! Come back to use this bonus and seize more "
              "DATA!");
    // A claim sets two dates, the reward timer's end and the bonus's own end. They agree here
    // because no earlier reward was running.
    EXPECT_EQ(DoubleRewardTimer::ExpirationDate().Ticks(), Now() + 72 * kHour);
    EXPECT_EQ(store.GetString("DOUBLE_REWARD_EXPIRATION_DATE"),
              std::to_string(Now() + 72 * kHour));  // kind 0: the plain tick count
    EXPECT_EQ(BonusVIPController::VIPExpirationDate().Ticks(), Now() + 72 * kHour);
    EXPECT_EQ(BonusVIPController::VIPExpirationDate().Kind(), DateKind::Utc);
    EXPECT_TRUE(BonusVIPController::WasShow());
    EXPECT_TRUE(DoubleRewardTimer::IsActive());
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back(), "Double Reward Expiration Date: 12/27/2026 12:00:00 PM");
}

TEST_F(BonusVIPControllerTest, AClaimWithTenHoursLeftExtendsFromTheOldEndButRemindsFromNow) {
    const std::int64_t oldEnd = Now() + 10 * kHour;
    DoubleRewardTimer::DOUBLE_REWARD_EXPIRATION_DATE.Set(
        SavedDate::FromTicks(oldEnd, DateKind::Unspecified));
    Make(false).GiveBonus();
    // The timer now ends 10 + 72 = 82 hours from the claim, while the first reminder stays at 24
    // hours, as if nothing had been left over.
    EXPECT_EQ(DoubleRewardTimer::ExpirationDate().Ticks(), oldEnd + 72 * kHour);
    ASSERT_EQ(reminders.scheduled.size(), 3u);
    EXPECT_EQ(reminders.scheduled[0].delayMilliseconds, 24 * 3600 * 1000LL);
    // The bonus's own period still counts from the claim.
    EXPECT_EQ(BonusVIPController::VIPExpirationDate().Ticks(), Now() + 72 * kHour);
}

TEST_F(BonusVIPControllerTest, ASecondClaimGrantsNothingAndTheOfferNeverReturns) {
    // Well above the limit of 2 games, so the offer appears in the first frame, and after the
    // claim nothing but the claim itself can keep it hidden.
    GamesController::SetGamesCount(10);
    BonusVIPController& bonus = Make();
    Frames(1);
    ASSERT_TRUE(popup->ActiveSelf());
    bonus.GiveBonus();
    const std::int64_t end = DoubleRewardTimer::ExpirationDate().Ticks();
    // The clock moves on between the taps, so the second claim comes at a different time from the
    // first. A second grant would extend the running reward and change the end compared below.
    clock.AdvanceSeconds(5);
    bonus.GiveBonus();  // a double tap
    EXPECT_EQ(reminders.scheduled.size(), 3u);
    EXPECT_EQ(DoubleRewardTimer::ExpirationDate().Ticks(), end);
    // GiveBonus leaves the popup to its close control.
    EXPECT_TRUE(popup->ActiveSelf());
    bonus.HidePopup();
    // An explicit try, with the popup closed first so that its hidden state afterwards is the
    // result of this call.
    bonus.TryToShow();
    EXPECT_FALSE(popup->ActiveSelf());
}

TEST_F(BonusVIPControllerTest, ShortBonusesSkipRemindersThatWouldComeBeforeTheClaim) {
    struct Case {
        int days;
        std::vector<int> ids;
        std::vector<std::int64_t> hours;
    };
    // The same distances from the end apply. With one day, reminder 200 would fall at 24 - 48 =
    // -24 hours and is left out, 201 falls at 0 and is kept, and 202 at 24 - 3 = 21. With two days
    // the first lands exactly on 0, so all three remain.
    const Case cases[] = {{1, {201, 202}, {0, 21}}, {2, {200, 201, 202}, {0, 24, 45}}};
    for (const Case& c : cases) {
        // Clearing the store forgets the claim of the previous pass, without which this pass would
        // grant nothing. The recorded reminders are cleared so that the count starts at zero.
        store.Clear();
        reminders.scheduled.clear();
        BonusVIPController& bonus = Make(false);
        bonus.m_DaysActive = c.days;
        bonus.GiveBonus();
        ASSERT_EQ(reminders.scheduled.size(), c.ids.size()) << c.days << " days";
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(reminders.scheduled[i].id, c.ids[i]);
            EXPECT_EQ(reminders.scheduled[i].delayMilliseconds, c.hours[i] * 3600 * 1000);
        }
    }
}

TEST_F(BonusVIPControllerTest, TheIndicatorSwitchesOffInTheFrameTheExpiryPasses) {
    Make(false).GiveBonus();
    // One tick before the end the reward is still active. At exactly the end it is not, so the
    // expiry moment itself no longer belongs to the bonus.
    clock.Advance(72 * kHour - 1);
    EXPECT_TRUE(DoubleRewardTimer::IsActive());
    clock.Advance(1);
    EXPECT_FALSE(DoubleRewardTimer::IsActive());
}

}  // namespace
}  // namespace dashfall
