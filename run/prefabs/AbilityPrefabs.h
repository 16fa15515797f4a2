#pragma once

#include "platform/scene/Prefab.h"
#include "run/AbilitiesData.h"

#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace dashfall {

class Player;
class PlayerBlade;
class PlayerTrail;
class PrefabLibrary;
class ReviveBlast;

/// The spark under tag "Spark": the Spark and its ThunderBolt on the root, whose trigger
/// circle is the bolt's reach (shown by a faint disc as wide), and the visible bolt as a
/// child particle system.
engine::Prefab MakeSparkPrefab(const AbilitiesData::SparkTemplate& spark,
                               const AbilitiesData::ThunderBoltTemplate& bolt);

/// The cyber explosion under tag "CyberExplosion": trigger circle, player-side Damage
/// (its value is written by the player at every spawn), sound and the charge and blast
/// effects, the blast drawn as wide as the circle.
engine::Prefab MakeCyberExplosionPrefab(const AbilitiesData::CyberExplosionTemplate& data);

/// A hit slash under tag ("Slash" or "SlashBlue"): the picture the Slash tints, shown for
/// its lifetime and then switched off.
engine::Prefab MakeSlashPrefab(const std::string& tag, const AbilitiesData::SlashTemplate& data);

/// Adds the templates of "Spark", "CyberExplosion", "Slash" and "SlashBlue", replacing any
/// template of the same tag already there.
void AddAbilityPrefabs(PrefabLibrary& library, const AbilitiesData& data);

/// What AddPlayerAbilities put on the player's machine.
struct PlayerAbilityParts {
    PlayerBlade* blade = nullptr;
    ReviveBlast* reviveBlast = nullptr;
    PlayerTrail* comboTrail = nullptr;
    PlayerTrail* plainTrail = nullptr;
    /// Root object of the overheat effect; inactive until the charge is ready.
    engine::GameObject* overheatSpark = nullptr;
};

/// The machine's companions, for the player's builder: turns the blades (m_Blades), makes
/// m_ReviveBlast the revive's slow motion (the blast object must be inactive, and nothing
/// else should switch it off), adds the combo and plain trails as root objects that follow
/// the player, and adds the overheat effect, which becomes the player's
/// m_ChargeReadyParticle so the player shows it while the charge is ready.
PlayerAbilityParts AddPlayerAbilities(engine::Scene& scene, Player& player,
                                      const AbilitiesData& data);

}  // namespace dashfall
