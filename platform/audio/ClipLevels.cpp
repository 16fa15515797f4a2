/*
 * Maps a clip name to a role, and a role to a fixed peak level. RoleOf tries exact names first,
 * then words inside the name, and falls back to Light. The first match wins, so the order of the
 * tests decides names that hold several words.
 */
#include "platform/audio/ClipLevels.h"

#include "platform/audio/ClipNames.h"

#include <array>
#include <utility>

namespace engine {
namespace {

using R = ClipRole;

// Every clip of the game's list whose role its name alone would not give.
constexpr std::array<std::pair<std::string_view, ClipRole>, 35> kRoles = {{
    {ClipNames::kDash, R::Light},
    {ClipNames::kChargeReady, R::Light},
    {ClipNames::kPlayerHit, R::Hit},
    {ClipNames::kShieldBreak, R::Hit},
    {ClipNames::kPlayerDeath, R::Loud},
    {ClipNames::kReviveBlast, R::Loud},
    {ClipNames::kEnemyHit, R::Hit},
    {ClipNames::kEnemyExplosion, R::Hit},
    {ClipNames::kBossDeath, R::Loud},
    {ClipNames::kBossSmallExplosions, R::Loud},
    {ClipNames::kBossGreatExplosion, R::Loud},
    {ClipNames::kDataPickup, R::Light},
    {ClipNames::kSparkStrike, R::Light},
    {ClipNames::kCyberCharge, R::Light},
    {ClipNames::kCyberExplosion, R::Loud},
    {ClipNames::kBulletShot, R::Light},
    {ClipNames::kBannerShot, R::Light},
    {ClipNames::kOracleShot, R::Light},
    {ClipNames::kLaser, R::Light},
    {ClipNames::kMissileLaunch, R::Light},
    {ClipNames::kFireBreath, R::Light},
    {ClipNames::kBarrierBlock, R::Hit},
    {ClipNames::kBarrierBreak, R::Loud},
    {ClipNames::kWarningSiren, R::Loud},
    {ClipNames::kReady, R::Hit},
    {ClipNames::kGo, R::Hit},
    {ClipNames::kShieldFanfare, R::Hit},
    {ClipNames::kVictoryFanfare, R::Loud},
    {ClipNames::kGameOver, R::Loud},
    {ClipNames::kUpgradeNoise, R::Light},
    {ClipNames::kFillUpgradeBar, R::Interface},
    {ClipNames::kUpgradeFanfare, R::Hit},
    {ClipNames::kMaxLevelFanfare, R::Hit},
    {ClipNames::kErrorNoise, R::Interface},
    {ClipNames::kRevivalFanfare, R::Music},
}};

// Matches anywhere in the name, even inside a longer word, and is case-sensitive.
bool Has(std::string_view name, std::string_view word) {
    return name.find(word) != std::string_view::npos;
}

}  // namespace

// The table goes first so it can overrule the words: "revival_fanfare" is Music there, though
// "fanfare" alone would make it Loud.
ClipRole ClipLevels::RoleOf(std::string_view clipName) {
    for (const auto& [name, role] : kRoles) {
        if (name == clipName) {
            return role;
        }
    }
    // Must precede the Loud test: "boss_intro" and "boss_theme_loop" also contain "boss" and would
    // otherwise be Loud.
    if (Has(clipName, "theme") || Has(clipName, "music") || Has(clipName, "intro")) {
        return R::Music;
    }
    if (Has(clipName, "click") || Has(clipName, "open") || Has(clipName, "close") ||
        Has(clipName, "unlock")) {
        return R::Interface;
    }
    // Tested before "hit", so a name with both "boss" and "hit" is Loud. "oracle_death" is placed
    // here by its "death".
    if (Has(clipName, "explosion") || Has(clipName, "death") || Has(clipName, "siren") ||
        Has(clipName, "boss") || Has(clipName, "fanfare")) {
        return R::Loud;
    }
    // "oracle_hit" and "rank_up_3" are not in the table and get their role here.
    if (Has(clipName, "hit") || Has(clipName, "rank_up")) {
        return R::Hit;
    }
    return R::Light;
}

float ClipLevels::PeakOf(ClipRole role) {
    switch (role) {
        case R::Interface:
            return 0.3f;
        case R::Light:
            return 0.42f;
        case R::Hit:
            return 0.55f;
        case R::Loud:
            return 0.72f;
        // Leaves the switch for the final return, which also gives a value outside the enumerators
        // a defined level.
        case R::Music:
            break;
    }
    // The music sits under every cue; the loud ones duck it further.
    return 0.45f;
}

// Goes through RoleOf, so a name and its role cannot disagree: "button_click" is Interface and
// gives 0.3.
float ClipLevels::PeakOf(std::string_view clipName) {
    return PeakOf(RoleOf(clipName));
}

}  // namespace engine
