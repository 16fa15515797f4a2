#include "run/GameOver.h"

#include "screens/BonusVIPController.h"

namespace dashfall {

void GameOver::TryToShowBonusVIP() {
    if (m_Controller) {
        m_Controller->TryToShow();
    }
}

// Start runs once the screen is first live after its build, which is its first opening.
void GameOver::Start() {
    m_Started = true;
    TryToShowBonusVIP();
}

void GameOver::OnEnable() {
    if (m_Started) {
        TryToShowBonusVIP();
    }
}

}  // namespace dashfall
