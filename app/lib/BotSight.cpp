/*
 * Stamps what is in view with the number of the current look, so EndLook can drop entries with an
 * older stamp; See belongs between BeginLook and EndLook.
 */
#include "app/lib/BotSight.h"

namespace dashfall {

void BotSight::BeginLook(double now) {
    ++m_Look;
    m_Now = now;
}

double BotSight::See(const void* object) {
    auto it = m_Since.try_emplace(object, Sighting{m_Now, m_Look}).first;
    it->second.look = m_Look;
    return m_Now - it->second.since;
}

void BotSight::EndLook() {
    for (auto it = m_Since.begin(); it != m_Since.end();) {
        if (it->second.look != m_Look) {
            it = m_Since.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dashfall
