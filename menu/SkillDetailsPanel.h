#pragma once

#include "platform/effects/Color.h"
#include "platform/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

namespace dashfall {

class CyberExplosionScriptable;
class ExtraDamage;
class ExtraLife;
class HyperStrike;
class SparkSettings;

/// The details of one upgrade: its current values beside those of the next level, an
/// arrow per row, improvements in green.
class SkillDetailsPanel : public engine::Component {
public:
    /// Shown for a current value while the upgrade is not bought.
    static constexpr std::string_view m_TextWhenLocked = "--";

    engine::AudioSource* m_Audio = nullptr;
    std::string m_OpenSound;
    std::string m_CloseSound;
    /// One per row, from the current to the next value.
    std::vector<engine::GameObject*> m_Arrows;
    /// Every value text of the panel.
    std::vector<engine::Text*> m_AllTextInfo;
    engine::Text* m_SkillName = nullptr;
    engine::Text* m_Text_CurrentLevel_DamageInfo = nullptr;
    engine::Text* m_Text_CurrentLevel_ChanceToSpawnInfo = nullptr;
    engine::Text* m_Text_CurrentLevel_DurationInfo = nullptr;
    engine::Text* m_Text_CurrentLevel_FireRateInfo = nullptr;
    engine::Text* m_Text_NextLevel_DamageInfo = nullptr;
    engine::Text* m_Text_NextLevel_ChanceToSpawnInfo = nullptr;
    engine::Text* m_Text_NextLevel_DurationInfo = nullptr;
    engine::Text* m_Text_NextLevel_FireRateInfo = nullptr;
    const dashfall::HyperStrike* m_ChargeAttack = nullptr;
    const CyberExplosionScriptable* m_CyberExplosion = nullptr;
    const ExtraDamage* m_ExtraDamage = nullptr;
    const ExtraLife* m_ExtraLife = nullptr;
    const SparkSettings* m_Spark = nullptr;
    /// A next value that improves on the current one.
    engine::Color m_Green{0.3f, 1.0f, 0.45f, 1.0f};

    void DamageInfo();
    void ExtraLifeInfo();
    void SparkInfo();
    void CyberExplosion();
    void HyperStrike();
    void ClosePanel();

private:
    /// Shows the panel with its sound, cleared, under the skill's name.
    void Open(const char* skillName);
    void CleanInfo();
    void ShowArrows(std::size_t n);
    /// Shows a row: its current text and its next text in green or white.
    static void Row(engine::Text* current, const std::string& currentText, engine::Text* next,
                    const std::string& nextText, engine::Color nextColor);
    /// Green where the next value improves on the current one, or the skill is still off.
    engine::Color NextColor(bool on, float nowValue, float nextValue) const;
};

}  // namespace dashfall
