/*
 * Shows a checkpoint's price and start wave, and on confirm charges the player and starts the run.
 * Both figures are read from the store at each use, so the ButtonInfo keys must be filled before
 * the player confirms.
 */
#include "run/CheckpointConfirmationPopUp.h"

#include "menu/MainMenu.h"
#include "platform/animation/Animator.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "run/SaveKeys.h"

#include <string>

namespace dashfall {

void CheckpointConfirmationPopUp::Update() {
    if (m_Price_Text) {
        m_Price_Text->text = std::to_string(SaveKeys::ButtonInfoPrice.Get());
    }
    if (m_Wave_Text) {
        m_Wave_Text->text = std::to_string(SaveKeys::ButtonInfoStartWave.Get());
    }
}

void CheckpointConfirmationPopUp::StartGameFromWaveX() {
    MainMenu* menu = MainMenu::instance;
    // A second press while the screen covers itself would charge the checkpoint again.
    if (menu && menu->IsStartingGame()) {
        return;
    }
    const std::int32_t price = SaveKeys::ButtonInfoPrice.Get();
    // A balance equal to the price is enough: with 50 held and a price of 50 the check passes and
    // 0 remains.
    if (GameController::DataCurrency < price) {
        if (m_Animator) {
            m_Animator->SetTrigger("Error");
        }
        return;
    }
    GameController::DataCurrency -= price;
    SaveKeys::DataCurrency.Set(GameController::DataCurrency);
    if (menu) {
        menu->StartGame();
    }
    const std::string number = std::to_string(CheckpointNumber);
    // Reached only after payment, so a refused press reports nothing.
    engine::Services::Events().ResourceEvent(engine::ResourceFlow::Sink, "data",
                                             static_cast<float>(price), "Checkpoint",
                                             "Checkpoint" + number);
    engine::Services::Events().DesignEvent("level_start_from:checkpoint" + number);
}

}  // namespace dashfall
