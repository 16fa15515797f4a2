#include "run/GameOver.h"

#include "screens/BonusVIPController.h"

namespace dashfall {

void GameOver::TryToShowBonusVIP() {
    if (m_Controller) {
        m_Controller->TryToShow();
    }
}

}  // namespace dashfall
