/*
 * Counts the levels the balance could pay for in a row by taking their prices off a local copy, so
 * nothing is spent.
 */
#include "menu/UpgradesPossibleCounter.h"

#include "menu/UpgradeScriptable.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "run/SaveKeys.h"

#include <cstdint>
#include <string>

namespace dashfall {

void UpgradesPossibleCounter::Update() {
    if (!m_UpgradeSettings) {
        return;
    }
    const std::int32_t level = IntKey(m_UpgradeKey, 0).Get();
    std::int32_t count = 0;
    std::int64_t balance = GameController::DataCurrency;
    // A null price ends the count. With a balance of 250 and next prices of 100, 120 and 150, 30
    // is left and the count is 2.
    while (const std::int32_t* price = m_UpgradeSettings->PriceAt(level + count)) {
        if (balance < *price) {
            break;
        }
        balance -= *price;
        ++count;
    }
    if (m_CounterObject) {
        m_CounterObject->SetActive(count > 0);
    }
    if (count > 0 && m_Count) {
        m_Count->text = std::to_string(count);
    }
}

}  // namespace dashfall
