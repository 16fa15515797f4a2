/*
 * Checks reminders that are kept in the profile database next to the key-value data. A
 * StoredNotifications object works on a store and a clock owned by the test: Schedule turns a
 * delay into a due time, and All, Pending and Due read the rows back in order of that time. A
 * manual clock makes the due times exact. Reopening the store stands for a new launch of the game.
 */
#include "platform/desktop/StoredNotifications.h"

#include "platform/desktop/SqliteStore.h"
#include "platform/services/ManualClock.h"
#include "tests/desktop/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>

using namespace engine;

namespace {

// Due times are in ticks while a reminder's delay is in milliseconds, so expected times are built
// from this.
constexpr std::int64_t kHour = 3600 * kTicksPerSecond;

// Leaves sound, vibrate and lights at their defaults, which the first test expects to be true. An
// hours value of 24 gives a delay of 86,400,000 ms; zero and negative hours are allowed.
LocalNotification Reminder(int id, std::int64_t hours, const std::string& message) {
    LocalNotification n;
    n.id = id;
    n.delayMilliseconds = hours * 3'600'000;
    n.title = "FREE DOUBLE REWARD COUNTDOWN!";
    n.message = message;
    n.backgroundColor = Color32{0, 255, 255, 255};
    n.bigIcon = "app_icon";
    n.soundName = "offer_notification";
    n.channel = "default";
    return n;
}

// Keeps the order of the list, so comparing ids also checks the sorting.
std::vector<int> Ids(const std::vector<StoredNotification>& list) {
    std::vector<int> ids;
    for (const auto& s : list) {
        ids.push_back(s.notification.id);
    }
    return ids;
}

class StoredNotificationsTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    // Depends on folder, which must stay declared above it.
    std::string path = folder / "profile-default.db";
    ManualClock clock;
};

TEST_F(StoredNotificationsTest, RemindersAreKeptWithTheirDueTimeAcrossLaunches) {
    // The clock moves only when a test advances it, so this one reading holds for all three
    // reminders.
    const std::int64_t claimedAt = clock.UtcNowTicks();
    {
        // The scope ends the first launch: the store has to close before the same path can be
        // opened again.
        SqliteStore store(path);
        StoredNotifications reminders(store, clock);
        // Scheduled out of order: the list comes back soonest first.
        reminders.Schedule(Reminder(202, 69, "about to end"));
        reminders.Schedule(Reminder(200, 24, "48 hours left"));
        reminders.Schedule(Reminder(201, 48, "24 hours left"));
    }
    SqliteStore store(path);
    StoredNotifications reminders(store, clock);
    const auto all = reminders.All();
    ASSERT_EQ(Ids(all), (std::vector<int>{200, 201, 202}));
    EXPECT_EQ(all[0].dueTicks, claimedAt + 24 * kHour);
    EXPECT_EQ(all[1].dueTicks, claimedAt + 48 * kHour);
    EXPECT_EQ(all[2].dueTicks, claimedAt + 69 * kHour);
    EXPECT_EQ(all[2].scheduledTicks, claimedAt);

    const LocalNotification& n = all[0].notification;
    // The table has columns for the due and scheduled times but none for the delay, so this value
    // is worked out from the difference of the two.
    EXPECT_EQ(n.delayMilliseconds, 24 * 3'600'000LL);
    EXPECT_EQ(n.title, "FREE DOUBLE REWARD COUNTDOWN!");
    EXPECT_EQ(n.message, "48 hours left");
    // The four channels share one column, and a mix of 0 and 255 would show a wrong order or a
    // lost channel.
    EXPECT_EQ(n.backgroundColor.r, 0);
    EXPECT_EQ(n.backgroundColor.g, 255);
    EXPECT_EQ(n.backgroundColor.b, 255);
    EXPECT_EQ(n.backgroundColor.a, 255);
    EXPECT_TRUE(n.sound && n.vibrate && n.lights);
    EXPECT_EQ(n.bigIcon, "app_icon");
    EXPECT_EQ(n.soundName, "offer_notification");
    EXPECT_EQ(n.channel, "default");
    EXPECT_TRUE(n.actions.empty());
}

TEST_F(StoredNotificationsTest, ASecondScheduleWithTheSameIdReplacesTheFirst) {
    SqliteStore store(path);
    StoredNotifications reminders(store, clock);
    reminders.Schedule(Reminder(200, 24, "first claim"));
    // After one day the first reminder would be due exactly now. The replacement counts its 24
    // hours from the new time, so a kept old due time would be noticed.
    clock.AdvanceDays(1);
    reminders.Schedule(Reminder(200, 24, "second claim"));
    const auto all = reminders.All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].notification.message, "second claim");
    EXPECT_EQ(all[0].dueTicks, clock.UtcNowTicks() + 24 * kHour);
}

TEST_F(StoredNotificationsTest, PendingAndDueSplitAtNow) {
    SqliteStore store(path);
    StoredNotifications reminders(store, clock);
    reminders.Schedule(Reminder(1, 0, "due at once"));
    reminders.Schedule(Reminder(2, -5, "negative delay, due at once"));
    reminders.Schedule(Reminder(3, 1, "in an hour"));
    const std::int64_t now = clock.UtcNowTicks();
    // The reminder with -5 hours comes before the one with 0, so its due time really lies in the
    // past and is not raised to the present.
    EXPECT_EQ(Ids(reminders.Due(now)), (std::vector<int>{2, 1}));
    EXPECT_EQ(Ids(reminders.Pending(now)), (std::vector<int>{3}));
    // At exactly its due time, reminder 3 counts as due and no longer as pending, so it is never
    // in both lists.
    EXPECT_EQ(Ids(reminders.Due(now + kHour)), (std::vector<int>{2, 1, 3}));
    EXPECT_TRUE(reminders.Pending(now + kHour).empty());
}

TEST_F(StoredNotificationsTest, TextsActionsAndExtremeDelaysRoundTrip) {
    SqliteStore store(path);
    StoredNotifications reminders(store, clock);
    // The check mark is three UTF-8 bytes; together with the quotes and the line break it tests
    // that text is stored unchanged.
    LocalNotification n = Reminder(7, 1, "Daten \xE2\x9C\x93 \"quoted\"\nline");
    // Two flags are switched off and vibrate stays on, so flags that were mixed up or stored as
    // one would show.
    n.sound = false;
    n.lights = false;
    n.backgroundColor = Color32{1, 2, 3, 4};
    // Both actions go into a single text column, so their count, order and non-ASCII titles have
    // to survive being packed and unpacked.
    n.actions = {{"open", "Open"}, {"later", "Sp\xC3\xA4ter"}};
    reminders.Schedule(n);
    LocalNotification far = Reminder(8, 0, "far");
    // Converted to ticks, this delay is far beyond 64 bits. The due time has to stop at the
    // largest value; a wrapped one would be negative and sort first.
    far.delayMilliseconds = std::numeric_limits<std::int64_t>::max();
    reminders.Schedule(far);

    const auto all = reminders.All();
    ASSERT_EQ(all.size(), 2u);
    const LocalNotification& back = all[0].notification;
    EXPECT_EQ(back.message, n.message);
    EXPECT_FALSE(back.sound);
    EXPECT_TRUE(back.vibrate);
    EXPECT_FALSE(back.lights);
    EXPECT_EQ(back.backgroundColor.r, 1);
    EXPECT_EQ(back.backgroundColor.a, 4);
    ASSERT_EQ(back.actions.size(), 2u);
    EXPECT_EQ(back.actions[1].identifier, "later");
    EXPECT_EQ(back.actions[1].title, "Sp\xC3\xA4ter");
    EXPECT_EQ(all[1].dueTicks, std::numeric_limits<std::int64_t>::max()) << "held, not wrapped";
}

TEST_F(StoredNotificationsTest, CancelRemovesReminders) {
    SqliteStore store(path);
    StoredNotifications reminders(store, clock);
    reminders.Schedule(Reminder(200, 24, "a"));
    reminders.Schedule(Reminder(201, 48, "b"));
    reminders.Cancel(200);
    // Cancelling an id that was never scheduled changes nothing.
    reminders.Cancel(999);
    EXPECT_EQ(Ids(reminders.All()), (std::vector<int>{201}));
    reminders.CancelAll();
    EXPECT_TRUE(reminders.All().empty());
}

TEST_F(StoredNotificationsTest, RemindersDoNotShowUpAsStoreKeys) {
    SqliteStore store(path);
    StoredNotifications reminders(store, clock);
    reminders.Schedule(Reminder(200, 24, "a"));
    // Reminders have a table of their own, so code that walks the store's keys doesn't meet them.
    EXPECT_TRUE(store.Entries().empty());
}

TEST_F(StoredNotificationsTest, InMemoryProfileKeepsRemindersForTheSessionOnly) {
    {
        SqliteStore store(":memory:");
        StoredNotifications reminders(store, clock);
        reminders.Schedule(Reminder(200, 24, "a"));
        EXPECT_EQ(reminders.All().size(), 1u);
    }
    // Each ":memory:" store is a separate database, so the second one starts without the reminder.
    SqliteStore store(":memory:");
    EXPECT_TRUE(StoredNotifications(store, clock).All().empty());
}

}  // namespace

// A hand-edited row with a date before the first tick computed its delay with a signed
// overflow; such a row is no reminder and is left out.
TEST_F(StoredNotificationsTest, RowsWithOutOfRangeDatesAreLeftOut) {
    // The good reminder is scheduled first, so the test also shows that bad rows don't take valid
    // ones with them.
    SqliteStore store(path);
    StoredNotifications reminders(store, clock);
    reminders.Schedule(Reminder(1, 1, "kept"));
    const std::string row =
        "INSERT INTO notifications (id, due_ticks, scheduled_ticks, title, message, color, sound, "
        "vibrate, lights, big_icon, sound_name, channel, actions) VALUES ";
    const std::string min = std::to_string(std::numeric_limits<std::int64_t>::min());
    const std::string max = std::to_string(std::numeric_limits<std::int64_t>::max());
    // Rows 2 and 3 put the two dates at opposite ends of the 64-bit range, where their difference
    // doesn't fit. Row 4 has a harmless difference of -1, but its due date lies just before tick
    // 0, so the date itself has to be checked as well.
    const std::string sql = row + "(2, " + max + ", " + min +
                            ", 't', 'm', 0, 1, 1, 1, '', '', '', '');" + row + "(3, " + min + ", " +
                            max + ", 't', 'm', 0, 1, 1, 1, '', '', '', '');" + row +
                            "(4, -1, 0, 't', 'm', 0, 1, 1, 1, '', '', '', '');";
    // Uses the store's own connection, because the store is open and stays so for the reads below.
    ASSERT_EQ(sqlite3_exec(store.Connection(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const auto all = reminders.All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].notification.id, 1);
    // Row 2 is due at the largest possible tick and would be listed as pending if only All left
    // such rows out.
    EXPECT_EQ(Ids(reminders.Pending(clock.UtcNowTicks())), (std::vector<int>{1}));
}
