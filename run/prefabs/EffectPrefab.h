#pragma once

#include "platform/scene/Prefab.h"
#include "run/GameData.h"

namespace dashfall {

/// The template of a pooled effect (explosion, slash, hit spark...): a sprite whose
/// animation plays once from every activation and turns the object off at its end, which
/// returns it to the pool. An effect with a damage radius hurts the enemies it touches.
engine::Prefab MakeEffectPrefab(const GameData::Effect& effect);

/// Sorting order of pooled effects: above enemies and the player.
inline constexpr int kEffectSortingOrder = 20;

}  // namespace dashfall
