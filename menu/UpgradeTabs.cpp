/*
 * Shows one tab of the upgrade screen by hiding all ten objects and then activating one marker and
 * its page. The tab handlers go through Open, which adds the panel sound, while Start calls
 * Activate directly.
 */
#include "menu/UpgradeTabs.h"

#include "menu/MainMenu.h"
#include "platform/scene/GameObject.h"

namespace dashfall {

void UpgradeTabs::Start() {
    Activate(m_TabLineLife, m_TabContentLife);
}

void UpgradeTabs::Activate(engine::GameObject* tabLine, engine::GameObject* tabContent) {
    // A new tab's marker and page must join this list, or they would stay visible beside the next
    // tab opened.
    for (engine::GameObject* o :
         {m_TabLineDamage, m_TabLineCharge, m_TabLineExplosion, m_TabLineLife, m_TabLineSpark,
          m_TabContentDamage, m_TabContentCharge, m_TabContentExplosion, m_TabContentLife,
          m_TabContentSpark}) {
        if (o) {
            o->SetActive(false);
        }
    }
    // Must follow the loop above, which has just hidden this pair too.
    for (engine::GameObject* o : {tabLine, tabContent}) {
        if (o) {
            o->SetActive(true);
        }
    }
}

void UpgradeTabs::Open(engine::GameObject* tabLine, engine::GameObject* tabContent) {
    Activate(tabLine, tabContent);
    if (MainMenu::instance) {
        MainMenu::instance->PlaySound(SoundClip::OPEN_PANEL);
    }
}

void UpgradeTabs::DamageTab() {
    Open(m_TabLineDamage, m_TabContentDamage);
}
void UpgradeTabs::ChargeTab() {
    Open(m_TabLineCharge, m_TabContentCharge);
}
void UpgradeTabs::ExplosionTab() {
    Open(m_TabLineExplosion, m_TabContentExplosion);
}
void UpgradeTabs::LifeTab() {
    Open(m_TabLineLife, m_TabContentLife);
}
void UpgradeTabs::SparkTab() {
    Open(m_TabLineSpark, m_TabContentSpark);
}

}  // namespace dashfall
