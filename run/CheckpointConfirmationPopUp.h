#pragma once

#include "platform/scene/Component.h"

#include <cstdint>

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace dashfall {

/// The confirmation of a paid checkpoint: shows its price and wave, and on confirm takes
/// the price and starts the run there.
class CheckpointConfirmationPopUp : public engine::Component {
public:
    /// Trigger "Error".
    engine::Animator* m_Animator = nullptr;
    engine::Text* m_Price_Text = nullptr;
    engine::Text* m_Wave_Text = nullptr;
    /// The chosen checkpoint's index, shared by every pop-up.
    static inline std::int32_t CheckpointNumber = 0;

    static std::int32_t GetCheckpointNumber() { return CheckpointNumber; }
    static void SetCheckpointNumber(std::int32_t number) { CheckpointNumber = number; }

    /// Price and wave, read from the store every frame.
    void Update() override;

    /// The confirm control: pays and starts the run once.
    void StartGameFromWaveX();

    static void ResetStatics() { CheckpointNumber = 0; }
};

}  // namespace dashfall
