#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <string>

namespace engine {
class Image;
}

namespace dashfall {

class EnemyBase;

/// One boss's life as two stacked bars: the front bar jumps to the new value at once,
/// the feedback bar behind it holds still for a moment and then slides down to meet it,
/// so every hit leaves a short trail.
class BossLifeBar : public engine::Component {
public:
    /// The boss whose life is shown; the pooled copy that fights binds itself.
    EnemyBase* m_Boss = nullptr;
    /// Front bar: the boss's Life over its InitialLife.
    engine::Image* m_ActiveBar = nullptr;
    /// Trails the front bar.
    engine::Image* m_FeedbackBar = nullptr;
    engine::RoutineHandle updateLifeCoroutine;
    /// Pool tag of the boss this bar belongs to (scene).
    std::string m_BossTag;

    /// Seconds the feedback bar holds before it slides.
    static constexpr float kHoldSeconds = 0.3f;
    /// Share of the gap the feedback bar covers per second.
    static constexpr float kSlideRate = 5.0f;

    void Start() override;
    /// A boss was hit: the front bar takes its life now, the feedback bar follows.
    void UpdateLifeBar();

    /// The pooled copy that starts to fight shows itself on its bar; it hides the bar
    /// when it leaves.
    void Bind(EnemyBase& boss);
    void Unbind(const EnemyBase& boss);
    /// The bar of that boss tag in the boss's scene, or null.
    static BossLifeBar* ForBoss(const EnemyBase& boss, const std::string& tag);

    float ActiveFill() const;
    float FeedbackFill() const;

private:
    engine::Routine UpdateLife();
    void SetActiveFill();
};

}  // namespace dashfall
