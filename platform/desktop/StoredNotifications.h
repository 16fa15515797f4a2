#pragma once

#include "platform/services/Clock.h"
#include "platform/services/Notifications.h"

#include <cstdint>
#include <vector>

namespace engine {

class SqliteStore;

/// A scheduled reminder as kept in the profile, with the UTC times it was scheduled
/// at and is due at.
struct StoredNotification {
    LocalNotification notification;
    std::int64_t scheduledTicks = 0;
    std::int64_t dueTicks = 0;
};

/// The desktop stand-in of the local-notification plugin. There is no system tray to
/// show reminders in, so each one is kept with its due time in the profile's database
/// (its own table), replacing one with the same id, and a command lists them.
/// Every Schedule is committed at once, like the store's writes. Main thread only.
class StoredNotifications : public Notifications {
public:
    /// Both must outlive this object.
    StoredNotifications(SqliteStore& store, const Clock& clock);

    /// Due at now + the delay; a zero or negative delay is due at once.
    void Schedule(const LocalNotification& notification) override;

    /// Every kept reminder, soonest first (equal times by id).
    std::vector<StoredNotification> All() const;
    /// Those due after `nowTicks`.
    std::vector<StoredNotification> Pending(std::int64_t nowTicks) const;
    /// Those due at or before `nowTicks`.
    std::vector<StoredNotification> Due(std::int64_t nowTicks) const;

    void Cancel(int id);
    void CancelAll();

private:
    SqliteStore& m_Store;
    const Clock& m_Clock;
};

}  // namespace engine
