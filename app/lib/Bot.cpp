#include "app/lib/Bot.h"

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
// A person needs a moment between two taps; the bot takes as long.
constexpr double kSecondsBetweenDashes = 0.45;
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

void Bot::Lift(InputFeed& feed) {
    if (m_Down) {
        feed.FingerUp(0, m_Finger.x, m_Finger.y);
        m_Down = false;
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

    if (AnswerScreens(feed)) {
        return;
    }
    Play(feed);
}

bool Bot::AnswerScreens(InputFeed& feed) {
    // A keen player: watches a video for a continue, pays Data while the balance lasts,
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
        if (PressIfShown(feed, "PlayAgainButton")) {
            m_Doubled = false;
            m_FinalSeen = -1.0;
            return true;
        }
        return true;  // reading the final screen
    }
    return PressIfShown(feed, "PlayButton");
}

void Bot::Play(InputFeed& feed) {
    Player* player = Player::instance;
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    if (!player || !player->CanMove() || Player::IsDead) {
        Lift(feed);
        return;
    }
    const engine::Vector2 me = player->gameObject().Position().xy();

    // The nearest enemy and the nearest bullet that can hurt.
    const EnemyBase* target = nullptr;
    float targetDist = std::numeric_limits<float>::max();
    engine::Vector2 danger;
    float dangerDist = std::numeric_limits<float>::max();
    for (const auto& o : scene->Objects()) {
        if (!o->ActiveInHierarchy()) {
            continue;
        }
        const engine::Vector2 p = o->Position().xy();
        const float d = engine::Distance(p, me);
        if (const auto* e = o->GetComponent<EnemyBase>(); e && e->IsActiveAndEnabled()) {
            if (d < targetDist) {
                targetDist = d;
                target = e;
            }
        } else if (o->GetComponent<BulletBase>() && d < dangerDist) {
            dangerDist = d;
            danger = p;
        }
    }

    const bool dashReady = player->m_DashCDCounter >= player->m_DashCoolDown &&
                           engine::Time::RealTimeAsDouble() - m_LastDash >= kSecondsBetweenDashes;
    // The first run's lessons: go to the marked spot while there is nothing to fight.
    if (!target && dashReady && Tutorial::IsActive() && scene->Find("TapHere")) {
        if (engine::GameObject* spot = scene->Find("MovementCheckBox")) {
            const engine::Vector2 tap = ToScreen(spot->Position().xy());
            Lift(feed);
            feed.FingerDown(0, tap.x, tap.y);
            m_Down = true;
            m_Finger = tap;
            m_LastDash = engine::Time::RealTimeAsDouble();
            return;
        }
    }
    if (target && dashReady &&
        (dangerDist > kDangerRadius * 0.5f || targetDist < player->m_DashRange)) {
        // Aim a little past the enemy so the dash passes through it.
        const engine::Vector2 at = target->gameObject().Position().xy();
        const engine::Vector2 dir = (at - me).Normalized();
        const engine::Vector2 tap = ToScreen(at + dir * 0.6f);
        Lift(feed);
        feed.FingerDown(0, tap.x, tap.y);
        m_Down = true;
        m_Finger = tap;
        ++m_Dashes;
        m_LastDash = engine::Time::RealTimeAsDouble();
        return;
    }
    if (m_Down && dangerDist < kDangerRadius) {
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
    return "frames " + std::to_string(engine::Time::FrameCount()) + ", deaths " +
           std::to_string(m_Runs) + ", best wave " + std::to_string(static_cast<int>(m_BestWave)) +
           ", dashes " + std::to_string(m_Dashes) + ", Data " +
           std::to_string(GameController::DataCurrency.Value());
}

}  // namespace dashfall
