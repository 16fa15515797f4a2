/*
 * Draws a boss's life on two stacked fills. Bind attaches a boss and shows the bar, each hit then
 * sets the front fill and restarts one coroutine that lets the rear fill catch up, and Unbind
 * hides the bar again. The front fill is the target the coroutine reads, so both bars meet at the
 * same value.
 */
#include "bosses/BossLifeBar.h"

#include "enemies/EnemyBase.h"
#include "platform/math/Mathf.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

namespace dashfall {

void BossLifeBar::Start() {
    SetActiveFill();
}

void BossLifeBar::SetActiveFill() {
    if (!m_ActiveBar || !m_Boss) {
        return;
    }
    // Before the boss's own set-up there is no full life to divide by yet.
    const float full = m_Boss->InitialLife();
    m_ActiveBar->fillAmount = full != 0.0f ? m_Boss->Life() / full : 1.0f;
}

void BossLifeBar::UpdateLifeBar() {
    // Only one slide may run, or two would move the feedback bar at once; a hit during a slide
    // therefore starts the hold again.
    if (updateLifeCoroutine.Valid()) {
        StopCoroutine(updateLifeCoroutine);
    }
    if (gameObject().ActiveInHierarchy()) {
        updateLifeCoroutine = StartCoroutine(UpdateLife());
    } else {
        SetActiveFill();
    }
}

engine::Routine BossLifeBar::UpdateLife() {
    SetActiveFill();
    co_await engine::WaitForSeconds(kHoldSeconds);
    while (m_FeedbackBar && m_ActiveBar && m_FeedbackBar->fillAmount != m_ActiveBar->fillAmount) {
        const float from = m_FeedbackBar->fillAmount;
        const float to = m_ActiveBar->fillAmount;
        // Covers a share of the remaining gap: at 0.02 s a frame the share is 0.1, so 1.0 moving
        // to 0.5 goes to 0.95, then 0.905. The clamp keeps a frame longer than 0.2 s from
        // overshooting.
        float next = from + (to - from) * engine::Clamp01(engine::Time::DeltaTime() * kSlideRate);
        // The slide approaches for ever; the last float step lands on the front bar.
        if (next == from) {
            next = to;
        }
        m_FeedbackBar->fillAmount = next;
        co_await engine::NextFrame();
    }
}

void BossLifeBar::Bind(EnemyBase& boss) {
    m_Boss = &boss;
    if (m_ActiveBar) {
        m_ActiveBar->fillAmount = 1.0f;
    }
    if (m_FeedbackBar) {
        m_FeedbackBar->fillAmount = 1.0f;
    }
    gameObject().SetActive(true);
    SetActiveFill();
}

void BossLifeBar::Unbind(const EnemyBase& boss) {
    // A copy that leaves after another has bound itself must not hide the new one's bar.
    if (m_Boss == &boss) {
        gameObject().SetActive(false);
    }
}

BossLifeBar* BossLifeBar::ForBoss(const EnemyBase& boss, const std::string& tag) {
    // The bars sit in the interface, hidden while no boss fights: look among inactive ones.
    for (const auto& o : boss.scene().Objects()) {
        if (o->IsDestroyed()) {
            continue;
        }
        if (auto* bar = o->GetComponent<BossLifeBar>(); bar && bar->m_BossTag == tag) {
            return bar;
        }
    }
    return nullptr;
}

float BossLifeBar::ActiveFill() const {
    return m_ActiveBar ? m_ActiveBar->fillAmount : 0.0f;
}

float BossLifeBar::FeedbackFill() const {
    return m_FeedbackBar ? m_FeedbackBar->fillAmount : 0.0f;
}

}  // namespace dashfall
