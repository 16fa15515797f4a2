#pragma once

#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
}

namespace dashfall {

class WaveSpotsScriptable;

/// One checkpoint mark along a progress bar: it shows whether the checkpoint at its wave
/// is open, and the first open one tells the menu that a checkpoint can be chosen.
class BonusTier : public engine::Component {
public:
    /// The checkpoint list.
    const WaveSpotsScriptable* m_Waves = nullptr;
    engine::Image* m_Image = nullptr;
    /// Pictures of the mark while locked and once open.
    std::string m_Locked_Sprite;
    std::string m_Avaliable_Sprite;
    /// The checkpoint's 1-based wave, taken from the list when enabled.
    std::int32_t m_WaveNumber = 0;
    /// The mark's index in the checkpoint list.
    std::int32_t m_ProgressNumber = 0;
    /// The stored lock value ("MilestoneLock" + wave; 1 = locked).
    std::int32_t m_IsLocked = 1;

    std::int32_t WaveNumber() const { return m_WaveNumber; }
    void SetWaveNumber(std::int32_t value) { m_WaveNumber = value; }
    std::int32_t ProgressNumber() const { return m_ProgressNumber; }
    std::int32_t IsLocked() const { return m_IsLocked; }

    void OnEnable() override;
    void Start() override;

    /// Reads the checkpoint's lock key and shows the matching picture.
    void TryUnlock();
};

}  // namespace dashfall
