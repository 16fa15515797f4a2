/*
 * Gathers the game's shared statics and the player's values into two JSON objects, read at the
 * moment of the call. The ordered JSON type keeps the keys in the order of the assignments, so
 * moving a line here changes the layout of the output.
 */
#include "app/lib/GameStatics.h"

#include "platform/scene/GameObject.h"
#include "run/DoubleRewardTimer.h"
#include "run/GameController.h"
#include "run/GamesController.h"
#include "run/Player.h"
#include "run/SpawnController.h"

#include <nlohmann/json.hpp>

namespace dashfall {

nlohmann::ordered_json GameStaticsJson() {
    nlohmann::ordered_json j;
    j["DataCurrency"] = GameController::DataCurrency.Value();
    j["IsDead"] = Player::IsDead;
    j["DoubleRewardActive"] = DoubleRewardTimer::IsActive();
    j["GamesCount"] = GamesController::GamesCount();
    j["GamePlayTime"] = GamesController::GamePlayTime();
    j["CanSpawn"] = SpawnController::CanSpawn;
    j["EnemiesOnScreen"] = SpawnController::EnemiesOnScreen.Value();
    j["EnemiesDefeated"] = SpawnController::EnemiesDefeated.Value();
    j["CurrentWave"] = SpawnController::CurrentWave;
    j["BeatedGame"] = SpawnController::BeatedGame;
    j["StartFromWaveX"] = SpawnController::StartFromWaveX;
    j["CanCountProgress"] = SpawnController::CanCountProgress;
    // The rank belongs to an instance, unlike the statics above, so without a SpawnController it
    // is given as 0.
    j["CurrentRank"] = SpawnController::instance ? SpawnController::instance->CurrentRank() : 0;
    return j;
}

nlohmann::ordered_json PlayerJson() {
    const Player* p = Player::instance;
    if (!p) {
        // Converts to a JSON null, which a reader can tell apart from an object with missing keys.
        return nullptr;
    }
    // Only x and y go into the object; z is left out.
    const engine::Vector3 pos = p->gameObject().Position();
    nlohmann::ordered_json j;
    j["x"] = pos.x;
    j["y"] = pos.y;
    j["Life"] = p->Life();
    j["m_InitialLife"] = p->m_InitialLife;
    j["m_Damage"] = p->m_Damage;
    j["CurrentCombo"] = p->CurrentCombo();
    j["IsOnCombo"] = p->IsOnCombo();
    j["IsChargeReady"] = p->IsChargeReady();
    j["CanMove"] = p->CanMove();
    j["m_CanWalk"] = p->m_CanWalk;
    j["m_DashCDCounter"] = p->m_DashCDCounter;
    j["m_CurrentHitsToSpecialMove"] = p->m_CurrentHitsToSpecialMove;
    return j;
}

}  // namespace dashfall
