#pragma once

#include "platform/services/Notifications.h"

#include <vector>

namespace engine {

/// Keeps every scheduled notification, in call order, for tests.
class RecordingNotifications : public Notifications {
public:
    void Schedule(const LocalNotification& notification) override {
        scheduled.push_back(notification);
    }

    /// The last notification scheduled with this id, or null.
    const LocalNotification* Find(int id) const;

    std::vector<LocalNotification> scheduled;
};

}  // namespace engine
