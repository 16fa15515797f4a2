/*
 * Offers a free timed bonus in a popup and, when it is taken, sets its expiry dates and schedules
 * reminders before the end. TryToShow opens the popup once any one of the play thresholds is
 * reached. GiveBonus grants the bonus and marks the offer as used, after which both do nothing.
 * HidePopup does not mark it, so an offer closed without being taken can appear again.
 */
#include "screens/BonusVIPController.h"

#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "run/DoubleRewardTimer.h"
#include "run/GamesController.h"
#include "run/SessionController.h"
#include "toolkit/DebugLog.h"

#include <algorithm>
#include <cstdio>

namespace dashfall {
namespace {

constexpr std::int64_t kTicksPerHour = SavedDate::kTicksPerSecond * 3600;

struct Reminder {
    int id;
    int hoursBeforeEnd;
    const char* message;
};

constexpr const char* kReminderTitle = "FREE DOUBLE REWARD COUNTDOWN!";
// The first two messages spell out their hours, so change the number and the text together.
constexpr Reminder kReminders[] = {
    {200, 48,
     "Your FREE DOUBLE REWARD has 48 hours left. Come back to use this bonus and seize more "
     "DATA!"},
    {201, 24,
     "Your FREE DOUBLE REWARD has only 24 hours left. Come back to use this bonus and seize "
     "more DATA!"},
    {202, 3,
     "Your FREE DOUBLE REWARD is about to end! Come back to use this bonus and seize more "
     "DATA!"},
};

// The default text form of a date-time: month/day/year hour:minute:second AM/PM.
std::string DefaultDateText(SavedDate date) {
    std::int64_t days = date.Ticks() / SavedDate::kTicksPerDay;
    const std::int64_t secondsOfDay =
        (date.Ticks() % SavedDate::kTicksPerDay) / SavedDate::kTicksPerSecond;
    // Civil date from days since 0001-01-01 (proleptic Gregorian).
    days += 306;  // 0000-03-01 to 0001-01-01
    // An era is 400 years, or 146097 days. Years are counted from March, which puts the leap day
    // last. Day 719162, for example, becomes 719468 after the shift: era 4, doe 135080, yoe 369,
    // doy 306 and mp 10, which gives 1/1/1970.
    const std::int64_t era = days / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    const std::int64_t hour = secondsOfDay / 3600;
    // Hour 0 prints as 12 AM, 12 as 12 PM and 13 as 1 PM.
    const std::int64_t hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld/%lld/%lld %lld:%02lld:%02lld %s",
                  static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(year), static_cast<long long>(hour12),
                  static_cast<long long>(secondsOfDay / 60 % 60),
                  static_cast<long long>(secondsOfDay % 60), hour < 12 ? "AM" : "PM");
    return buf;
}

}  // namespace

void BonusVIPController::Start() {
    if (m_ShowAtStart) {
        TryToShow();
    }
}

void BonusVIPController::TryToShow() {
    if (WasShow() || !m_Popup) {
        return;
    }
    const bool due = SessionController::SessionCount() >= m_Sessions ||
                     GamesController::GamesCount() >= m_GamesPlayed ||
                     GamesController::GamePlayTime() >= m_TimePlayed;
    if (due) {
        m_Popup->SetActive(true);
    }
}

void BonusVIPController::GiveBonus() {
    if (WasShow()) {
        return;
    }
    const SavedDate now = SavedDate::UtcNow();
    // The VIP date is counted from now, while SetExpirationDate adds to any time that is left.
    SetVIPExpirationDate(now.AddDays(m_DaysActive).WithKind(DateKind::Utc));
    SetExpirationDate(m_DaysActive);

    const std::int64_t total = static_cast<std::int64_t>(m_DaysActive) * 24 * kTicksPerHour;
    for (const Reminder& r : kReminders) {
        // Three days are 72 hours, so the reminders come after 24, 48 and 69 hours. One day gives
        // -24, 0 and 21, and the first is dropped.
        const std::int64_t delayTicks = total - r.hoursBeforeEnd * kTicksPerHour;
        // A bonus of two days or less has no room for the earlier reminders: a
        // "48 hours left" sent with one day to go would be wrong.
        if (delayTicks < 0) {
            continue;
        }
        engine::LocalNotification n;
        n.id = r.id;
        // Ticks become whole seconds first, then milliseconds; nothing is lost because the delays
        // are whole hours.
        n.delayMilliseconds = delayTicks / SavedDate::kTicksPerSecond * 1000;
        n.title = kReminderTitle;
        n.message = r.message;
        n.backgroundColor = engine::Color32{0, 255, 255, 255};
        n.sound = true;
        n.vibrate = true;
        n.lights = true;
        n.bigIcon = "app_icon";
        n.soundName = "offer_notification";
        n.channel = "default";
        engine::Services::Reminders().Schedule(n);
    }
    SetWasShow(true);
}

void BonusVIPController::HidePopup() {
    if (m_Popup) {
        m_Popup->SetActive(false);
    }
}

void BonusVIPController::SetExpirationDate(int days) {
    const SavedDate now = SavedDate::UtcNow();
    const SavedDate current = DoubleRewardTimer::ExpirationDate();
    // Time left is kept: with two days remaining, three more end five days from now. A date
    // already past is ignored and counting starts from now.
    const SavedDate base = current.Ticks() > now.Ticks() ? current : now;
    const SavedDate expiry = base.AddDays(days).WithKind(DateKind::Unspecified);
    DoubleRewardTimer::DOUBLE_REWARD_EXPIRATION_DATE.Set(expiry);
    Talbrook::DebugLog::Log("Double Reward Expiration Date: " + DefaultDateText(expiry));
}

}  // namespace dashfall
