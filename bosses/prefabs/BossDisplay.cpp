/*
 * Builds the boss part of the HUD and of the final screen from the wave list. Waves flagged as
 * boss waves become marks, placed along the progress strip by their position in the run, while the
 * three life bars are built whatever the list holds. AddFinalBossMarks makes a second set of marks
 * and registers each as a copy of the HUD mark with the same index, so it has to run after
 * AddBossHud, on the same scene and with the same waves.
 */
#include "bosses/prefabs/BossDisplay.h"

#include "bosses/BossLifeBar.h"
#include "bosses/BossMark.h"
#include "bosses/BossProgressStrip.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "run/Bosses.h"
#include "run/WaveData.h"
#include "run/prefabs/HudPalette.h"
#include "run/prefabs/UiKit.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace dashfall {
namespace {

using engine::AnchorPreset;
using engine::Color;
using engine::Vector2;

constexpr Color kStripBack = hud::kBarBack;
constexpr Color kStripFill = hud::kProgress;
constexpr Color kMarkTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kBarBack{0.08f, 0.05f, 0.1f, 0.85f};
constexpr Color kBarFill{1.0f, 0.25f, 0.3f, 1.0f};
constexpr Color kBarFeedback{1.0f, 0.9f, 0.9f, 0.9f};
constexpr Color kBarName = hud::kGold;
// A boss not yet beaten is a plain plate; a beaten one shows its face.
constexpr const char* kLockedSprite = "BossMarkLocked";
// Under the machine's life bar, clear of the rank display on the right.
constexpr float kStripWidth = 400.0f;
constexpr float kStripY = -262.0f;
constexpr float kStripX = 50.0f;
// The final screen's marks: a row beside the progress caption.
constexpr engine::Vector2 kFinalRow{260.0f, 690.0f};
constexpr float kFinalSpacing = 80.0f;
constexpr float kMarkSize = 62.0f;
constexpr float kBarWidth = 760.0f;
constexpr float kBarY = 70.0f;

struct BossWave {
    std::size_t wave = 0;  // 0-based
    Bosses boss = Bosses::Kracko;
};

// Lists the boss waves in running order. The position in this list numbers the marks on both
// screens. Null wave data gives an empty list and so no marks.
std::vector<BossWave> BossWaves(const WaveData* waves) {
    std::vector<BossWave> out;
    if (waves) {
        for (std::size_t i = 0; i < waves->waves.size(); ++i) {
            if (waves->waves[i].bossWave) {
                out.push_back({i, waves->waves[i].bosses});
            }
        }
    }
    return out;
}

// Share of the run that lies before the given 0-based wave: wave 9 of 20 gives 0.45. A missing or
// empty list gives 0 instead of dividing by zero.
float Fraction(const WaveData* waves, std::size_t wave) {
    const std::size_t count = waves ? waves->waves.size() : 0;
    return count > 0 ? std::clamp(static_cast<float>(wave) / static_cast<float>(count), 0.0f, 1.0f)
                     : 0.0f;
}

// The mark starts with the locked picture. The unlocked one is named after the boss's tag, for
// example KrackoMark, so a sprite of that name has to exist.
BossMark& AddMark(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                  Vector2 at, Bosses boss) {
    engine::Image& image = ui::Panel(scene, parent, name, AnchorPreset::Center, at,
                                     {kMarkSize, kMarkSize}, kMarkTint, kLockedSprite);
    auto& mark = image.gameObject().AddComponent<BossMark>();
    mark.m_Renderer = &image;
    mark.m_Locked_Sprite = kLockedSprite;
    mark.m_Unlocked_Sprite = std::string(BossTag(boss)) + "Mark";
    return mark;
}

void AddLifeBar(engine::Scene& scene, engine::GameObject& hud, Bosses boss, const char* caption) {
    const std::string tag(BossTag(boss));
    // At the foot of the screen: the bosses roam the top, where a bar would hide them.
    engine::GameObject& group =
        ui::Group(scene, hud, tag + "LifeBar", AnchorPreset::Bottom, {0, kBarY}, {kBarWidth, 80});
    ui::Label(scene, group, tag + "LifeBarName", AnchorPreset::Top, {0, 0}, {kBarWidth, 40},
              caption, 34, kBarName);
    ui::Panel(scene, group, tag + "LifeBarBack", AnchorPreset::Bottom, {0, 0}, {kBarWidth, 36},
              kBarBack);
    engine::Image& feedback = ui::Panel(scene, group, tag + "LifeBarFeedback", AnchorPreset::Bottom,
                                        {0, 0}, {kBarWidth, 36}, kBarFeedback);
    // Horizontal fill lets each bar shrink by its fill amount while its rectangle keeps the full
    // width.
    feedback.fillMethod = engine::FillMethod::Horizontal;
    engine::Image& fill = ui::Panel(scene, group, tag + "LifeBarFill", AnchorPreset::Bottom, {0, 0},
                                    {kBarWidth, 36}, kBarFill);
    fill.fillMethod = engine::FillMethod::Horizontal;
    auto& bar = group.AddComponent<BossLifeBar>();
    bar.m_ActiveBar = &fill;
    bar.m_FeedbackBar = &feedback;
    // Has to equal the tag with which the boss looks for its bar; the Twin Eagle asks for
    // "TwinEagle".
    bar.m_BossTag = tag;
    // Switched off last, once the bar's references are in place.
    group.SetActive(false);
}

}  // namespace

void AddBossHud(engine::Scene& scene, engine::GameObject& hud, const WaveData* waves) {
    engine::Image& back = ui::Panel(scene, hud, "BossStrip", AnchorPreset::TopLeft,
                                    {kStripX, kStripY}, {kStripWidth, 14}, kStripBack);
    // Stretched over the back panel with no offsets, so it follows the strip's size and a full
    // fill covers it exactly.
    engine::Image& fill = ui::Panel(scene, back.gameObject(), "BossStripFill",
                                    AnchorPreset::Stretch, {}, {}, kStripFill);
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    auto& strip = back.gameObject().AddComponent<BossProgressStrip>();
    strip.m_Fill = &fill;
    strip.m_WaveCount = waves ? static_cast<int>(waves->waves.size()) : 0;
    const std::vector<BossWave> bosses = BossWaves(waves);
    for (std::size_t i = 0; i < bosses.size(); ++i) {
        // Marks are centred on the strip, so x runs from -200 to 200: a fraction of 0.45 gives
        // -200 + 400 * 0.45 = -20.
        const float x = -kStripWidth * 0.5f + kStripWidth * Fraction(waves, bosses[i].wave);
        AddMark(scene, back.gameObject(), "BossMark" + std::to_string(i), {x, 0.0f},
                bosses[i].boss);
    }
    AddLifeBar(scene, hud, Bosses::Kracko, "KRACKO");
    AddLifeBar(scene, hud, Bosses::Oracle, "ORACLE");
    AddLifeBar(scene, hud, Bosses::TwinEagle, "TWIN EAGLE");
}

void AddFinalBossMarks(engine::Scene& scene, engine::GameObject& result, const WaveData& waves) {
    const std::vector<BossWave> bosses = BossWaves(&waves);
    for (std::size_t i = 0; i < bosses.size(); ++i) {
        // The row grows to the right from its first mark: x is 260, 340, 420 and so on.
        const Vector2 at{kFinalRow.x + kFinalSpacing * static_cast<float>(i), kFinalRow.y};
        BossMark& mark =
            AddMark(scene, result, "FinalBossMark" + std::to_string(i), at, bosses[i].boss);
        for (const auto& o : scene.Objects()) {
            // The whole name is compared, so the new FinalBossMark0 does not match BossMark0. If
            // no HUD mark has the name, the final mark is left unlinked.
            if (o->name == "BossMark" + std::to_string(i)) {
                if (auto* hudMark = o->GetComponent<BossMark>()) {
                    hudMark->m_Copies.push_back(&mark);
                }
            }
        }
    }
}

}  // namespace dashfall
