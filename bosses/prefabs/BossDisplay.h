#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace dashfall {

struct WaveData;

/// The HUD's boss display: a progress strip with one mark per boss wave (BossMark0..,
/// unlocked by the wave spawner) and one life bar per boss (KrackoLifeBar, OracleLifeBar,
/// TwinEagleLifeBar, each with its Fill and Feedback bars), hidden until its boss fights.
void AddBossHud(engine::Scene& scene, engine::GameObject& hud, const WaveData* waves);

/// The final screen's boss marks (FinalBossMark0..) in a row beside its progress caption, in
/// the result group; each follows the HUD mark of the same boss.
void AddFinalBossMarks(engine::Scene& scene, engine::GameObject& result, const WaveData& waves);

}  // namespace dashfall
