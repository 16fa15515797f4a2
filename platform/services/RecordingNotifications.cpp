/*
 * Searches the notifications from newest to oldest; a later Schedule may invalidate the pointer it
 * returns.
 */
#include "platform/services/RecordingNotifications.h"

namespace engine {

const LocalNotification* RecordingNotifications::Find(int id) const {
    for (auto it = scheduled.rbegin(); it != scheduled.rend(); ++it) {
        if (it->id == id) {
            return &*it;
        }
    }
    return nullptr;
}

}  // namespace engine
