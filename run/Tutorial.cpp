#include "run/Tutorial.h"

#include "enemies/GenericObjectPooling.h"
#include "enemies/Zealot.h"
#include "platform/camera/Camera.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIRect.h"
#include "run/CameraShake.h"
#include "run/MovementBoxCheck.h"
#include "run/Player.h"
#include "run/SaveKeys.h"
#include "run/SpawnController.h"
#include "screens/BackgroundAudio.h"
#include "screens/UIController.h"

#include <algorithm>

namespace dashfall {
namespace {

// The pause between the lessons: 2.5 s to read the success, 1 s before the zealot's shot,
// 3 s to watch it land.
constexpr float kSecondsBeforeZealot = 2.5f;
constexpr float kSecondsBeforeShot = 1.0f;
constexpr float kSecondsAfterShot = 3.0f;
// The zealot appears under the machine, at this height, so its one shot goes its way.
constexpr float kZealotY = -2.0f;
// Enough life that the lesson is about dashing into it again and again.
constexpr float kZealotLife = 50.0f;
constexpr float kSecondsOfSuccess = 2.0f;

void Show(engine::GameObject* object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

Player* ThePlayer() {
    return Player::instance;
}

void SetPlayerCanMove(bool on) {
    if (Player* player = ThePlayer()) {
        player->SetCanMove(on);
    }
}

// Where an element stands on screen, as its pivot.
engine::Vector2 PivotOnScreen(const engine::UIRect& rect) {
    const engine::Rect r = rect.ScreenRect();
    return {r.x + r.width * rect.pivot.x, r.y + r.height * rect.pivot.y};
}

// A pooled object is only safe to touch while the pool still owns it: the final screen
// destroys the whole stock, and a lesson waiting on its zealot must not reach past that.
bool StillPooled(const engine::GameObject* object) {
    const GenericObjectPooling* pool = GenericObjectPooling::instance;
    if (!pool || !object) {
        return false;
    }
    const auto& all = pool->m_PooledObjects;
    return std::find(all.begin(), all.end(), object) != all.end() && !object->IsDestroyed();
}

Zealot* ZealotOf(engine::GameObject* root) {
    return StillPooled(root) ? root->GetComponentInChildren<Zealot>(true) : nullptr;
}

}  // namespace

bool Tutorial::IsActive() {
    return SaveKeys::Tutorial.EqualsOne();
}

void Tutorial::OnEnable() {
    Zealot::OnTutorialZealotDeadEvent.Subscribe(this, [this] { StartFinishTutorial(); });
}

void Tutorial::OnDisable() {
    Zealot::OnTutorialZealotDeadEvent.Unsubscribe(this);
    ListenForTapLesson(false);
    ListenForWaypoints(false);
}

void Tutorial::Start() {
    if (!IsActive()) {
        return;
    }
    Show(m_TutorialCanvas, true);
    Show(m_MovementCheckBox, true);
    TutorialStartEvent.Raise();
    Show(m_HUD, false);
    if (m_TapHere) {
        Show(&m_TapHere->gameObject(), true);
    }
    ListenForTapLesson(true);
    engine::Services::Events().DesignEvent("tutorial:start");
}

void Tutorial::FinishTapLesson() {
    ListenForTapLesson(false);
    if (m_TapHere) {
        Show(&m_TapHere->gameObject(), false);
    }
    Show(m_SuccessMessage, true);
    SetPlayerCanMove(false);
    StartCoroutine(CombatLesson());
}

engine::Routine Tutorial::CombatLesson() {
    co_await engine::WaitForSeconds(kSecondsBeforeZealot);
    if (m_Finishing) {
        co_return;
    }
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    engine::GameObject* root = pool ? pool->GetPooledObject("Zealot") : nullptr;
    if (!ZealotOf(root)) {
        // Without its zealot the lesson could never end: the run begins instead, unless
        // the machine is down and the run is ending anyway.
        if (!Player::IsDead) {
            StartFinishTutorial();
        }
        co_return;
    }
    const float x = ThePlayer() ? ThePlayer()->gameObject().Position().x : 0.0f;
    root->SetPosition({x, kZealotY, 0.0f});
    root->SetActive(true);
    co_await engine::WaitForSeconds(kSecondsBeforeShot);

    if (m_Finishing) {
        co_return;
    }
    if (Zealot* zealot = ZealotOf(root)) {
        // On the zealot itself, so the shot is called off if it leaves the arena first.
        zealot->StartCoroutine(zealot->Attack());
        zealot->SetLife(kZealotLife);
    }
    co_await engine::WaitForSeconds(kSecondsAfterShot);

    if (m_Finishing) {
        co_return;
    }
    if (Zealot* zealot = ZealotOf(root); zealot && root->ActiveInHierarchy()) {
        Show(zealot->DestroyText(), true);
    }
    SetPlayerCanMove(true);
    if (m_TapHere) {
        Show(&m_TapHere->gameObject(), true);
    }
    currentWaypoint = 0;
    PointAt(0);
    ListenForWaypoints(true);
}

void Tutorial::NextWaypoint() {
    ++currentWaypoint;
    if (currentWaypoint >= 0 && static_cast<std::size_t>(currentWaypoint) < m_Waypoint.size()) {
        PointAt(static_cast<std::size_t>(currentWaypoint));
        return;
    }
    if (m_TapHere) {
        Show(&m_TapHere->gameObject(), false);
    }
    ListenForWaypoints(false);
}

void Tutorial::PointAt(std::size_t index) {
    const engine::UIRect* waypoint = index < m_Waypoint.size() ? m_Waypoint[index] : nullptr;
    if (!m_TapHere) {
        return;
    }
    if (waypoint) {
        // Pivot onto pivot; the overlay is not scaled, so the shift is the screen offset.
        m_TapHere->anchoredPosition += PivotOnScreen(*waypoint) - PivotOnScreen(*m_TapHere);
    }
    if (m_MovementCheckBox) {
        const engine::Vector2 screen = PivotOnScreen(*m_TapHere);
        engine::Vector3 world = engine::Camera::ScreenToWorld({screen.x, screen.y, 0.0f});
        // The pointer is drawn for the camera at rest; a shake still running must not
        // carry the box off it.
        if (CameraShake::instance) {
            world -= CameraShake::instance->Offset();
        }
        m_MovementCheckBox->SetPosition({world.x, world.y, m_MovementCheckBox->Position().z});
    }
}

void Tutorial::StartFinishTutorial() {
    if (m_Finishing) {
        return;
    }
    m_Finishing = true;
    // The pointer's guidance is over; the check box must not move it about in the run.
    ListenForWaypoints(false);
    StartCoroutine(FinishTutorial());
}

engine::Routine Tutorial::FinishTutorial() {
    co_await engine::NextFrame();
    Show(m_SuccessMessage, true);
    if (m_TapHere) {
        Show(&m_TapHere->gameObject(), false);
    }
    if (BackgroundAudio::instance) {
        BackgroundAudio::instance->StartResumeMainMusic();
    }
    co_await engine::WaitForSeconds(kSecondsOfSuccess);

    Show(m_HUD, true);
    if (UIController::instance) {
        UIController::instance->StartGameAfterTutorial();
    }
    if (SpawnController::instance) {
        SpawnController::instance->StartSpawnWaves();
    }
    SaveKeys::Tutorial.Set(false);
    engine::Services::Events().DesignEvent("tutorial:complete");
}

void Tutorial::ListenForTapLesson(bool on) {
    MovementBoxCheck::MovementEvent.Unsubscribe(TapLessonListener());
    if (on) {
        MovementBoxCheck::MovementEvent.Subscribe(TapLessonListener(),
                                                  [this] { FinishTapLesson(); });
    }
}

void Tutorial::ListenForWaypoints(bool on) {
    MovementBoxCheck::MovementEvent.Unsubscribe(WaypointListener());
    if (on) {
        MovementBoxCheck::MovementEvent.Subscribe(WaypointListener(), [this] { NextWaypoint(); });
    }
}

}  // namespace dashfall
