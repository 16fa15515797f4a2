/*
 * Draws one checkpoint mark as locked or open. OnEnable takes the wave from the list and has to
 * run before Start, whose TryUnlock picks the save key by that wave.
 */
#include "run/BonusTier.h"

#include "platform/ui/Image.h"
#include "run/SaveKeys.h"
#include "run/WaveSpotsScriptable.h"

namespace dashfall {

void BonusTier::OnEnable() {
    if (m_Waves) {
        if (const Spots* spot = m_Waves->At(m_ProgressNumber)) {
            m_WaveNumber = spot->wave;
        }
    }
}

void BonusTier::Start() {
    TryUnlock();
}

void BonusTier::TryUnlock() {
    m_IsLocked = SaveKeys::MilestoneLock(m_WaveNumber).Raw();
    // Only 1 counts as locked; any other stored value opens the mark.
    if (m_IsLocked == 1) {
        if (m_Image) {
            m_Image->sprite = m_Locked_Sprite;
        }
        return;
    }
    if (m_Image) {
        m_Image->sprite = m_Avaliable_Sprite;
    }
    // From now on the menu's start button opens the checkpoint panel.
    SaveKeys::MilestoneLockFirstCheckPoint.Set(false);
}

}  // namespace dashfall
