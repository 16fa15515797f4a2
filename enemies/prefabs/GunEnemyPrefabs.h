#pragma once

#include "enemies/prefabs/EnemySorting.h"

#include "enemies/GunEnemiesData.h"
#include "platform/scene/Prefab.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace dashfall {

class BulletBase;
class PrefabLibrary;

inline constexpr int kEnemyBulletSortingOrder = 18;

/// Puts the bullet component on a bullet template's root; a bullet kind with its own
/// contact rule passes its subclass here.
using BulletComponentFactory = std::function<BulletBase&(engine::GameObject& root)>;

/// A straight-flying bullet's template under tag: its look, trigger, firing sound and
/// bullet component with the record's values. Without a factory it carries a BulletBase.
engine::Prefab MakeBulletPrefab(const std::string& tag, const GunEnemiesData::BulletTemplate& data,
                                std::string_view shotClip, BulletComponentFactory factory = {});

/// Adds the templates of "Banner", "FlyingSaucer", "Hunter", "MegaSonic", "Bullet",
/// "BannerBullet", "OracleBullet", "HomingMissile" and "OracleExplosion" (the explosive
/// orb). "OracleBullet" carries a plain BulletBase until the Oracle's own bullet replaces
/// it (Add again with MakeBulletPrefab and its factory).
void AddGunEnemyPrefabs(PrefabLibrary& library, const GunEnemiesData& data);

}  // namespace dashfall
