#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct NotificationAction {
    std::string identifier;
    std::string title;
};

/// One scheduled local notification, with the plugin's arguments in order.
struct LocalNotification {
    int id = 0;
    std::int64_t delayMilliseconds = 0;
    std::string title;
    std::string message;
    Color32 backgroundColor;
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string bigIcon;
    std::string soundName;
    std::string channel;
    std::vector<NotificationAction> actions;
};

/// The local-notification plugin: a reminder that appears after a delay even when
/// the game is not running.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void Schedule(const LocalNotification& notification) = 0;
};

}  // namespace engine
