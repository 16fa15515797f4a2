/*
 * Swaps a mark's picture for the beaten one and passes the unlock on to its copies; the picture
 * shown is the only state.
 */
#include "bosses/BossMark.h"

#include "platform/ui/Image.h"

namespace dashfall {

void BossMark::Unlock() {
    if (m_Renderer) {
        m_Renderer->sprite = m_Unlocked_Sprite;
    }
    for (BossMark* copy : m_Copies) {
        if (copy && copy != this) {
            copy->Unlock();
        }
    }
}

bool BossMark::IsUnlocked() const {
    return m_Renderer && m_Renderer->sprite == m_Unlocked_Sprite;
}

}  // namespace dashfall
