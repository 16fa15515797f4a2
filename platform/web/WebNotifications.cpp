/*
 * Passes a reminder's id, delay, title and message on to the page through WebBridge.
 */
#include "platform/web/WebNotifications.h"

#include "platform/web/WebBridge.h"

namespace engine {

void WebNotifications::Schedule(const LocalNotification& n) {
    WebBridge::ScheduleReminder(n.id, static_cast<double>(n.delayMilliseconds), n.title, n.message);
}

}  // namespace engine
