#include "bosses/BossProgressStrip.h"

#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "run/SpawnController.h"

namespace dashfall {

void BossProgressStrip::Update() {
    if (!m_Fill || m_WaveCount <= 0) {
        return;
    }
    // The current wave's start, where its marks sit.
    m_Fill->fillAmount =
        engine::Clamp01(SpawnController::CurrentWave / static_cast<float>(m_WaveCount));
}

}  // namespace dashfall
