/*
 * Checks which side a Damage component hurts when something touches it. The set-up builds a player
 * and a hazard, then spawns an enemy, and the tests pass colliders straight to OnTriggerEnter2D,
 * so the outcome does not depend on movement or physics timing. The m_IsPlayer flag picks the
 * target: false hurts the player, true hurts enemies.
 */
#include "enemies/Damage.h"

#include "EnemyTestPool.h"
#include "platform/physics/CircleCollider2D.h"
#include "run/Player.h"

#include <vector>

namespace dashfall {
namespace {

using testing::EnemyTestPool;
using testing::TestEnemy;

class DamageTest : public EnemyTestPool {
protected:
    void SetUp() override {
        EnemyTestPool::SetUp();
        BuildStandardPool();
        scene().Build([&] {
            engine::GameObject& machine = scene().CreateObject("machine");
            machine.tag = "Player";
            machine.SetPosition({-4.0f, -4.0f, 0.0f});
            player = &machine.AddComponent<Player>();
            player->m_Life = 10.0f;
            player->m_HitsToSpecialMove = 1000;
            playerCollider = &machine.AddComponent<engine::CircleCollider2D>();

            engine::GameObject& hazard = scene().CreateObject("hazard");
            damage = &hazard.AddComponent<Damage>();
            damage->m_Damage = 3.0f;
            hazardCollider = &hazard.AddComponent<engine::CircleCollider2D>();
        });
        Tick();
        enemy = &Spawn();
        // This collider sits on the object that holds the enemy component, not on the root in
        // m_Parent, and the lookup test below depends on that difference.
        enemyCollider = enemy->gameObject().GetComponent<engine::CircleCollider2D>();
    }

    Player* player = nullptr;
    Damage* damage = nullptr;
    TestEnemy* enemy = nullptr;
    engine::Collider2D* playerCollider = nullptr;
    engine::Collider2D* hazardCollider = nullptr;
    engine::Collider2D* enemyCollider = nullptr;
};

TEST_F(DamageTest, TheSideDecidesWhomAContactHurts) {
    struct Case {
        const char* what;
        bool playerSide;
        bool touchPlayer;  // else the enemy
        float playerLife;
        float enemyLife;
    };
    // A matching contact takes 10 - 3 = 7; the other two rows leave both lives at 10, so a hazard
    // does not hurt its own side.
    const std::vector<Case> cases = {
        {"enemy side on the player", false, true, 7.0f, 10.0f},
        {"enemy side on an enemy", false, false, 10.0f, 10.0f},
        {"player side on an enemy", true, false, 10.0f, 7.0f},
        {"player side on the player", true, true, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        player->m_Life = 10.0f;
        // Restored with the lives, so that an earlier hit cannot shield the player in a later
        // case.
        player->m_CanTakeDamage = true;
        enemy->SetLife(10.0f);
        damage->m_IsPlayer = c.playerSide;
        damage->OnTriggerEnter2D(c.touchPlayer ? *playerCollider : *enemyCollider);
        EXPECT_EQ(player->Life(), c.playerLife) << c.what;
        EXPECT_EQ(enemy->Life(), c.enemyLife) << c.what;
    }
}

TEST_F(DamageTest, ThePlayerSideLooksForTheEnemyOnTheTouchedObjectOnly) {
    damage->m_IsPlayer = true;
    // The enemy's root carries no EnemyBase of its own: a contact there hurts nobody.
    engine::GameObject& root = *enemy->m_Parent;
    // Touching the root leaves the life at 10, so the search must not go down to the child that
    // carries the enemy.
    auto& rootCollider = root.AddComponent<engine::CircleCollider2D>();
    damage->OnTriggerEnter2D(rootCollider);
    EXPECT_EQ(enemy->Life(), 10.0f);
}

TEST_F(DamageTest, EachNewContactHurtsAgain) {
    damage->m_IsPlayer = true;
    for (int i = 0; i < 3; ++i) {
        damage->OnTriggerEnter2D(*enemyCollider);
    }
    // Three contacts take nine: 10 - 3 * 3 = 1. The hazard stays active, and a fourth contact
    // brings the life below zero.
    EXPECT_EQ(enemy->Life(), 1.0f);
    EXPECT_TRUE(damage->gameObject().ActiveSelf());
    damage->OnTriggerEnter2D(*enemyCollider);
    EXPECT_FALSE(enemy->m_Parent->ActiveInHierarchy()) << "the fourth contact kills";
}

}  // namespace
}  // namespace dashfall
