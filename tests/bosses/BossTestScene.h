/*
 * Gives boss tests a fresh arena in two stages. SetUp fills the boss and hazard data with fixed
 * values, and SpawnBoss then builds the arena from them, so a test that wants other values must
 * change them between the two. The spawn counters, slow-motion state and time scale are static and
 * outlive a scene, so they are reset around each test.
 */
#pragma once

// A small arena for the bosses: the camera, the player's machine, a slow-motion object and
// the run pool stocked with the game's own templates (the bosses from round test values,
// their bullets and effects), plus the HUD's boss life bars.

#include "../enemies/GunTestScene.h"
#include "bosses/BossLifeBar.h"
#include "bosses/BossesData.h"
#include "bosses/prefabs/BossPrefabs.h"
#include "enemies/HazardsData.h"
#include "enemies/prefabs/HazardPrefabs.h"
#include "platform/ui/Image.h"
#include "run/SlowMotionDeath.h"
#include "run/SpawnController.h"

namespace dashfall::testing {

// Expected numbers in the tests are worked out from these values, so changing one here means
// reworking them there.
inline BossesData RoundBossData() {
    BossesData d;
    auto& k = d.kracko;
    k.asset.life = 40.0f;
    // Kracko's payment test derives its sums from this: 200 normally, 300 under the double reward.
    k.asset.value = 100;
    k.asset.damage = 1.0f;
    k.asset.moveSpeed = 2.0f;
    k.asset.hunterSpawnRate = 100.0f;
    k.asset.moveCoolDown_1 = 1.0f;
    // Degrees per second for each shooting tentacle: at 60 frames a second one of them turns the
    // body 0.5 degrees a frame.
    k.asset.rotationSpeed = 30.0f;
    k.asset.delayToShoot = 0.5f;
    k.asset.moveCoolDown_2 = 2.0f;
    k.asset.fireLoops = 3;
    k.asset.fireRate = 0.2f;
    k.asset.thrustLoops = 2;
    k.asset.thrustMoveSpeed = 4.0f;
    // Four tentacles of 30 and a body of 40 give Kracko a total of 160.
    k.tentacle.life = 30.0f;
    k.tentacle.value = 10;
    k.tentacle.damage = 1.0f;
    k.tentacle.fireLoop = 600;
    k.tentacle.fireRate = 0.1f;

    auto& o = d.oracle.asset;
    o.life = 100.0f;
    o.value = 50;
    o.damage = 1.0f;
    o.moveSpeed = 2.0f;
    o.coolDownToRandomAttack = 1.0f;
    o.firstForm_MegaSonicSpawnRate = 100.0f;
    o.secondForm_BannerSpawnRate = 100.0f;
    o.rainLoops = 3;
    o.rainFireRate = 0.1f;
    o.rainSpeed = 5.0f;
    o.missileFireRate = 0.1f;
    o.missileLoops = 2.5f;
    o.laserBeamRotationSpeed = 90.0f;
    o.laserBeamAttackDuration = 1.0f;
    o.antecipationTime = 0.5f;
    o.explosiveOrbLoops = 2;
    o.explosiveOrbRate = 0.1f;

    auto& e = d.twinEagle.asset;
    e.life = 100.0f;
    e.value = 40;
    e.damage = 1.0f;
    e.droneSpawnRate = 100.0f;
    e.moveSpeed = 3.0f;
    e.idleTime = 0.5f;
    e.coolDownBetweenMoves = 0.2f;
    e.angularVelocity = 2.0f;
    e.barrierLife = 2.0f;
    e.timeToReturnBarrier = 2.0f;
    e.fireRate = 0.2f;
    e.droneSpawnCoolDown = 50.0f;
    e.homingMissileLifeTime = 3.0f;
    return d;
}

class BossTestScene : public GunTestScene {
protected:
    void SetUp() override {
        GunTestScene::SetUp();
        SlowMotionDeath::ResetStatics();
        SpawnController::ResetStatics();
        bosses = RoundBossData();
        hazards.drone.life = 2.0f;
        hazards.drone.value = 6;
        hazards.drone.damage = 1.0f;
        hazards.drone.aimAccuracy = 3.0f;
        hazards.drone.fireRate = 0.5f;
        data.bullet.lifeTime = 30.0f;
    }
    // The base tears the scene down first, so nothing in it can touch the statics after they are
    // reset. The time scale goes back to 1 because a test may end inside a boss's death, which
    // runs at 0.2.
    void TearDown() override {
        GunTestScene::TearDown();
        SlowMotionDeath::ResetStatics();
        SpawnController::ResetStatics();
        engine::Time::SetTimeScale(1.0f);
    }

    /// Builds the arena with the boss of tag and the stock its fight needs, and the life
    /// bar of that boss; returns the pooled boss root, activated at `at`.
    engine::GameObject& SpawnBoss(const std::string& tag, engine::Vector3 at = {}) {
        // The boss is stocked once, the rest in numbers meant to cover a fight. The bar is added
        // through the build callback, so it is part of the arena before the boss is taken from the
        // pool.
        BuildArena({{tag, 1},
                    {"Bullet", 200},
                    {"ShotParticle", 200},
                    {"Slash", 40},
                    {"HitParticle", 40},
                    {"Explosion", 20},
                    {"BossDeath", 2},
                    {"OracleBullet", 20},
                    {"HomingMissile", 20},
                    {"OracleExplosion", 10}},
                   engine::Vector3{0.0f, -6.0f, 0.0f}, {}, [this, tag] { AddBar(tag); });
        engine::GameObject& root = Take(tag, at);
        // The boss is taken straight from the pool, not through SpawnController, so it is counted
        // here by hand. Its death takes one off; without this line a finished fight would end at
        // -1 instead of 0.
        ++SpawnController::EnemiesOnScreen;
        return root;
    }

    // Hands over the members as they stand when the arena is built; later edits to them are not
    // something a test should count on.
    void AddMorePrefabs(PrefabLibrary& lib) override {
        AddBossPrefabs(lib, bosses, hazards, &data);
    }

    void AddBar(const std::string& tag) {
        engine::GameObject& slow = scene().CreateObject("SlowMotion");
        slow.AddComponent<SlowMotionDeath>();
        engine::GameObject& group = scene().CreateObject(tag + "LifeBar");
        bar = &group.AddComponent<BossLifeBar>();
        // The bar is given its boss's tag and no m_Boss pointer, since the pooled boss is only
        // taken after the arena is built.
        bar->m_BossTag = tag;
        bar->m_ActiveBar = &scene().CreateObject("Fill", &group).AddComponent<engine::Image>();
        bar->m_FeedbackBar =
            &scene().CreateObject("Feedback", &group).AddComponent<engine::Image>();
        // The bar starts hidden, as in the run scene, and this comes last so that both images are
        // already in place.
        group.SetActive(false);
    }

    BossesData bosses;
    HazardsData hazards;
    // Belongs to the scene; null until SpawnBoss, and replaced by each new one.
    BossLifeBar* bar = nullptr;
};

}  // namespace dashfall::testing
