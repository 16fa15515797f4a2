#include "platform/physics/Collider2D.h"

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A dash: the mover jumps from one side of a thin enemy to the other within one step.
struct SweepCase {
    const char* name;
    bool circleMover;
    bool continuous;
    float moverTurn;  // degrees the mover turns during the jump
    Vector2 enemyStart;
    Vector2 enemyMove;  // how far the enemy moves during the same step
    int begins;
};

class ContinuousTest : public PhysicsFixture, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ContinuousTest, FastMoverAgainstThinEnemy) {
    const SweepCase& tc = GetParam();
    GameObject& enemy = Object("Enemy", tc.enemyStart);
    AddBox(enemy, {0.1f, 2.0f});
    ContactLog& le = AddLog(enemy);
    GameObject& mover = Object("Mover", {-3.0f, 0.0f});
    Collider2D& c = tc.circleMover ? static_cast<Collider2D&>(AddCircle(mover, 0.2f))
                                   : static_cast<Collider2D&>(AddBox(mover, {0.4f, 0.4f}));
    c.continuous = tc.continuous;
    ContactLog& lm = AddLog(mover);
    Frames(1);
    mover.SetPosition({3.0f, 0.0f});
    mover.RotateZ(tc.moverTurn);
    enemy.Translate(tc.enemyMove);
    Frames(1);
    EXPECT_EQ(lm.count, tc.begins);
    EXPECT_EQ(le.count, tc.begins);
    // Past the enemy, nothing overlaps any more; the way back is a new contact.
    Frames(1);
    EXPECT_EQ(world().ContactCount(), 0u);
    mover.SetPosition({-3.0f, 0.0f});
    enemy.Translate(-tc.enemyMove);
    Frames(1);
    EXPECT_EQ(lm.count, 2 * tc.begins);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContinuousTest,
    ::testing::Values(
        SweepCase{"ContinuousCircleHits", true, true, 0.0f, {}, {}, 1},
        SweepCase{"DiscreteCircleMisses", true, false, 0.0f, {}, {}, 0},
        SweepCase{"ContinuousBoxHits", false, true, 0.0f, {}, {}, 1},
        SweepCase{"ContinuousSpinningBoxHits", false, true, 33.0f, {}, {}, 1},
        SweepCase{"DiscreteBoxMisses", false, false, 0.0f, {}, {}, 0},
        // The enemy moves with the mover: relative to it the mover stays put.
        SweepCase{"EnemyMovingAlongIsNotCrossed", true, true, 0.0f, {}, {6.0f, 0.0f}, 0},
        // The enemy ends on the path, but reached it after the mover went by.
        SweepCase{"EnemyArrivingBehindIsNotHit", true, true, 0.0f, {0.0f, 4.0f}, {0.0f, -4.0f}, 0},
        // The enemy ends off the path, but was on it when the mover went by.
        SweepCase{"EnemyLeavingAfterCrossingIsHit", true, true, 0.0f, {}, {0.0f, 1.5f}, 1}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

using ContinuousColliderTest = PhysicsFixture;

TEST_F(ContinuousColliderTest, ContinuousEnemyIsHitByADiscreteMover) {
    GameObject& enemy = Object("Enemy", {0.0f, 0.0f});
    AddBox(enemy, {0.1f, 2.0f}).continuous = true;
    ContactLog& le = AddLog(enemy);
    GameObject& mover = Object("Mover", {-3.0f, 0.0f});
    AddCircle(mover, 0.2f);
    Frames(1);
    mover.SetPosition({3.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(le.count, 1);
}

class ContinuousRejoinTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        GameObject& enemy = Object("Enemy", {0.0f, 0.0f});
        AddBox(enemy, {0.1f, 2.0f});
        enemyLog = &AddLog(enemy);
        mover = &Object("Mover", {-3.0f, 0.0f});
        collider = &AddCircle(*mover, 0.2f);
        collider->continuous = true;
        Frames(1);
    }
    ContactLog* enemyLog = nullptr;
    GameObject* mover = nullptr;
    CircleCollider2D* collider = nullptr;
};

TEST_F(ContinuousRejoinTest, SwitchedOffAndOnThenMovedInOneFrameStillSweeps) {
    // What a dash does: collider off and on, then the first travel step.
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    mover->SetPosition({3.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(enemyLog->count, 1);
}

TEST_F(ContinuousRejoinTest, RejoiningAfterAStepAwayIsNotSwept) {
    // A respawn: off for a while, moved, back on; a teleport, not a path.
    collider->SetEnabled(false);
    Frames(1);
    mover->SetPosition({3.0f, 0.0f});
    collider->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(enemyLog->count, 0);
}

TEST_F(ContinuousRejoinTest, ObjectBackFromItsPoolWithinAFrameIsNotSwept) {
    mover->SetActive(false);
    mover->SetPosition({3.0f, 0.0f});
    mover->SetActive(true);
    Frames(1);
    EXPECT_EQ(enemyLog->count, 0);
}

// Switching a collider off and on within a step (a dash begins its contacts anew this
// way) keeps its path: its last shape, its position and its move go on as before.
struct RejoinCase {
    const char* name;
    bool circleMover;
    bool moverContinuousBefore;  // the mover only turns continuous as it jumps if not
    int moverRejoins;            // times switched off and on before the jump
    bool rejoinInHandler;        // switched off and on while told of a contact instead
    bool enemyRejoins;
    Vector2 enemyStart;
    Vector2 enemyMove;
    int begins;
};

// Switches its object's collider off and on the first time it is told of a contact.
struct RejoinOnContact : Component {
    Collider2D* collider = nullptr;
    bool done = false;
    void OnTriggerEnter2D(Collider2D&) override {
        if (!done && collider) {
            done = true;
            collider->SetEnabled(false);
            collider->SetEnabled(true);
        }
    }
};

class ContinuousRejoinTableTest : public PhysicsFixture,
                                  public ::testing::WithParamInterface<RejoinCase> {};

TEST_P(ContinuousRejoinTableTest, RejoinWithinAStepKeepsThePath) {
    const RejoinCase& tc = GetParam();
    GameObject& enemy = Object("Enemy", tc.enemyStart);
    Collider2D& enemyCollider = AddBox(enemy, {0.1f, 2.0f});
    ContactLog& le = AddLog(enemy);
    GameObject& mover = Object("Mover", {-3.0f, 0.0f});
    Collider2D& c = tc.circleMover ? static_cast<Collider2D&>(AddCircle(mover, 0.2f))
                                   : static_cast<Collider2D&>(AddBox(mover, {0.4f, 0.4f}));
    c.continuous = tc.moverContinuousBefore;
    if (tc.rejoinInHandler) {
        // Something the mover starts on, so that it is told of a contact at the first step.
        GameObject& post = Object("Post", {-3.0f, 0.5f});
        AddCircle(post, 0.4f);
        mover.AddComponent<RejoinOnContact>().collider = &c;
    }
    Frames(1);
    for (int i = 0; i < tc.moverRejoins; ++i) {
        c.SetEnabled(false);
        c.SetEnabled(true);
    }
    if (tc.enemyRejoins) {
        enemyCollider.SetEnabled(false);
        enemyCollider.SetEnabled(true);
    }
    c.continuous = true;
    mover.SetPosition({3.0f, 0.0f});
    enemy.Translate(tc.enemyMove);
    Frames(1);
    EXPECT_EQ(le.count, tc.begins);
    // The next step starts from the new place: nothing left to cross.
    Frames(1);
    EXPECT_EQ(le.count, tc.begins);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContinuousRejoinTableTest,
    ::testing::Values(
        RejoinCase{"CircleOnce", true, true, 1, false, false, {}, {}, 1},
        RejoinCase{"CircleTwice", true, true, 2, false, false, {}, {}, 1},
        RejoinCase{"Box", false, true, 1, false, false, {}, {}, 1},
        RejoinCase{"CircleTurnedContinuousAsItJumps", true, false, 1, false, false, {}, {}, 1},
        RejoinCase{"BoxTurnedContinuousAsItJumps", false, false, 0, false, false, {}, {}, 1},
        RejoinCase{"CircleInAContactHandler", true, true, 0, true, false, {}, {}, 1},
        RejoinCase{"BoxInAContactHandler", false, true, 0, true, false, {}, {}, 1},
        // The enemy keeps its own move too: it reached the path after the mover went by.
        RejoinCase{
            "EnemyArrivingBehind", true, true, 0, false, true, {0.0f, 4.0f}, {0.0f, -4.0f}, 0},
        RejoinCase{"BoxPastEnemyArrivingBehind",
                   false,
                   true,
                   1,
                   false,
                   true,
                   {0.0f, 4.0f},
                   {0.0f, -4.0f},
                   0},
        RejoinCase{"EnemyLeavingAfterCrossing", true, true, 1, false, true, {}, {0.0f, 1.5f}, 1}),
    [](const ::testing::TestParamInfo<RejoinCase>& info) { return std::string(info.param.name); });

TEST_F(ContinuousColliderTest, OtherLandingOnAndLeavingEachStepBeginsAtEachLanding) {
    // Enemies dropped onto a still continuous machine and taken away again, step by step:
    // moving apart ends the contact although the relative path starts on the machine.
    GameObject& machine = Object("Machine", {1.0f, 2.0f});
    AddCircle(machine, 0.5f).continuous = true;
    ContactLog& lm = AddLog(machine);
    GameObject& enemy = Object("Enemy", {100.0f, 100.0f});
    AddCircle(enemy, 0.3f);
    Frames(1);
    for (int landing = 1; landing <= 3; ++landing) {
        enemy.SetPosition({1.0f, 2.0f});
        Frames(1);
        EXPECT_EQ(lm.count, landing);
        EXPECT_EQ(world().ContactCount(), 1u);
        enemy.SetPosition({100.0f, 100.0f});
        Frames(1);
        EXPECT_EQ(world().ContactCount(), 0u);
    }
}

TEST_F(ContinuousColliderTest, EachCrossingOfAThinEnemyIsANewContact) {
    GameObject& enemy = Object("Enemy", {0.0f, 0.0f});
    AddBox(enemy, {0.1f, 2.0f});
    ContactLog& le = AddLog(enemy);
    GameObject& mover = Object("Mover", {-1.0f, 0.0f});
    AddCircle(mover, 0.2f).continuous = true;
    Frames(1);
    for (int crossing = 1; crossing <= 4; ++crossing) {
        mover.SetPosition({crossing % 2 == 1 ? 1.0f : -1.0f, 0.0f});
        Frames(1);
        EXPECT_EQ(le.count, crossing);
    }
}

}  // namespace
}  // namespace physics_test
