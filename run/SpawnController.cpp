#include "run/SpawnController.h"

#include "bosses/BossMark.h"
#include "enemies/EnemyBase.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/math/Random.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Text.h"
#include "run/Player.h"
#include "run/SaveKeys.h"
#include "run/Tutorial.h"
#include "screens/AudioController.h"
#include "screens/BackgroundAudio.h"
#include "screens/SuccessMessage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace dashfall {
namespace {

// The boss warning runs this long before the boss comes in.
constexpr float kBossWarningSeconds = 9.0f;
// After a boss falls, the arena waits this long before it moves to the next background.
constexpr float kBackgroundChangeDelay = 3.0f;
// Rank emblem switches to its hot look from this rank on.
constexpr std::int32_t kHotRank = 3;

// The wave as the analytics want it: a whole number, five digits, zero-padded.
std::string WaveText(float wave) {
    double whole = std::nearbyint(static_cast<double>(wave));
    if (std::isnan(whole)) {
        whole = 0.0;
    }
    whole = std::clamp(whole, static_cast<double>(std::numeric_limits<int>::min()),
                       static_cast<double>(std::numeric_limits<int>::max()));
    char text[24];
    std::snprintf(text, sizeof text, "%05d", static_cast<int>(whole));
    return text;
}

void SendProgression(engine::ProgressionStatus status) {
    engine::Services::Events().ProgressionEvent(status, DASHFALL_VERSION,
                                                WaveText(SpawnController::CurrentWave));
}

// "boss:boss{0}reached" with {0} the boss's number.
void SendBossEvent(Bosses boss, const char* what) {
    engine::Services::Events().DesignEvent("boss:boss" +
                                           std::to_string(static_cast<std::int32_t>(boss)) + what);
}

void Show(engine::GameObject* object, bool show) {
    if (object) {
        object->SetActive(show);
    }
}

bool ScreenIsClear() {
    return SpawnController::EnemiesOnScreen <= 0;
}

}  // namespace

void SpawnController::Awake() {
    // The checkpoint start: a checkpoint chosen in the menu names a 1-based wave.
    CurrentWave = 0.0f;
    if (StartFromWaveX) {
        const std::int64_t wave =
            static_cast<std::int64_t>(SaveKeys::ButtonInfoStartWave.Get()) - 1;
        // A key that says 0 (or less) starts at the first wave instead of before it.
        CurrentWave = static_cast<float>(std::max<std::int64_t>(wave, 0));
        SaveKeys::ButtonInfoStartWave.Set(0);
        StartFromWaveX = false;
    }
}

void SpawnController::OnEnable() {
    Player::GameOverEvent.Subscribe(this, [this](bool win) { StopProgress(win); });
}

void SpawnController::Start() {
    Show(m_StageText, false);
    SetRankMessage(0.0f);
    if (!Tutorial::IsActive()) {
        StartCoroutine(SpawnWaves());
    }
    instance = this;
}

void SpawnController::OnDisable() {
    Player::GameOverEvent.Unsubscribe(this);
}

void SpawnController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void SpawnController::Update() {
    SetRankMessage(static_cast<float>(m_CurrentRank - 1));
    if (EnemiesOnScreen < 0) {
        EnemiesOnScreen = 0;
    }
    // The combo read last frame: a combo that dropped to 0 drops the rank one frame late.
    if (m_PlayerCombo == 0.0f) {
        m_CurrentRank = 0;
        m_lastHitsToCombo = 0.0f;
        SetComboBarFill(0.0f);
    }
    if (m_RankAnima) {
        m_RankAnima->SetFloat("Rank", m_CurrentRank < kHotRank ? 0.0f : 1.0f);
    }
    m_PlayerCombo = Player::instance ? static_cast<float>(Player::instance->CurrentCombo()) : 0.0f;
    if (m_ComboRank) {
        if (const std::string* name = RankName(m_CurrentRank)) {
            std::string shown = engine::Localization::Get(*name);
            if (m_ComboRank->text != shown) {
                m_ComboRank->text = std::move(shown);
            }
        }
    }
    if (m_HitsToRank.empty()) {
        return;
    }
    if (m_PlayerCombo >= static_cast<float>(HitsToRankAt(m_CurrentRank))) {
        RankUp();
    }
    // The divisor is the next rank's total, not the span since the last rank.
    const std::int32_t next = HitsToRankAt(m_CurrentRank);
    SetComboBarFill(next > 0 ? (m_PlayerCombo - m_lastHitsToCombo) / static_cast<float>(next)
                             : 0.0f);
}

void SpawnController::RankUp() {
    if (m_CurrentRank >= static_cast<std::int32_t>(m_HitsToRank.size()) - 1) {
        return;
    }
    Show(m_SuccessMessage, true);
    ++m_CurrentRank;
    SetRankMessage(static_cast<float>(m_CurrentRank - 1));
    if (m_RankAnima) {
        m_RankAnima->SetTrigger("ChangeRank");
    }
    SetComboBarFill(0.0f);
    m_lastHitsToCombo = static_cast<float>(HitsToRankAt(m_CurrentRank - 1));

    SuccessMessage* message = SuccessMessage::instance;
    if (!message && m_SuccessMessage) {
        // Shown for the first time just now: its own first frame has not come yet.
        message = m_SuccessMessage->GetComponentInChildren<SuccessMessage>(true);
    }
    const std::string* name = RankName(m_CurrentRank);
    if (message && name) {
        message->ChangeText(engine::Localization::Get(*name));
    }

    const std::size_t sound = static_cast<std::size_t>(m_CurrentRank - 1);
    if (m_Audio && sound < m_ComboSounds.size() && !AudioController::IsSoundMute()) {
        m_Audio->SetClip(m_ComboSounds[sound]);
        m_Audio->Play();
    }
}

void SpawnController::Spawn(std::string_view enemyTag, bool bossMinion) {
    if (!CanSpawn) {
        return;
    }
    // 200 px clear of the left and bottom edges, 100 of the right and 400 of the top.
    const int x = engine::Random::Range(200, engine::Screen::Width() - 100);
    const int y = engine::Random::Range(200, engine::Screen::Height() - 400);
    const engine::Vector3 world = engine::Camera::ScreenToWorld(
        engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    engine::GameObject* enemy = pool ? pool->GetPooledObject(enemyTag) : nullptr;
    if (!enemy) {
        return;
    }
    if (auto* e = enemy->GetComponentInChildren<EnemyBase>(true)) {
        e->IsBossMinion = bossMinion;
    }
    enemy->SetPosition(world);
    enemy->SetActive(true);
    ++EnemiesOnScreen;
}

void SpawnController::StartSpawnWaves() {
    StartCoroutine(SpawnWaves());
}

engine::Routine SpawnController::SpawnWaves() {
    co_await engine::WaitForSeconds(m_TimeToStartGame);
    BeatedGame = false;
    if (waves.empty()) {
        // A scene without a wave list has no run to win.
        std::fprintf(stderr, "SpawnController: no waves; the wave routine ends\n");
        co_return;
    }
    std::int64_t i = static_cast<std::int64_t>(std::max(CurrentWave, 0.0f));
    // A start beyond a boss: the next mark to unlock is that of the next boss to come.
    for (std::int64_t w = 0; w < i && w < static_cast<std::int64_t>(waves.size()); ++w) {
        if (waves[static_cast<std::size_t>(w)].bossWave && m_CurrentBossIndex <= 2) {
            ++m_CurrentBossIndex;
        }
    }
    std::vector<std::string_view> bag;
    // Room for the run's largest bag at once: later waves never grow it mid-run.
    std::size_t largestBag = 0;
    for (const Wave& w : waves) {
        std::size_t units = 0;
        for (const Enemy& entry : w.possibleEnemies) {
            units += entry.enemyWeight > 0 ? static_cast<std::size_t>(entry.enemyWeight) : 0;
        }
        largestBag = std::max(largestBag, units);
    }
    bag.reserve(largestBag);
    // Likewise the wave copy: each wave copied once leaves room for the largest.
    for (const Wave& w : waves) {
        m_RunningWave = w;
    }
    while (true) {
        if (i >= static_cast<std::int64_t>(waves.size())) {
            BeatedGame = true;
            OnWavesEnded.Raise();
            co_return;
        }
        // Sent before the index moves on: for every wave but the first of the routine
        // this names the wave just finished.
        SendProgression(engine::ProgressionStatus::Start);
        CurrentWave = static_cast<float>(i);
        Show(m_StageText, true);
        // A copy: the wave list may be changed while this wave runs. It lives in a member
        // so that its storage serves wave after wave without new allocations.
        m_RunningWave = waves[static_cast<std::size_t>(i)];
        const Wave& wave = m_RunningWave;

        if (wave.bossWave) {
            if (BackgroundAudio::instance) {
                BackgroundAudio::instance->StartBossTime();
            }
            Show(m_Warning, true);
            co_await engine::WaitForSeconds(kBossWarningSeconds);
            if (CanSpawn) {
                Spawn(BossTag(wave.bosses), false);
            }
            SendBossEvent(wave.bosses, "reached");
            // The boss and its minions gone (or none came: the player was down).
            if (!ScreenIsClear()) {
                co_await engine::WaitUntil(ScreenIsClear);
            }
            SendBossEvent(wave.bosses, "killed");
            if (BackgroundAudio::instance) {
                BackgroundAudio::instance->StartResumeMainMusic();
            }
            if (m_CurrentBossIndex >= 0 &&
                static_cast<std::size_t>(m_CurrentBossIndex) < m_BossMarks.size() &&
                m_BossMarks[static_cast<std::size_t>(m_CurrentBossIndex)]) {
                m_BossMarks[static_cast<std::size_t>(m_CurrentBossIndex)]->Unlock();
            }
            if (m_CurrentBossIndex <= 2) {
                ++m_CurrentBossIndex;
            }
            co_await engine::WaitForSeconds(kBackgroundChangeDelay);
            ChangeBackgroundEvent.Raise();
            co_await engine::WaitForSeconds(wave.pauseBetweenWaves);
        } else {
            // A wave never begins while enemies of the previous one live.
            if (!ScreenIsClear()) {
                co_await engine::WaitUntil(ScreenIsClear);
            }
            const std::int32_t spawns = wave.SpawnCount();
            for (std::int32_t j = 0; j < spawns; ++j) {
                bag.clear();
                for (const Enemy& entry : wave.possibleEnemies) {
                    for (std::int32_t unit = 0; unit < entry.enemyWeight; ++unit) {
                        // The rank, hence the cap and the pace, is looked up at each wait.
                        auto belowCap = [this, &wave] {
                            return EnemiesOnScreen < wave.MaxEnemiesAt(m_CurrentRank);
                        };
                        if (!belowCap()) {
                            co_await engine::WaitUntil(belowCap);
                        }
                        co_await engine::WaitForSeconds(wave.SpawnRateAt(m_CurrentRank));
                        bag.push_back(entry.Tag());
                    }
                }
                // While the player is down the spawn is skipped and j still advances.
                if (CanSpawn && !bag.empty()) {
                    const int pick = engine::Random::Range(0, static_cast<int>(bag.size()));
                    Spawn(bag[static_cast<std::size_t>(pick)], false);
                }
            }
        }

        SendProgression(engine::ProgressionStatus::Complete);
        co_await engine::WaitForSeconds(wave.pauseBetweenWaves);
        ++i;
    }
}

void SpawnController::StopProgress(bool win) {
    (void)win;  // a victory ends the run's progress just like a death
    CanCountProgress = false;
    SendProgression(engine::ProgressionStatus::Fail);
}

void SpawnController::SetComboBarFill(float fill) {
    if (m_ComboBar) {
        m_ComboBar->fillAmount = fill;
    }
}

void SpawnController::SetRankMessage(float comboRank) {
    if (m_RankScreenMessage) {
        m_RankScreenMessage->SetFloat("ComboRank", comboRank);
    }
}

const std::string* SpawnController::RankName(std::int32_t rank) const {
    if (rank < 0 || static_cast<std::size_t>(rank) >= m_RankName.size()) {
        return nullptr;
    }
    return &m_RankName[static_cast<std::size_t>(rank)];
}

std::int32_t SpawnController::HitsToRankAt(std::int32_t rank) const {
    if (m_HitsToRank.empty()) {
        return 0;
    }
    const std::size_t last = m_HitsToRank.size() - 1;
    const std::size_t at = rank < 0 ? 0 : static_cast<std::size_t>(rank);
    return m_HitsToRank[at < last ? at : last];
}

void SpawnController::ResetStatics() {
    ChangeBackgroundEvent.Clear();
    OnWavesEnded.Clear();
    instance = nullptr;
    CanSpawn = false;
    StartFromWaveX = false;
    EnemiesOnScreen = 0;
    CanCountProgress = false;
    EnemiesDefeated = 0;
    CurrentWave = 0.0f;
    BeatedGame = false;
}

}  // namespace dashfall
