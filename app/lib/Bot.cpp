#include "app/lib/Bot.h"

#include "app/lib/BotBosses.h"
#include "app/lib/InputScript.h"
#include "enemies/BulletBase.h"
#include "enemies/EnemyBase.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "run/GameController.h"
#include "run/Player.h"
#include "run/SpawnController.h"
#include "run/Tutorial.h"
#include "screens/RewardedVideoController.h"
#include "screens/UIController.h"
#include "toolkit/Admob/AdmobRewardedVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace dashfall {
namespace {

// Seconds between two presses of the same screen's buttons, like a person reading it.
constexpr std::int64_t kFramesBetweenPresses = 45;
// World units: bullets nearer than this are dodged.
constexpr float kDangerRadius = 2.2f;
// Real seconds a shown video is given to play and pay before the bot moves on.
constexpr double kSecondsToWatch = 12.0;
// Real seconds spent reading the final screen before answering it.
constexpr double kSecondsReadingFinal = 5.0;
// Screen pixels kept clear of the edges, so the finger never leaves the screen.
constexpr float kMargin = 60.0f;

engine::Vector2 ToScreen(engine::Vector2 world) {
    const engine::Vector3 s = engine::Camera::WorldToScreen(world);
    return {std::clamp(std::round(s.x), kMargin, engine::Screen::kWidth - kMargin),
            std::clamp(std::round(s.y), kMargin * 3.0f, engine::Screen::kHeight - kMargin * 3.0f)};
}

}  // namespace

Bot::Bot(BotSkill skill, std::uint64_t seed, bool career)
    : m_Skill(skill), m_Career(career), m_Random(seed) {}

void Bot::Lift(InputFeed& feed) {
    if (m_Down) {
        feed.FingerUp(0, m_Finger.x, m_Finger.y);
        m_Down = false;
    }
}

void Bot::Tap(InputFeed& feed, engine::Vector2 screenPoint) {
    Lift(feed);
    feed.FingerDown(0, screenPoint.x, screenPoint.y);
    m_Down = true;
    m_Finger = screenPoint;
    m_LastDash = engine::Time::RealTimeAsDouble();
    // Now and then a person leaves the finger where it is for a moment.
    if (m_Skill.lingerChance > 0.0f && m_Random.Uniform() < m_Skill.lingerChance) {
        m_LingerUntil = m_LastDash + m_Skill.lingerSeconds;
    }
}

bool Bot::PressIfShown(InputFeed& feed, const char* buttonName) {
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    if (!scene || engine::Time::FrameCount() - m_LastPress < kFramesBetweenPresses) {
        return false;
    }
    engine::GameObject* go = scene->Find(buttonName);
    if (!go) {
        return false;
    }
    auto* button = go->GetComponent<engine::Button>();
    if (button && !button->IsInteractable()) {
        return false;
    }
    Lift(feed);
    feed.Button(buttonName);
    m_LastPress = engine::Time::FrameCount();
    return true;
}

void Bot::Think(InputFeed& feed) {
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    if (!scene) {
        return;
    }
    if (Player::IsDead && !m_WasDead) {
        ++m_Runs;
    }
    m_WasDead = Player::IsDead;
    m_BestWave = std::max(m_BestWave, SpawnController::CurrentWave + 1.0f);
    Measure();
    // Between the runs of a career the menu is the career's.
    m_Career.Observe();
    if (m_Career.Think(feed)) {
        Lift(feed);
        return;
    }

    if (AnswerScreens(feed)) {
        return;
    }
    Play(feed);
}

void Bot::Measure() {
    BotFirstRun& r = m_FirstRun;
    if (r.ended || !Player::instance || !SpawnController::instance) {
        return;
    }
    if (m_PlayStarted < 0.0) {
        m_PlayStarted = engine::Time::GameTimeAsDouble();
        m_DataAtStart = GameController::DataCurrency.Value();
    }
    const float wave = SpawnController::CurrentWave + 1.0f;
    if (Player::IsDead && r.firstLifeWave == 0.0f) {
        r.firstLifeWave = wave;
    }
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    if (scene && scene->Find("PlayAgainButton")) {
        r.ended = true;
        r.won = SpawnController::BeatedGame;
        r.seconds = engine::Time::GameTimeAsDouble() - m_PlayStarted;
        r.data = GameController::DataCurrency.Value() - m_DataAtStart;
        if (r.firstLifeWave == 0.0f) {
            r.firstLifeWave = wave;
        }
        return;
    }
    const int onScreen = SpawnController::EnemiesOnScreen;
    // The average counts the frames of play from the first enemy on.
    if (!Player::IsDead && (onScreen > 0 || r.enemyFrames > 0.0)) {
        r.enemyFrames += 1.0;
        r.enemySum += std::max(onScreen, 0);
        r.enemyPeak = std::max(r.enemyPeak, onScreen);
    }
}

bool Bot::AnswerScreens(InputFeed& feed) {  // A keen player: watches a video for a continue, pays
                                            // Data while the balance lasts,
    // doubles the Data when a video is there, and plays again.
    auto videoReady = [](RewardedVideoWrapper::VideoType type) {
        const auto* video = RewardedVideoController::GetRewardedVideo(type);
        return video && video->IsReady();
    };
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    auto shown = [scene](const char* name) { return scene && scene->Find(name) != nullptr; };
    if (shown("ContinueVideoButton")) {
        // A video being watched leaves the offer up until it pays.
        if (engine::Time::RealTimeAsDouble() - m_VideoStarted < kSecondsToWatch) {
            return true;
        }
        const bool ready = videoReady(RewardedVideoWrapper::VideoType::EXTRA_LIFE);
        const bool pressed =
            PressIfShown(feed, ready ? "ContinueVideoButton" : "DeclineVideoButton");
        if (pressed && ready) {
            m_VideoStarted = engine::Time::RealTimeAsDouble();
        }
        return pressed;
    }
    if (shown("ContinueDataButton")) {
        const UIController* ui = UIController::instance;
        const bool affordable =
            ui && GameController::DataCurrency.Value() >= ui->m_InitialPaidLifeValue;
        return PressIfShown(feed, affordable ? "ContinueDataButton" : "DeclineDataButton");
    }
    if (shown("PlayAgainButton")) {
        const double now = engine::Time::RealTimeAsDouble();
        if (m_FinalSeen < 0.0) {
            m_FinalSeen = now;
        }
        // The screen decides its double-Data offer a few seconds in; read it first.
        if (now - m_FinalSeen < kSecondsReadingFinal || now - m_VideoStarted < kSecondsToWatch) {
            return true;
        }
        if (!m_Doubled && videoReady(RewardedVideoWrapper::VideoType::CURRENCY) &&
            PressIfShown(feed, "DoubleDataButton")) {
            m_Doubled = true;
            m_VideoStarted = engine::Time::RealTimeAsDouble();
            return true;
        }
        if (PressIfShown(feed, m_Career.FinalExit())) {
            m_Doubled = false;
            m_FinalSeen = -1.0;
            return true;
        }
        return true;  // reading the final screen
    }
    return PressIfShown(feed, "PlayButton");
}

engine::Vector2 Bot::AimAt(engine::Vector2 me, const EnemyBase& target) {
    // Aim a little past the enemy so the dash passes through it.
    const engine::Vector2 at = target.gameObject().Position().xy();
    const engine::Vector2 dir = (at - me).Normalized();
    engine::Vector2 aim = at + dir * 0.6f;
    if (m_Skill.aimSpreadPerUnit > 0.0f) {
        // A person's aim is worse the farther the target.
        const auto spread =
            static_cast<double>(m_Skill.aimSpreadPerUnit * engine::Distance(at, me));
        aim.x += static_cast<float>(m_Random.Gaussian() * spread);
        aim.y += static_cast<float>(m_Random.Gaussian() * spread);
    }
    return aim;
}

void Bot::Play(InputFeed& feed) {
    Player* player = Player::instance;
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    if (!player || !player->CanMove() || Player::IsDead) {
        Lift(feed);
        return;
    }
    const double now = engine::Time::RealTimeAsDouble();
    const engine::Vector2 me = player->gameObject().Position().xy();

    // The nearest enemy and the nearest bullet that can hurt, among those the bot has
    // had in view for its reaction time.
    const double reaction = m_Skill.reactionSeconds;
    const double bulletReaction = m_Skill.dodgesOnlySeenBullets ? reaction : 0.0;
    const EnemyBase* target = nullptr;
    float targetDist = std::numeric_limits<float>::max();
    engine::Vector2 danger;
    float dangerDist = std::numeric_limits<float>::max();
    m_Sight.BeginLook(now);
    for (const auto& o : scene->Objects()) {
        if (!o->ActiveInHierarchy()) {
            continue;
        }
        const engine::Vector2 p = o->Position().xy();
        const float d = engine::Distance(p, me);
        if (const auto* e = o->GetComponent<EnemyBase>();
            e && e->IsActiveAndEnabled() && !BotBosses::Skips(*e)) {
            if (m_Sight.See(o.get()) >= reaction && d < targetDist) {
                targetDist = d;
                target = e;
            }
        } else if (o->GetComponent<BulletBase>()) {
            if (m_Sight.See(o.get()) >= bulletReaction && d < dangerDist) {
                dangerDist = d;
                danger = p;
            }
        }
    }
    m_Sight.EndLook();
    const BotBosses::Plan bosses = BotBosses::Look(*scene, me);
    if (bosses.target) {
        target = bosses.target;
        targetDist = engine::Distance(target->gameObject().Position().xy(), me);
    }
    if (bosses.hazard && engine::Distance(*bosses.hazard, me) < dangerDist) {
        danger = *bosses.hazard;
        dangerDist = engine::Distance(danger, me);
    }

    // A bullet coming near is dodged once the bot has reacted to it.
    if (dangerDist >= kDangerRadius) {
        m_DangerSince = -1.0;
    } else if (m_DangerSince < 0.0) {
        m_DangerSince = now;
    }
    const bool dodging = dangerDist < kDangerRadius &&
                         (m_Skill.dodgesOnlySeenBullets || now - m_DangerSince >= reaction);
    if (now < m_LingerUntil) {
        return;
    }

    const bool dashReady = player->m_DashCDCounter >= player->m_DashCoolDown &&
                           now - m_LastDash >= m_Skill.secondsBetweenTaps;
    // The first run's lessons: go to the marked spot while there is nothing to fight.
    if (!target && dashReady && Tutorial::IsActive() && scene->Find("TapHere")) {
        if (engine::GameObject* spot = scene->Find("MovementCheckBox")) {
            Tap(feed, ToScreen(spot->Position().xy()));
            return;
        }
    }
    if (target && dashReady &&
        (dangerDist > kDangerRadius * 0.5f || targetDist < player->m_DashRange)) {
        Tap(feed, ToScreen(AimAt(me, *target)));
        ++m_Dashes;
        return;
    }
    if (m_Down && !dodging && bosses.standAt) {
        const engine::Vector2 goal = ToScreen(*bosses.standAt);
        if (goal != m_Finger) {
            feed.FingerMove(0, goal.x, goal.y);
            m_Finger = goal;
        }
        return;
    }
    if (m_Down && dodging) {
        // Walk away from the bullet, keeping to the arena.
        engine::Vector2 away = (me - danger).Normalized();
        if (away.SqrMagnitude() == 0.0f) {
            away = engine::Vector2::Right();
        }
        const engine::Vector2 goal = ToScreen(me + away * 2.5f);
        if (goal != m_Finger) {
            feed.FingerMove(0, goal.x, goal.y);
            m_Finger = goal;
        }
    }
}

std::string Bot::Summary() const {
    const BotFirstRun& r = m_FirstRun;
    const double seconds = r.ended || m_PlayStarted < 0.0
                               ? r.seconds
                               : engine::Time::GameTimeAsDouble() - m_PlayStarted;
    char first[160];
    std::snprintf(first, sizeof first,
                  "; %s: first life wave %d, first run %.1f s %s, enemies avg %.2f peak %d, run "
                  "Data %lld",
                  BotLevelName(m_Skill.level), static_cast<int>(r.firstLifeWave), seconds,
                  !r.ended ? "open" : (r.won ? "won" : "lost"),
                  r.enemyFrames > 0.0 ? r.enemySum / r.enemyFrames : 0.0, r.enemyPeak,
                  static_cast<long long>(r.data));
    return "frames " + std::to_string(engine::Time::FrameCount()) + ", deaths " +
           std::to_string(m_Runs) + ", best wave " + std::to_string(static_cast<int>(m_BestWave)) +
           ", dashes " + std::to_string(m_Dashes) + ", Data " +
           std::to_string(GameController::DataCurrency.Value()) + first;
}

}  // namespace dashfall
