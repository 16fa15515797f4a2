/*
 * Fills one shared panel with the current and next values of an upgrade. An info method first
 * calls Open, which shows the panel and hides the previous skill's texts, then reads the saved
 * level from SaveKeys, picks two neighbouring tiers from the upgrade's asset, writes them through
 * Row and sets the arrow count. The skills reuse the same text objects, so the clearing in Open
 * has to come before the rows. Nothing here changes the save.
 */
#include "menu/SkillDetailsPanel.h"

#include "menu/CyberExplosionScriptable.h"
#include "menu/ExtraDamage.h"
#include "menu/HyperStrike.h"
#include "menu/MainMenu.h"
#include "menu/SparkSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "run/SaveKeys.h"
#include "screens/AudioController.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace dashfall {
namespace {

// General decimal notation, as a person reads a number: no trailing zeros.
std::string Number(float value) {
    // Seven significant digits hide float rounding: 0.1f widens to 0.10000000149 as a double but
    // prints as "0.1", and 2.0f prints as "2".
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

// The tier in effect and the one after it. A saved index outside the list (an edited
// save) reads as the nearest tier; at the last tier the next one is the same.
template <class Tier>
std::pair<const Tier*, const Tier*> Tiers(const std::vector<Tier>& tiers, std::int32_t index) {
    // Without this exit `last` would be -1, and std::clamp is undefined when its upper bound lies
    // below its lower one. Callers test the first pointer, since both are null together.
    if (tiers.empty()) {
        return {nullptr, nullptr};
    }
    const auto last = static_cast<std::int32_t>(tiers.size()) - 1;
    // With ten tiers `last` is 9: index 3 gives tiers 3 and 4, index 12 gives tier 9 twice, and
    // index -2 gives tiers 0 and 1.
    const std::int32_t i = std::clamp(index, 0, last);
    return {&tiers[static_cast<std::size_t>(i)],
            &tiers[static_cast<std::size_t>(std::min(i + 1, last))]};
}

}  // namespace

void SkillDetailsPanel::Open(const char* skillName) {
    if (m_Audio && !AudioController::IsSoundMute()) {
        m_Audio->SetClip(m_OpenSound);
        m_Audio->Play();
    }
    gameObject().SetActive(true);
    // A skill fills just the rows it has, so the rows of the skill shown before must go first;
    // Extra Life after Spark would otherwise keep Spark's chance and duration.
    CleanInfo();
    if (m_SkillName) {
        m_SkillName->text = skillName;
    }
}

// Deactivates the text objects but leaves their strings, which Row overwrites before showing them
// again. A text missing from m_AllTextInfo is not hidden here, so a new row needs both its texts
// in that list.
void SkillDetailsPanel::CleanInfo() {
    for (engine::Text* text : m_AllTextInfo) {
        if (text) {
            text->gameObject().SetActive(false);
        }
    }
}

// Sets the whole list each time, not just the first n: going from Spark (4) to Extra Life (1)
// hides the second to fourth arrows.
void SkillDetailsPanel::ShowArrows(std::size_t n) {
    for (std::size_t i = 0; i < m_Arrows.size(); ++i) {
        if (m_Arrows[i]) {
            m_Arrows[i]->SetActive(i < n);
        }
    }
}

// The two sides are independent, so a null text drops its half of the row and the other half still
// shows. The colour is written on each call because the text object keeps the one from the
// previous skill.
void SkillDetailsPanel::Row(engine::Text* current, const std::string& currentText,
                            engine::Text* next, const std::string& nextText,
                            engine::Color nextColor) {
    if (current) {
        current->text = currentText;
        current->gameObject().SetActive(true);
    }
    if (next) {
        next->text = nextText;
        next->color = nextColor;
        next->gameObject().SetActive(true);
    }
}

// The comparison is strict, so at the last tier, where Tiers returns the same tier twice, an
// active skill's next value is white. While the skill is off the two numbers are not compared at
// all.
engine::Color SkillDetailsPanel::NextColor(bool on, float nowValue, float nextValue) const {
    return !on || nextValue > nowValue ? m_Green : engine::Color::White();
}

// The closing sound plays on the menu's source instead of m_Audio, as the panel's own object is
// switched off in the last step. With no menu the panel closes silently.
void SkillDetailsPanel::ClosePanel() {
    MainMenu* menu = MainMenu::instance;
    if (menu && menu->Audio() && !AudioController::IsSoundMute()) {
        menu->Audio()->SetClip(m_CloseSound);
        menu->Audio()->Play();
    }
    CleanInfo();
    gameObject().SetActive(false);
}

void SkillDetailsPanel::DamageInfo() {
    Open("Extra Damage");
    if (!m_ExtraDamage) {
        return;
    }
    const bool on = SaveKeys::DamageIsOn.EqualsOne();
    const auto [now, after] =
        Tiers(m_ExtraDamage->tiers, SaveKeys::CurrentUpgradeLevelExtraDamage.Get());
    if (!now) {
        return;
    }
    // While the upgrade is off, the saved tier itself is the next value. With damages 5 and 8 at
    // index 0, the row reads "+0" and "+5" when off, "+5" and "+8" when on.
    const std::int32_t next = on ? after->damage : now->damage;
    const bool better = !on || after->damage > now->damage;
    Row(m_Text_CurrentLevel_DamageInfo,
        "Damage " + (on ? "+" + std::to_string(now->damage) : std::string("+0")),
        m_Text_NextLevel_DamageInfo, "+" + std::to_string(next),
        better ? m_Green : engine::Color::White());
    ShowArrows(1);
}

// Needs no asset or tiers: the saved number of lives is itself the current value, and the next one
// is a life more, shown in green.
void SkillDetailsPanel::ExtraLifeInfo() {
    Open("Extra Life");
    const std::int32_t lives = SaveKeys::PlayerLife.Get();
    // The sum is widened to 64 bits because adding 1 to a saved 2147483647 would overflow a 32-bit
    // integer.
    Row(m_Text_CurrentLevel_DamageInfo,
        "Life " + (lives > 0 ? "+" + std::to_string(lives) : std::string("+0")),
        m_Text_NextLevel_DamageInfo, "+" + std::to_string(static_cast<std::int64_t>(lives) + 1),
        m_Green);
    ShowArrows(1);
}

void SkillDetailsPanel::SparkInfo() {
    Open("Spark");
    if (!m_Spark) {
        return;
    }
    const bool on = SaveKeys::SparkIsOn.EqualsOne();
    const auto [now, after] = Tiers(m_Spark->tiers, SaveKeys::CurrentUpgradeLevelSpark.Get());
    if (!now) {
        return;
    }
    // The first purchase brings the saved tier into effect, so that tier stands in the next column
    // until then. The colour calls below still pass `after`, which does not matter while off, as
    // NextColor then ignores both values.
    const SparkTier& next = on ? *after : *now;
    // Copied into a std::string so that both arms of the conditionals below have one type and +
    // can join the result to the label.
    const std::string locked(m_TextWhenLocked);
    Row(m_Text_CurrentLevel_DamageInfo, "Damage " + (on ? Number(now->damage) : locked),
        m_Text_NextLevel_DamageInfo, Number(next.damage),
        NextColor(on, now->damage, after->damage));
    // Chances are stored as fractions from 0 to 1 and shown as percentages: 0.25 reads "25%".
    Row(m_Text_CurrentLevel_ChanceToSpawnInfo,
        "Chance " + (on ? Number(now->chanceToSpawn * 100.0f) + "%" : locked),
        m_Text_NextLevel_ChanceToSpawnInfo, Number(next.chanceToSpawn * 100.0f) + "%",
        NextColor(on, now->chanceToSpawn, after->chanceToSpawn));
    Row(m_Text_CurrentLevel_DurationInfo,
        "Duration " + (on ? Number(now->lifeTime) + " sec" : locked), m_Text_NextLevel_DurationInfo,
        Number(next.lifeTime) + " sec", NextColor(on, now->lifeTime, after->lifeTime));
    Row(m_Text_CurrentLevel_FireRateInfo,
        "Fire rate " + (on ? Number(now->fireRate) + " sec" : locked),
        m_Text_NextLevel_FireRateInfo, Number(next.fireRate) + " sec",
        NextColor(on, now->fireRate, after->fireRate));
    ShowArrows(4);
}

// Works like SparkInfo with two rows, damage and chance.
void SkillDetailsPanel::CyberExplosion() {
    Open("Cyber Explosion");
    if (!m_CyberExplosion) {
        return;
    }
    const bool on = SaveKeys::CyberExplosionIsOn.EqualsOne();
    const auto [now, after] =
        Tiers(m_CyberExplosion->tiers, SaveKeys::CurrentUpgradeLevelCyberExplosion.Get());
    if (!now) {
        return;
    }
    const CyberExplosionTier& next = on ? *after : *now;
    const std::string locked(m_TextWhenLocked);
    Row(m_Text_CurrentLevel_DamageInfo, "Damage " + (on ? Number(now->damage) : locked),
        m_Text_NextLevel_DamageInfo, Number(next.damage),
        NextColor(on, now->damage, after->damage));
    Row(m_Text_CurrentLevel_ChanceToSpawnInfo,
        "Chance " + (on ? Number(now->chance * 100.0f) + "%" : locked),
        m_Text_NextLevel_ChanceToSpawnInfo, Number(next.chance * 100.0f) + "%",
        NextColor(on, now->chance, after->chance));
    ShowArrows(2);
}

// Reads no on switch and passes true to NextColor, so the current column shows the numbers of the
// saved tier and not the locked text, even before a purchase.
void SkillDetailsPanel::HyperStrike() {
    Open("Extra Charge");
    if (!m_ChargeAttack) {
        return;
    }
    const auto [now, after] =
        Tiers(m_ChargeAttack->tiers, SaveKeys::CurrentUpgradeLevelHyperStrike.Get());
    if (!now) {
        return;
    }
    Row(m_Text_CurrentLevel_DamageInfo, "Damage " + Number(now->maxDamageCapacity),
        m_Text_NextLevel_DamageInfo, Number(after->maxDamageCapacity),
        NextColor(true, now->maxDamageCapacity, after->maxDamageCapacity));
    Row(m_Text_CurrentLevel_DurationInfo, "Activation " + Number(now->timeToActivate) + " sec",
        m_Text_NextLevel_DurationInfo, Number(after->timeToActivate) + " sec",
        NextColor(true, now->timeToActivate, after->timeToActivate));
    ShowArrows(2);
}

}  // namespace dashfall
