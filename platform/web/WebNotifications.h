#pragma once

#include "platform/services/Notifications.h"

namespace engine {

/// Reminders through the page: a system notification when the player allowed them,
/// otherwise shown on the page at the next visit once they are due.
class WebNotifications : public Notifications {
public:
    void Schedule(const LocalNotification& notification) override;
};

}  // namespace engine
