#pragma once

namespace engine {
class Animator;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

namespace dashfall {

/// The HUD's combo-rank display, as the wave spawner drives it.
struct RankDisplay {
    /// "RankBar": progress towards the next rank (horizontal fill).
    engine::Image* bar = nullptr;
    /// "RankName": the current rank's name.
    engine::Text* name = nullptr;
    /// "RankEmblem": float "Rank" (0 plain, 1 hot), trigger "ChangeRank" (a flash).
    engine::Animator* emblem = nullptr;
    /// "RankText": the rank-up message with its `SuccessMessage`; shown at each rank up,
    /// it fades and puts itself away. Its animator's float "ComboRank" tints it by rank.
    engine::GameObject* message = nullptr;
    engine::Animator* messageAnimator = nullptr;
};

/// Builds the rank display into the HUD: emblem, rank name and bar at the top right
/// under the combo, the rank-up message across the top.
RankDisplay BuildRankDisplay(engine::Scene& scene, engine::GameObject& hud);

}  // namespace dashfall
