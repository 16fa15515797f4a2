#include "bosses/BossMark.h"

#include "platform/ui/Image.h"

namespace dashfall {

void BossMark::Unlock() {
    if (m_Renderer) {
        m_Renderer->sprite = m_Unlocked_Sprite;
    }
}

}  // namespace dashfall
