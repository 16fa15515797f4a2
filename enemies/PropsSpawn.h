#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace dashfall {

/// Drops a drifting rock ("aerolito" from the pool) at a random place of the arena every
/// few seconds, for as long as its object is active.
class PropsSpawn : public engine::Component {
public:
    /// Seconds between rocks, drawn from [m_MinSpawnRange, m_MaxSpawnRange].
    float m_MinSpawnRange = 0.0f;
    float m_MaxSpawnRange = 0.0f;

    void Start() override;

private:
    engine::Routine SpawnRocks();
    /// One rock at a random screen point; skipped when the pool has none.
    void SpawnRock();
};

}  // namespace dashfall
