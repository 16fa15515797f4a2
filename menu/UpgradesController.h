#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/StaticEvent.h"

#include <string_view>

namespace dashfall {

class CyberExplosionScriptable;
class ExtraDamage;
class HyperStrike;
class SparkSettings;
class WaveSpotsScriptable;

/// Re-applies the saved upgrade tiers from the current assets whenever the menu starts,
/// and performs the progress reset of the options screen.
class UpgradesController : public engine::Component {
public:
    /// Set on its first frame.
    static inline UpgradesController* instance = nullptr;
    /// Raised during a reset; every enabled upgrade slot sets its level to 0.
    static inline engine::StaticEvent<> ResetUpgradeLevelsEvent;
    static constexpr std::string_view MAX_PROGRESS_ACHIEVED = "MaxProgressAchieved";

    /// Build index of the scene loaded after a reset.
    int m_GameScene = 0;
    const WaveSpotsScriptable* m_WaveSpots = nullptr;
    const HyperStrike* m_HyperStrike = nullptr;
    const CyberExplosionScriptable* m_CyberExplosion = nullptr;
    const ExtraDamage* m_Damage = nullptr;
    const SparkSettings* m_Spark = nullptr;

    void Start() override;
    /// The developer's shortcut: +1000 Data every frame the space bar is held (in memory,
    /// stopping at the 32-bit limit).
    void Update() override;
    void OnDestroy() override;

    /// Back to a fresh career, keeping the Data balance; ends by loading m_GameScene.
    void ResetUpgrades();

    static void ResetStatics();

private:
    void ReapplyTiers();
};

}  // namespace dashfall
