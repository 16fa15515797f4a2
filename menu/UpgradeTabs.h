#pragma once

#include "platform/scene/Component.h"

namespace engine {
class GameObject;
}

namespace dashfall {

/// The five tabs of the upgrade screen: one marker and one page each, one pair shown.
class UpgradeTabs : public engine::Component {
public:
    engine::GameObject* m_TabLineDamage = nullptr;
    engine::GameObject* m_TabLineCharge = nullptr;
    engine::GameObject* m_TabLineExplosion = nullptr;
    engine::GameObject* m_TabLineLife = nullptr;
    engine::GameObject* m_TabLineSpark = nullptr;
    engine::GameObject* m_TabContentDamage = nullptr;
    engine::GameObject* m_TabContentCharge = nullptr;
    engine::GameObject* m_TabContentExplosion = nullptr;
    engine::GameObject* m_TabContentLife = nullptr;
    engine::GameObject* m_TabContentSpark = nullptr;

    /// Opens on the Life tab, without a sound.
    void Start() override;

    void DamageTab();
    void ChargeTab();
    void ExplosionTab();
    void LifeTab();
    void SparkTab();

private:
    /// Hides every marker and page, then shows the pair.
    void Activate(engine::GameObject* tabLine, engine::GameObject* tabContent);
    void Open(engine::GameObject* tabLine, engine::GameObject* tabContent);
};

}  // namespace dashfall
