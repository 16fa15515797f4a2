/*
 * Plays the menu between runs and records how each run ended. Bot::Think calls Observe and then
 * Think: Observe works in the run scene, resetting the shopping state at the start and storing one
 * CareerRun at the final screen, while Think acts only in the menu. There it buys upgrades until
 * none is affordable, then presses play and picks a checkpoint if asked. The best wave Observe
 * stores limits which checkpoints may be chosen, and a held buy button spans many frames, so its
 * state is kept in members.
 */
#include "app/lib/BotCareer.h"

#include "app/lib/InputScript.h"
#include "menu/UpgradeScriptable.h"
#include "menu/UpgradeSlot.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "run/Bosses.h"
#include "run/GameController.h"
#include "run/MilestoneButton.h"
#include "run/SaveKeys.h"
#include "run/SpawnController.h"
#include "screens/UIController.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace dashfall {
namespace {

// Frames between two menu actions: quick, but each screen gets a frame to settle.
constexpr std::int64_t kFramesBetweenActions = 8;
// A hold that has not bought after this long gave up (the purchase was refused).
constexpr int kMostHoldFrames = 90;

struct SlotTab {
    std::string_view key;
    const char* tab;
};
// The order matters: when two next levels cost the same, the earlier entry is bought first.
constexpr std::array<SlotTab, 5> kSlots{{{SaveKeys::SLOT_EXTRA_LIFE, "Life"},
                                         {SaveKeys::SLOT_DAMAGE, "Damage"},
                                         {SaveKeys::SLOT_HYPER_STRIKE, "Charge"},
                                         {SaveKeys::SLOT_CYBER_EXPLOSION, "Explosion"},
                                         {SaveKeys::SLOT_SPARK, "Spark"}}};

engine::GameObject* Shown(const engine::Scene& scene, const std::string& name) {
    engine::GameObject* o = scene.Find(name);
    return o && o->ActiveInHierarchy() ? o : nullptr;
}

// Slots on pages not yet opened are inactive; the bot reads them anyway.
const UpgradeSlot* FindSlot(const engine::Scene& scene, std::string_view key) {
    const std::string name = "UpgradeSlot:" + std::string(key);
    for (const auto& o : scene.Objects()) {
        if (!o->IsDestroyed() && o->name == name) {
            return o->GetComponent<UpgradeSlot>();
        }
    }
    return nullptr;
}

int LevelsOwned() {
    int levels = 0;
    for (const SlotTab& s : kSlots) {
        levels += SaveKeys::SlotLevel(s.key).Get();
    }
    return levels;
}

}  // namespace

// ParseCareerLines reads this text back, so words, order and the 1/0 flags must change in both
// places together.
std::string BotCareer::Line(const CareerRun& r) {
    return "career run " + std::to_string(r.run) + " wave " + std::to_string(r.wave) + " data " +
           std::to_string(r.data) + " levels " + std::to_string(r.levels) + " won " +
           (r.won ? "1" : "0") + " bosses " + (r.bosses[0] ? "1" : "0") + " " +
           (r.bosses[1] ? "1" : "0") + " " + (r.bosses[2] ? "1" : "0");
}

void BotCareer::Observe() {
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    if (!scene) {
        return;
    }
    // Leaving the run scene rearms the block below for the next run.
    if (scene->Name() != "run") {
        m_InRun = false;
        return;
    }
    // Happens on the first frame seen in a run. The levels are counted now so that the record
    // shows what the run was started with.
    if (!m_InRun) {
        m_InRun = true;
        m_RunRecorded = false;
        m_Shopped = false;
        m_Refused.clear();
        m_LevelsAtStart = LevelsOwned();
    }
    // The final screen stays up for many frames, but the run may be stored only once.
    if (m_RunRecorded || !Shown(*scene, "PlayAgainButton")) {
        return;
    }
    m_RunRecorded = true;
    CareerRun r;
    r.run = static_cast<int>(m_Runs.size()) + 1;
    r.won = SpawnController::BeatedGame;
    const auto reached = static_cast<int>(SpawnController::CurrentWave);
    const SpawnController* spawner = SpawnController::instance;
    const int waves = spawner ? static_cast<int>(spawner->Waves().size()) : 0;
    // CurrentWave counts from zero, so a loss at 6 is recorded as wave 7. A win records the full
    // number of waves, if the spawner is there to tell it.
    r.wave = r.won && waves > 0 ? waves : reached + 1;
    r.data = UIController::instance ? UIController::instance->currentRunDataCollected : 0;
    r.levels = m_LevelsAtStart;
    if (spawner) {
        // A boss wave before the one the run ended on was beaten.
        for (int i = 0; i < waves; ++i) {
            const Wave& wave = spawner->Waves()[static_cast<std::size_t>(i)];
            // After a loss at index 9, boss waves at 0 to 8 count as beaten and the one at 9 does
            // not; after a win they all count.
            if (!wave.bossWave || (i >= reached && !r.won)) {
                continue;
            }
            const std::size_t which = wave.bosses == Bosses::Kracko   ? 0
                                      : wave.bosses == Bosses::Oracle ? 1
                                                                      : 2;
            r.bosses[which] = true;
        }
    }
    m_BestWave = std::max(m_BestWave, r.wave);
    m_Runs.push_back(r);
}

bool BotCareer::Ready() const {
    return engine::Time::FrameCount() >= m_NextAction;
}

void BotCareer::Tap(InputFeed& feed, const std::string& name) {
    feed.Button(name);
    m_NextAction = engine::Time::FrameCount() + kFramesBetweenActions;
}

// True tells Bot::Think that the menu is in hand, so it lifts the finger and does nothing else
// this frame. That holds even on frames that only wait.
bool BotCareer::Think(InputFeed& feed) {
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    if (!m_Enabled || !scene || scene->Name() != "menu") {
        return false;
    }
    // Comes before the Ready check, since a hold must be watched on each frame and not only when
    // the pause between actions is over.
    if (!m_Holding.empty()) {
        ++m_HoldFrames;
        // The purchase shows as a change in the saved level, compared with the level noted when
        // the hold began.
        const bool bought = SaveKeys::SlotLevel(m_HoldKey).Get() != m_HoldLevel;
        if (bought || m_HoldFrames > kMostHoldFrames || !Shown(*scene, m_Holding)) {
            // A key refused here is left out by Shop until the next run clears the list; otherwise
            // the bot would try the same purchase again and never leave the shop.
            if (!bought) {
                m_Refused.push_back(m_HoldKey);
            }
            // The press was sent once with true, so it needs this matching release.
            feed.HoldButton(m_Holding, false);
            m_Holding.clear();
            m_NextAction = engine::Time::FrameCount() + kFramesBetweenActions;
        }
        return true;
    }
    if (!Ready()) {
        return true;
    }
    // Tested from the innermost screen outwards, so a confirmation is answered even if the panel
    // or the title is still active behind it.
    if (Shown(*scene, "CheckpointConfirmation")) {
        Tap(feed, "ConfirmCheckpointButton");
        return true;
    }
    if (Shown(*scene, "CheckpointPanel")) {
        return ChooseCheckpoint(feed);
    }
    if (Shown(*scene, "UpgradesScreen")) {
        return Shop(feed);
    }
    if (Shown(*scene, "TitleScreen")) {
        // The first visit to the title after a run opens the shop and the next one starts the run.
        Tap(feed, m_Shopped ? "PlayButton" : "ShopButton");
        m_Shopped = true;
    }
    return true;  // the run is loading
}

bool BotCareer::Shop(InputFeed& feed) {
    const engine::Scene& scene = *engine::SceneManager::ActiveScene();
    // The cheapest next level the balance pays for; ties go to the earlier tab.
    const SlotTab* best = nullptr;
    std::int32_t bestPrice = 0;
    for (const SlotTab& s : kSlots) {
        const UpgradeSlot* slot = FindSlot(scene, s.key);
        if (!slot || !slot->UpgradeSettings() ||
            std::find(m_Refused.begin(), m_Refused.end(), s.key) != m_Refused.end()) {
            continue;
        }
        const std::int32_t* price =
            slot->UpgradeSettings()->PriceAt(SaveKeys::SlotLevel(s.key).Get());
        // The strict comparison keeps the earlier slot on equal prices. A null price means there
        // is nothing to buy at this level.
        if (price && *price <= GameController::DataCurrency && (!best || *price < bestPrice)) {
            best = &s;
            bestPrice = *price;
        }
    }
    m_Shopped = true;
    // With nothing left to afford, closing the shop leads back to the title, where m_Shopped now
    // selects play.
    if (!best) {
        Tap(feed, "CloseUpgradesButton");
        return true;
    }
    const std::string key(best->key);
    // One action per call: after the tab is tapped, a later call chooses the slot again and finds
    // its content open.
    if (!Shown(scene, "TabContent:" + std::string(best->tab))) {
        Tap(feed, "Tab:" + std::string(best->tab));
        return true;
    }
    // A slot never bought is covered by its unlock panel.
    m_Holding = Shown(scene, "LockPanel:" + key) ? "UnlockButton:" + key : "BuyButton:" + key;
    m_HoldKey = key;
    // Noted before the press, because Think recognises the purchase by this number changing.
    m_HoldLevel = SaveKeys::SlotLevel(key).Get();
    m_HoldFrames = 0;
    feed.HoldButton(m_Holding, true);
    return true;
}

bool BotCareer::ChooseCheckpoint(InputFeed& feed) {
    const engine::Scene& scene = *engine::SceneManager::ActiveScene();
    // The Data a checkpoint may take: what is left over the cheapest next upgrade level,
    // so a career that starts far on still saves up for its upgrades.
    std::int64_t reserve = 0;
    // Finds the lowest next price, with 0 standing for none found yet. Unlike in Shop, refused and
    // unaffordable levels count as well, since this is money to save up.
    for (const SlotTab& s : kSlots) {
        const UpgradeSlot* slot = FindSlot(scene, s.key);
        const std::int32_t* price =
            slot && slot->UpgradeSettings()
                ? slot->UpgradeSettings()->PriceAt(SaveKeys::SlotLevel(s.key).Get())
                : nullptr;
        if (price && (reserve == 0 || *price < reserve)) {
            reserve = *price;
        }
    }
    // With 500 Data and next levels at 120 and 300, 380 may be spent. A balance below the reserve
    // makes this negative, and then no paid checkpoint qualifies.
    const std::int64_t spare = static_cast<std::int64_t>(GameController::DataCurrency) - reserve;
    // The fallback when no paid checkpoint passes the tests below.
    std::string choice = "CheckpointButton:0";
    int furthest = 1;
    for (const auto& o : scene.Objects()) {
        const auto* button = o->ActiveInHierarchy() ? o->GetComponent<MilestoneButton>() : nullptr;
        if (!button || !button->m_Button || !button->m_Button->IsInteractable()) {
            continue;
        }
        // Only a start the career has already played past, and only what the Data spares.
        if (button->Price() > 0 && button->Price() <= spare && button->KeyWave() > furthest &&
            button->KeyWave() < m_BestWave) {
            // Raises the bar for the buttons that follow, so the furthest start wins whatever
            // their order. With a best wave of 12 and affordable starts at 5, 10 and 15, the
            // choice is 10.
            furthest = button->KeyWave();
            choice = o->name;
        }
    }
    Tap(feed, choice);
    return true;
}

}  // namespace dashfall
