/*
 * Builds the ability templates and the player's companion objects from the loaded tuning data,
 * then checks their components, sizes and starting state. The templates are made into scene
 * objects first, since wiring between a parent, its children and its components can be followed
 * there. Expected numbers are read from the same data that was handed to the builders, so retuning
 * the data file leaves these tests valid. The last test takes a different path: it sets up a
 * player by hand, lets AddPlayerAbilities attach to the existing children, and follows one
 * companion through a frame.
 */
#include "run/prefabs/AbilityPrefabs.h"

#include "enemies/Damage.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/physics/CircleCollider2D.h"
#include "run/CyberExplosion.h"
#include "run/OverheatSpark.h"
#include "run/PlayerBlade.h"
#include "run/PlayerTrail.h"
#include "run/ReviveBlast.h"
#include "run/Slash.h"
#include "run/Spark.h"
#include "run/ThunderBolt.h"
#include "run/prefabs/PrefabLibrary.h"
#include "tests/run/AbilityTestScene.h"

#include <gtest/gtest.h>

#include <string>

namespace dashfall::testing {
namespace {

/// The templates with the game's own tuning.
class AbilityPrefabsTest : public AbilityTestScene {
protected:
    // The scene is set up first, then the tuning is read afresh for each test, so a test may
    // change its copy without touching the next.
    void SetUp() override {
        AbilityTestScene::SetUp();
        data = LoadAbilitiesData(ReadSourceDataFile);
    }
};

TEST_F(AbilityPrefabsTest, TheLibraryGetsATemplatePerTagStockedSwitchedOff) {
    PrefabLibrary library;
    // Fills the library that starts empty, so whatever Find returns below was put there by this
    // call.
    AddAbilityPrefabs(library, data);
    for (const std::string tag : {"Spark", "CyberExplosion", "Slash", "SlashBlue"}) {
        SCOPED_TRACE(tag);
        const engine::Prefab* prefab = library.Find(tag);
        ASSERT_NE(prefab, nullptr);
        EXPECT_FALSE(prefab->active) << "its hooks wait until the pool lends it out";
        // The tag and the switched-off state must survive the step from template to object, so
        // both are checked again on the made object.
        engine::GameObject& object = Make(*prefab);
        EXPECT_EQ(object.tag, tag);
        EXPECT_FALSE(object.ActiveSelf());
    }
}

TEST_F(AbilityPrefabsTest, TheSparksReachIsTheDiscItShows) {
    engine::GameObject& spark = Make(MakeSparkPrefab(data.spark, data.thunderBolt));
    EXPECT_EQ(spark.GetComponent<engine::SpriteRenderer>()->sprite, "Spark");
    // The collider takes a radius while the sprite's size is a full width, hence the factor of 2
    // on the disc below. A reach of 1.5 would need a disc 3 wide.
    EXPECT_FLOAT_EQ(spark.GetComponent<engine::CircleCollider2D>()->radius, data.spark.reach);
    const engine::GameObject* disc = spark.FindChild("Reach");
    ASSERT_NE(disc, nullptr);
    EXPECT_FLOAT_EQ(disc->GetComponent<engine::SpriteRenderer>()->size.x, 2.0f * data.spark.reach);

    EXPECT_FLOAT_EQ(spark.GetComponent<Spark>()->m_LifeTime, data.spark.lifeTime);
    const ThunderBolt& bolt = *spark.GetComponent<ThunderBolt>();
    // The assertion stops the test before the next line reads through the pointer.
    ASSERT_NE(bolt.m_Particle, nullptr);
    EXPECT_NE(bolt.m_Particle->GetComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_FLOAT_EQ(bolt.m_ProjetilSpeed, data.thunderBolt.projetilSpeed);
    EXPECT_FLOAT_EQ(bolt.m_Damage, data.thunderBolt.damage);
    EXPECT_FLOAT_EQ(bolt.m_FireRate, data.thunderBolt.fireRate);
}

TEST_F(AbilityPrefabsTest, TheCyberExplosionHurtsAsFarAsItsBlastIsDrawn) {
    engine::GameObject& blast = Make(MakeCyberExplosionPrefab(data.cyberExplosion));
    const CyberExplosion& explosion = *blast.GetComponent<CyberExplosion>();
    ASSERT_NE(explosion.m_Collider, nullptr);
    // The field has to point at the collider on the blast object itself, the one whose radius is
    // compared with the drawn size below.
    EXPECT_EQ(explosion.m_Collider, blast.GetComponent<engine::CircleCollider2D>());
    EXPECT_FLOAT_EQ(explosion.m_Collider->radius, data.cyberExplosion.radius);
    ASSERT_NE(explosion.m_Explosion, nullptr);
    const auto* picture = explosion.m_Explosion->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(picture->sprite, "CyberExplosion");
    EXPECT_FLOAT_EQ(picture->size.x, 2.0f * data.cyberExplosion.radius);
    ASSERT_NE(explosion.m_Charge, nullptr);
    // Charge and explosion are separate child pictures, and both start hidden even though the
    // references to them are already set.
    EXPECT_FALSE(explosion.m_Charge->ActiveSelf());
    EXPECT_FALSE(explosion.m_Explosion->ActiveSelf());

    // The player finds the Damage this way and writes its value at every spawn.
    const Damage* damage = blast.GetComponentInChildren<Damage>(true);
    ASSERT_NE(damage, nullptr);
    EXPECT_TRUE(damage->m_IsPlayer);
}

TEST_F(AbilityPrefabsTest, ThePlayersCompanionsAreWiredToTheMachine) {
    Player* player = nullptr;
    engine::GameObject* blades = nullptr;
    engine::GameObject* blast = nullptr;
    engine::GameObject* oldChargeReady = nullptr;
    // The machine gets the three children the player's fields refer to. Blast and old ready
    // particle start switched off, which lets the test tell whether attaching the abilities turned
    // anything on.
    scene().Build([&] {
        engine::GameObject& machine = scene().CreateObject("Player");
        machine.SetPosition({0.0f, -3.8f, 0.0f});
        player = &machine.AddComponent<Player>();
        blades = &scene().CreateObject("Blades", &machine);
        blast = &scene().CreateObject("ReviveBlast", &machine);
        blast->SetActive(false);
        // A stand-alone placeholder that AddPlayerAbilities must replace: the field is compared
        // with the new overheat spark further down.
        oldChargeReady = &scene().CreateObject("ChargeReadyParticle", &machine);
        oldChargeReady->SetActive(false);
        player->m_Blades = blades;
        player->m_ReviveBlast = blast;
        player->m_ChargeReadyParticle = oldChargeReady;
        machine.SetActive(false);  // its own behaviour is not under test here
    });
    // Assigned by hand so that code reaching the player through the static pointer finds this one.
    Player::instance = player;

    const PlayerAbilityParts parts = AddPlayerAbilities(scene(), *player, data);
    EXPECT_EQ(parts.blade, blades->GetComponent<PlayerBlade>());
    // The comparison above would also hold if both sides were null, so the component's presence
    // needs its own check.
    ASSERT_NE(parts.blade, nullptr);
    EXPECT_FLOAT_EQ(parts.blade->m_RotateSpeed, data.playerBlade.rotateSpeed);
    ASSERT_EQ(parts.reviveBlast, blast->GetComponent<ReviveBlast>());
    EXPECT_FLOAT_EQ(parts.reviveBlast->m_Duration, data.reviveBlast.duration);
    // Adding ReviveBlast must leave its object off, and the time scale below must still be at its
    // normal 1.
    EXPECT_FALSE(blast->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "no slow motion until a revive";

    ASSERT_NE(parts.comboTrail, nullptr);
    ASSERT_NE(parts.plainTrail, nullptr);
    EXPECT_TRUE(parts.comboTrail->m_ComboTrail);
    EXPECT_FALSE(parts.plainTrail->m_ComboTrail);
    for (const PlayerTrail* trail : {parts.comboTrail, parts.plainTrail}) {
        EXPECT_EQ(trail->gameObject().Parent(), nullptr) << "not swung about by the spin";
        EXPECT_NE(trail->gameObject().GetComponent<engine::ParticleSystem>(), nullptr);
    }

    ASSERT_NE(parts.overheatSpark, nullptr);
    EXPECT_NE(parts.overheatSpark->GetComponent<OverheatSpark>(), nullptr);
    EXPECT_FALSE(parts.overheatSpark->ActiveSelf()) << "shown by the player when charged";
    // The player's field now names the new spark instead of the particle assigned during the
    // build.
    EXPECT_EQ(player->m_ChargeReadyParticle, parts.overheatSpark);

    // Shown, it keeps to the machine.
    parts.overheatSpark->SetActive(true);
    player->gameObject().SetPosition({2.0f, 1.0f, 0.0f});
    // The machine has moved from its built place at (0, -3.8, 0), so one frame is enough for the
    // spark to catch up, and a spark left behind would fail the comparison.
    Tick();
    EXPECT_EQ(parts.overheatSpark->Position(), (engine::Vector3{2.0f, 1.0f, 0.0f}));
}

}  // namespace
}  // namespace dashfall::testing
