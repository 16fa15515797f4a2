/*
 * Keeps reminders as rows of the notifications table, reached through the connection the profile
 * store holds open. Schedule turns a delay into an absolute due time, All reads the rows back and
 * works the delay out again, and Pending and Due split that result around a given moment. Nothing
 * is cached here, so each query reads the table anew. The table must already exist, as no code
 * here creates it.
 */
#include "platform/desktop/StoredNotifications.h"

#include "platform/desktop/SqliteStore.h"
#include "platform/services/UtcTime.h"

#include <sqlite3.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Red lands in the highest of four bytes and alpha in the lowest. Widening to 64 bits before the
// shift keeps a strong red out of the sign bit: opaque red (255, 0, 0, 255) gives 0xFF0000FF, a
// positive 4278190335.
std::int64_t PackColor(const Color32& c) {
    return (std::int64_t{c.r} << 24) | (std::int64_t{c.g} << 16) | (std::int64_t{c.b} << 8) | c.a;
}

// Each cast keeps the low eight bits, so anything stored above the fourth byte is ignored.
Color32 UnpackColor(std::int64_t v) {
    Color32 c;
    c.r = static_cast<std::uint8_t>(v >> 24);
    c.g = static_cast<std::uint8_t>(v >> 16);
    c.b = static_cast<std::uint8_t>(v >> 8);
    c.a = static_cast<std::uint8_t>(v);
    return c;
}

std::string ActionsJson(const std::vector<NotificationAction>& actions) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& a : actions) {
        list.push_back({{"identifier", a.identifier}, {"title", a.title}});
    }
    // Texts that are not UTF-8 are kept with a replacement character rather than refused.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<NotificationAction> ParseActions(const std::string& text) {
    std::vector<NotificationAction> actions;
    // The false turns parse exceptions off: malformed or empty text gives a discarded value, which
    // fails the array test and ends as no actions.
    const auto list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        return actions;
    }
    for (const auto& a : list) {
        if (a.is_object()) {
            actions.push_back(NotificationAction{a.value("identifier", std::string()),
                                                 a.value("title", std::string())});
        }
    }
    return actions;
}

void BindText(sqlite3_stmt* st, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. Schedule relies on this when
    // it binds the temporary string from ActionsJson, which is gone before the statement runs.
    sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* st, int column) {
    // The text is fetched before its size, so the byte count is that of the UTF-8 form. A NULL
    // column reads as an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, column)))
                : std::string();
}

// Ticks count from 0001-01-01; a far delay is saved held at the top of the range, so
// only a count before the first tick is no date.
bool IsCalendarTicks(std::int64_t ticks) {
    return ticks >= 0;
}

}  // namespace

StoredNotifications::StoredNotifications(SqliteStore& store, const Clock& clock)
    : m_Store(store), m_Clock(clock) {}

void StoredNotifications::Schedule(const LocalNotification& n) {
    const std::int64_t now = m_Clock.UtcNowTicks();
    // Both steps saturate, so a huge delay stops at the end of the range instead of wrapping round
    // to a date in the past.
    const std::int64_t delay =
        UtcTime::MultiplySaturated(n.delayMilliseconds, kTicksPerMillisecond);
    const std::int64_t due = UtcTime::AddSaturated(now, delay);

    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(
        m_Store.Connection(),
        "REPLACE INTO notifications (id, due_ticks, scheduled_ticks, title, message, color, "
        "sound, vibrate, lights, big_icon, sound_name, channel, actions) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
        -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, n.id);
        sqlite3_bind_int64(st, 2, due);
        sqlite3_bind_int64(st, 3, now);
        BindText(st, 4, n.title);
        BindText(st, 5, n.message);
        sqlite3_bind_int64(st, 6, PackColor(n.backgroundColor));
        sqlite3_bind_int(st, 7, n.sound ? 1 : 0);
        sqlite3_bind_int(st, 8, n.vibrate ? 1 : 0);
        sqlite3_bind_int(st, 9, n.lights ? 1 : 0);
        BindText(st, 10, n.bigIcon);
        BindText(st, 11, n.soundName);
        BindText(st, 12, n.channel);
        BindText(st, 13, ActionsJson(n.actions));
        rc = sqlite3_step(st);
    }
    // A write that returns no rows ends in SQLITE_DONE, while a failed prepare leaves its own
    // error in rc, so one test covers both. The error text is read before the finalize, since
    // later calls on the connection may replace it.
    if (rc != SQLITE_DONE) {
        m_Store.Log("dashfall: could not keep reminder " + std::to_string(n.id) + " in " +
                    m_Store.Path() + ": " + sqlite3_errmsg(m_Store.Connection()));
    }
    sqlite3_finalize(st);
}

std::vector<StoredNotification> StoredNotifications::All() const {
    std::vector<StoredNotification> found;
    sqlite3_stmt* st = nullptr;
    // The id breaks ties, so reminders due at the same tick come back in a fixed order.
    int rc = sqlite3_prepare_v2(
        m_Store.Connection(),
        "SELECT id, due_ticks, scheduled_ticks, title, message, color, sound, vibrate, lights, "
        "big_icon, sound_name, channel, actions FROM notifications ORDER BY due_ticks, id",
        -1, &st, nullptr);
    // A failed prepare skips the loop and gives an empty list; the finalize below then gets a null
    // statement, which SQLite accepts.
    while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        StoredNotification s;
        LocalNotification& n = s.notification;
        n.id = sqlite3_column_int(st, 0);
        s.dueTicks = sqlite3_column_int64(st, 1);
        s.scheduledTicks = sqlite3_column_int64(st, 2);
        // A hand-edited date outside the calendar is no reminder: skipped, not computed with.
        if (!IsCalendarTicks(s.dueTicks) || !IsCalendarTicks(s.scheduledTicks)) {
            continue;
        }
        // The check above rules out negative ticks, so the negation cannot overflow. A due time
        // that was held at the top of the range gives back a shorter delay than the one asked for.
        n.delayMilliseconds =
            UtcTime::AddSaturated(s.dueTicks, -s.scheduledTicks) / kTicksPerMillisecond;
        n.title = ColumnText(st, 3);
        n.message = ColumnText(st, 4);
        n.backgroundColor = UnpackColor(sqlite3_column_int64(st, 5));
        n.sound = sqlite3_column_int(st, 6) != 0;
        n.vibrate = sqlite3_column_int(st, 7) != 0;
        n.lights = sqlite3_column_int(st, 8) != 0;
        n.bigIcon = ColumnText(st, 9);
        n.soundName = ColumnText(st, 10);
        n.channel = ColumnText(st, 11);
        n.actions = ParseActions(ColumnText(st, 12));
        found.push_back(std::move(s));
    }
    sqlite3_finalize(st);
    return found;
}

std::vector<StoredNotification> StoredNotifications::Pending(std::int64_t nowTicks) const {
    auto all = All();
    // A reminder due exactly now is no longer pending. With now at 100 and rows due at 90, 100 and
    // 110, only 110 stays here, and Due returns 90 and 100.
    std::erase_if(all, [&](const StoredNotification& s) { return s.dueTicks <= nowTicks; });
    return all;
}

std::vector<StoredNotification> StoredNotifications::Due(std::int64_t nowTicks) const {
    auto all = All();
    std::erase_if(all, [&](const StoredNotification& s) { return s.dueTicks > nowTicks; });
    return all;
}

// An id with no row deletes nothing and is no error.
void StoredNotifications::Cancel(int id) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_Store.Connection(), "DELETE FROM notifications WHERE id = ?1", -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, id);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
}

// Clears reminders that are already due as well as the pending ones.
void StoredNotifications::CancelAll() {
    sqlite3_exec(m_Store.Connection(), "DELETE FROM notifications", nullptr, nullptr, nullptr);
}

}  // namespace engine
