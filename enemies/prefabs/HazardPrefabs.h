#pragma once

#include "enemies/prefabs/EnemySorting.h"

#include "enemies/HazardsData.h"

namespace engine {
class Animator;
class GameObject;
class Scene;
}  // namespace engine

namespace dashfall {

class Barrier;
class PrefabLibrary;
class PropsSpawn;
class Warning;

/// Adds the pool templates "BombBat", "HyperFire", "Zealot" and "aerolito". Each keeps its
/// own copy of the tuning; every pooled copy of a kind shares it.
void AddHazardPrefabs(PrefabLibrary& library, const HazardsData& data);

/// Builds the boss-warning sign, lets it publish Warning::instance and hides it until a
/// boss wave shows it. Call it outside the scene's Build (after it): inside one the
/// sign's hooks are held back, so it stays up and the caller must hide it after the Build.
Warning& BuildWarningSign(engine::Scene& scene, const HazardsData::WarningData& data);

/// Builds the rock spawner; it starts dropping rocks on its first frame.
PropsSpawn& BuildPropsSpawn(engine::Scene& scene, const HazardsData::PropsSpawnData& data);

/// Builds a barrier (tagged "Barrier") under parent that follows master, for the Twin
/// Eagle's template. Add it after the boss's own component so the boss's set-up writes
/// InitialLife before the barrier's first frame reads it.
Barrier& AddBarrier(engine::GameObject& parent, engine::GameObject* master,
                    const HazardsData::BarrierData& data);

/// The animator of an enemy or boss part: a resting loop and the short flash of "GetHit".
engine::Animator& AddHitAnimator(engine::GameObject& object);

/// Sorting orders: rocks behind everything, enemies below the player, the sign on top.
inline constexpr int kRockSortingOrder = 2;
inline constexpr int kWarningSortingOrder = 30;

}  // namespace dashfall
