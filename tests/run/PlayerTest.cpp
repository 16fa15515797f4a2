/*
 * Checks the player machine frame by frame: dashing, walking, charging, special moves, combos,
 * set-up from saved values, and hits, death and revival. PlayerTestScene supplies the scene, the
 * store and the input helpers. A test first writes its saved values, then builds the player and
 * ticks once so that they are applied, and after that sends touches, contacts or events and reads
 * the player's fields. Times are tested slightly before and after a limit, because they add up
 * from frames of 1/60 second. Tests that loop over set-ups call TearDown and SetUp themselves for
 * a fresh scene.
 */
#include "run/Player.h"

#include "PlayerTestScene.h"
#include "platform/effects/Color.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRect.h"
#include "run/SaveKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace dashfall;
using dashfall::testing::PlayerTestScene;
using dashfall::testing::RecordingEnemy;
using engine::Vector2;

namespace {

constexpr float kArrival = 0.011f;  // a dash ends within 0.01 units of its end point
constexpr float kDt = 1.0f / 60.0f;

::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance) {
    // The limit is inclusive, so a tolerance of zero asks for the exact position.
    if (engine::Distance(actual, expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "at (" << actual.x << ", " << actual.y << "), expected (" << expected.x << ", "
           << expected.y << ")";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The dash

class PlayerDashTest : public PlayerTestScene {
protected:
    // The player cannot move after its first frame, so movement is allowed by hand here. In play
    // the tutorial's start event does this. The Tick comes first so that the set-up has already
    // run.
    void Ready() {
        BuildPlayer();
        Tick();
        player->SetCanMove(true);
    }
};

// A tap beyond the range is scaled down along its direction. (3, 4) is 5 away, so 4/5 of it gives
// (2.4, 3.2). (-3, -3) lies on the diagonal, where each part becomes 4 / 1.4142 = 2.8284.
TEST_F(PlayerDashTest, EndsAtTheTapOrAtTheRangeTowardsIt) {
    Ready();
    struct Case {
        Vector2 tap;
        Vector2 end;
    };
    // Range 4 around the pivot, which stands on the machine at (0, 0).
    const Case cases[] = {
        {{1.0f, 0.0f}, {1.0f, 0.0f}},    // nearer than the range: the tap itself
        {{0.0f, 3.5f}, {0.0f, 3.5f}},    //
        {{0.0f, 0.0f}, {0.0f, 0.0f}},    // on the pivot
        {{-5.0f, 0.0f}, {-4.0f, 0.0f}},  // beyond: the range towards the tap
        {{0.0f, -9.0f}, {0.0f, -4.0f}},  //
        {{3.0f, 4.0f}, {2.4f, 3.2f}},    // 5 away on a slant
        {{-3.0f, -3.0f}, {-2.8284f, -2.8284f}},
    };
    for (const Case& c : cases) {
        player->gameObject().SetPosition({0.0f, 0.0f, 0.0f});
        Tick(40);  // the cooldown runs out and the pivot comes along
        Tap(c.tap);
        // Each travel step covers half the remaining way, so a dash of 4 units is within 0.01
        // after nine steps (4 / 512 = 0.0078). Sixty frames leave ample room.
        Tick(60);
        EXPECT_TRUE(Near(PlayerPos(), c.end, kArrival)) << "tap at " << c.tap.x << ", " << c.tap.y;
        // Walking is allowed again once the dash has arrived.
        EXPECT_TRUE(player->m_CanWalk);
    }
}

// A tap during the cooldown does not move the machine, yet it has side effects: it puts the damage
// back to the walk damage, hides the charge effects and renews the contacts.
TEST_F(PlayerDashTest, TapDuringTheCooldownOnlyRenewsTheContactAndResetsTheDamage) {
    Ready();
    RecordingEnemy& enemy = AddEnemy({2.0f, 0.0f}, 0.2f);
    Tap({2.0f, 0.0f});
    Tick(20);  // arrived; 20 of the 30 cooldown frames have passed
    ASSERT_TRUE(Near(PlayerPos(), {2.0f, 0.0f}, kArrival));
    ASSERT_EQ(enemy.hits.size(), 1u);

    // A value the player would not set by itself, so the reset is visible. The two charge effects
    // are switched on by hand for the same reason.
    player->m_Damage = 99.0f;
    chargeOrb->SetActive(true);
    chargeReady->SetActive(true);
    // Keeps the handle of the running charge timer. If the blocked tap started a new timer, the
    // comparison below would fail.
    const engine::RoutineHandle charge = player->chargeAttackCoroutine;

    Tap({-3.0f, 0.0f});
    Tick();
    EXPECT_TRUE(Near(PlayerPos(), {2.0f, 0.0f}, kArrival)) << "no dash during the cooldown";
    EXPECT_EQ(player->m_Damage, player->m_WalkDamage);
    EXPECT_FALSE(chargeOrb->ActiveSelf());
    EXPECT_FALSE(chargeReady->ActiveSelf());
    EXPECT_TRUE(player->chargeAttackCoroutine == charge) << "the charge timer is not restarted";
    // The damage is already reset after the first frame, but the renewed contact is only counted
    // on after this second one.
    Tick();
    // The collider went off and on, so the enemy still under the machine is touched anew.
    ASSERT_EQ(enemy.hits.size(), 2u);
    EXPECT_EQ(enemy.hits[1], player->m_WalkDamage);
}

TEST_F(PlayerDashTest, WaitsForTheCooldownAfterEachStart) {
    struct Case {
        int framesAfterFirstTap;
        bool dashes;
    };
    // Cooldown 0.5 s = 30 frames; the count starts in the frame of the tap.
    const Case cases[] = {{1, false}, {15, false}, {28, false}, {32, true}, {60, true}};
    // The cases leave out frames 29 to 31, where rounding in the added frame times could decide
    // the outcome.
    for (const Case& c : cases) {
        // Rebuilds the fixture so that no cooldown, position or saved value carries over from the
        // previous case. The framework's own SetUp and TearDown still enclose the whole loop, so
        // the two calls have to stay paired in this order.
        TearDown();
        SetUp();
        Ready();
        Tap({4.0f, 0.0f});
        Tick(c.framesAfterFirstTap);
        const Vector2 before = PlayerPos();
        Tap({4.0f, 4.0f});
        Tick(30);
        // A blocked tap also stops a dash under way, so the machine stays exactly where it was.
        // After one frame that is half way, at (2, 0), and not at the end of the first dash.
        EXPECT_EQ(!Near(PlayerPos(), before, kArrival), c.dashes)
            << "second tap " << c.framesAfterFirstTap << " frames after the first";
    }
}

TEST_F(PlayerDashTest, TapOnTheFirstFreeFrameStillWaitsAFullCooldownForTheNext) {
    Ready();
    // Tap every frame; a dash start is where the cooldown count falls back.
    std::vector<int> starts;
    float last = player->m_DashCDCounter;
    for (int frame = 0; frame < 100; ++frame) {
        // The targets alternate between the two sides, so a tap on either side always has a way to
        // travel.
        Tap(frame % 2 == 0 ? Vector2{3.0f, 0.0f} : Vector2{-3.0f, 0.0f});
        Tick();
        // The count rises from frame to frame and only falls when a dash resets it. The first dash
        // is seen too, because the count starts out full.
        if (player->m_DashCDCounter < last) {
            starts.push_back(frame);
        }
        last = player->m_DashCDCounter;
    }
    // With a cooldown of about 30 frames, 100 frames hold at least three starts. Fewer would leave
    // too little to compare below.
    ASSERT_GE(starts.size(), 3u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        // 29 instead of 30 allows one frame for rounding.
        EXPECT_GE(starts[i] - starts[i - 1], 29) << "between dash starts " << i - 1 << " and " << i;
    }
}

// The start of a dash takes away the ability to walk and the arrival gives it back. A tap that
// stops the travel and then fails the cooldown therefore leaves the machine able to do neither
// until a later dash arrives.
TEST_F(PlayerDashTest, TapCancelsTheTravellingDashAndAFailedOneLeavesTheMachineUnableToWalk) {
    Ready();
    Tap({4.0f, 0.0f});
    Tick();  // first travel step: half way
    const Vector2 leftAt = PlayerPos();
    ASSERT_TRUE(Near(leftAt, {2.0f, 0.0f}, 0.001f));
    Tap({-4.0f, 0.0f});  // cancels the travel, then fails the cooldown check
    Tick(5);
    EXPECT_TRUE(Near(PlayerPos(), leftAt, 0.001f));
    EXPECT_FALSE(player->m_CanWalk);

    // Press keeps the finger down, unlike Tap, so the Drag after it belongs to the same touch and
    // would make the machine walk if walking were allowed.
    Press({-4.0f, -4.0f});  // this begins a touch: a dash that the cooldown still blocks
    Tick();
    Drag({-4.0f, 4.0f});
    Tick(5);
    EXPECT_TRUE(Near(PlayerPos(), leftAt, 0.001f)) << "no walking until a dash arrives";
}

TEST_F(PlayerDashTest, DamageOverADashWithAndWithoutTheCharge) {
    struct Case {
        bool charged;
        float travelDamage;
    };
    // Base 2, extra 0.5 (saved), charge bonus 3; walk 1.
    const Case cases[] = {{false, 2.5f}, {true, 5.5f}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // The store must be filled before Ready, because the player reads its upgrades during
        // set-up.
        store.SetInt("DamageIsOn", 1);
        store.SetFloat("PlayerExtraDamage", 0.5f);
        Ready();
        EXPECT_EQ(player->m_Damage, 2.5f) << "after the set-up";
        if (c.charged) {
            // Slightly more than the 2 seconds the charge needs.
            TickSeconds(2.1);
            ASSERT_TRUE(player->IsChargeReady());
        }
        Tap({4.0f, 0.0f});
        Tick();
        EXPECT_EQ(player->m_Damage, 1.0f) << "the first travel step deals the walk damage";
        Tick();
        // From the second step on the full damage applies: 2 + 0.5 = 2.5 without the charge, and
        // 2.5 + 3 = 5.5 with it.
        EXPECT_EQ(player->m_Damage, c.travelDamage) << "charged " << c.charged;
        EXPECT_EQ(trail->startColor, c.charged ? engine::Color::Cyan() : engine::Color::White());
        EXPECT_FLOAT_EQ(trail->startWidth, c.charged ? 0.7f : 0.25f);
        Tick(30);
        ASSERT_TRUE(Near(PlayerPos(), {4.0f, 0.0f}, kArrival));
        EXPECT_EQ(player->m_Damage, 1.0f) << "back to the walk damage on arrival";
        EXPECT_FALSE(player->IsChargeReady()) << "the charge is spent even without a hit";
    }
}

// The first step lands at x = 2 while the walk damage still applies, so the enemy there takes 1.
// The one at 4.2 is reached on a later step, when the damage is 2 + 0.5, so it takes 2.5.
TEST_F(PlayerDashTest, EachContactTakesTheDamageOfItsTravelStep) {
    store.SetInt("DamageIsOn", 1);
    store.SetFloat("PlayerExtraDamage", 0.5f);
    Ready();
    // Steps of half the remaining way: 2, 3, 3.5, ... towards (4, 0).
    RecordingEnemy& first = AddEnemy({2.0f, 0.0f});
    RecordingEnemy& last = AddEnemy({4.2f, 0.0f});
    Tick();
    Tap({4.0f, 0.0f});
    Tick(30);
    ASSERT_EQ(first.hits.size(), 1u);
    EXPECT_EQ(first.hits[0], 1.0f);
    ASSERT_EQ(last.hits.size(), 1u);
    EXPECT_EQ(last.hits[0], 2.5f);
    EXPECT_EQ(player->m_CurrentHitsToSpecialMove, 2) << "two contacts, below the threshold 3";
}

TEST_F(PlayerDashTest, FirstTravelStepDoesNotPassThroughAnEnemy) {
    Ready();
    // The first step jumps from 0 to 2; the enemy at 1 lies between the two positions.
    RecordingEnemy& enemy = AddEnemy({1.0f, 0.0f}, 0.2f);
    Tick();
    Tap({4.0f, 0.0f});
    Tick(30);
    EXPECT_EQ(enemy.hits.size(), 1u);
}

// Leaves out the call that allows movement, which is the only difference from the set-up of the
// other dash tests.
TEST_F(PlayerDashTest, NoDashOrWalkWhileTheMachineMayNotMove) {
    BuildPlayer();
    Tick();
    Tap({3.0f, 0.0f});
    Tick(30);
    EXPECT_TRUE(Near(PlayerPos(), {0.0f, 0.0f}, 0.0001f));
    Press({0.0f, 0.0f});
    Tick();
    Drag({2.0f, 2.0f});
    Tick();
    EXPECT_TRUE(Near(PlayerPos(), {0.0f, 0.0f}, 0.0001f));
}

TEST_F(PlayerDashTest, OnlyTheFirstTouchDashes) {
    Ready();
    Press({0.0f, 0.0f}, 0);  // finger 0 begins on the machine: a dash of no length
    Tick();
    // Waits until the cooldown is over. Otherwise the second finger's tap could be ignored for
    // that reason, and the test would prove nothing about fingers.
    Tick(40);
    Tap({3.0f, 0.0f}, 1);  // a second finger taps while the first stays down
    Tick(30);
    EXPECT_TRUE(Near(PlayerPos(), {0.0f, 0.0f}, 0.0001f));
}

// ---------------------------------------------------------------------------------------
// Walking

class PlayerWalkTest : public PlayerTestScene {};

TEST_F(PlayerWalkTest, FollowsTheFingerByAFractionOfTheWayEachFrame) {
    BuildPlayer();
    Tick();
    player->SetCanMove(true);
    // Walking needs a dash that has arrived. Starting the touch on the machine gives a dash with
    // no way to go, so the drag that follows can walk.
    Press({0.0f, 0.0f});  // begins on the machine: a dash that ends where it starts
    Tick();
    // A marker value, so that walking is seen to set the damage.
    player->m_Damage = 7.0f;
    const float angleBefore = player->gameObject().Rotation().ZAngle();
    Drag({3.0f, 0.0f});
    // 10 / 60 is a sixth, and a sixth of the 3 units to the finger is 0.5. The machine also spins
    // by 2000 / 60 = 33.3 degrees in this frame.
    Tick();
    // Walk speed 10: a sixth of the way per frame of 1/60 s.
    EXPECT_TRUE(Near(PlayerPos(), {0.5f, 0.0f}, 0.0001f));
    EXPECT_EQ(player->m_Damage, player->m_WalkDamage);
    EXPECT_NEAR(player->gameObject().Rotation().ZAngle() - angleBefore, 2000.0f * kDt, 0.01f);
    Tick(3);  // the finger stays still: no walking
    EXPECT_TRUE(Near(PlayerPos(), {0.5f, 0.0f}, 0.0001f));
    // Even a shift of 0.1 counts as a moving finger, and the machine then walks on towards it.
    Drag({3.0f, 0.1f});
    Tick();
    EXPECT_GT(PlayerPos().x, 0.5f);
}

TEST_F(PlayerWalkTest, TouchOverTheInterfaceNeitherDashesNorWalks) {
    scene().Build([&] {
        scene().CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        engine::GameObject& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        // A button over the lower left quarter of the screen: world x < 0 and y < 0.
        engine::GameObject& button = scene().CreateObject("PauseButton", &canvas);
        button.AddComponent<engine::UIRect>().Place(engine::AnchorPreset::BottomLeft, {0, 0},
                                                    {540.0f, 960.0f});
        button.AddComponent<engine::Image>();
    });
    BuildPlayer();
    Tick();
    player->SetCanMove(true);

    Tap({-3.0f, -3.0f});
    Tick(30);
    EXPECT_TRUE(Near(PlayerPos(), {0.0f, 0.0f}, 0.0001f)) << "a tap on the button";
    // A blocked or started dash would have changed the count. Finding it still full shows that the
    // touch was dropped before any dash logic.
    EXPECT_EQ(player->m_DashCDCounter, player->m_DashCoolDown) << "no dash was even tried";

    Press({0.0f, 0.0f});  // begins beside the button
    Tick();
    Drag({-2.0f, -2.0f});
    Tick(3);
    // The finger moves once more while still over the button, so the lack of walking is due to the
    // button and not to a finger at rest.
    Drag({-2.5f, -2.0f});
    Tick();
    EXPECT_TRUE(Near(PlayerPos(), {0.0f, 0.0f}, 0.0001f)) << "a drag over the button";
    Drag({2.0f, 2.0f});
    Tick();
    EXPECT_GT(PlayerPos().x, 0.0f) << "off the button it walks again";
}

// ---------------------------------------------------------------------------------------
// The charge

class PlayerChargeTest : public PlayerTestScene {
protected:
    void Ready() {
        BuildPlayer();
        Tick();
        player->SetCanMove(true);
    }
    /// An enemy put on the machine: one contact.
    void Touch(RecordingEnemy& enemy) {
        enemy.gameObject().SetPosition(player->gameObject().Position());
        Tick();
        // Parks the enemy far away again, so that the contact ends and the enemy cannot cause
        // another one later in the test.
        enemy.gameObject().SetPosition({100.0f, 100.0f, 0.0f});
    }
};

TEST_F(PlayerChargeTest, BecomesReadyAfterTheTimeWithoutADash) {
    struct Case {
        double seconds;
        bool ready;
    };
    const Case cases[] = {{0.5, false}, {1.9, false}, {2.1, true}, {5.0, true}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Ready();
        TickSeconds(c.seconds);
        EXPECT_EQ(player->IsChargeReady(), c.ready) << c.seconds << " s";
        // The orb, the ready sign and the trail colour have to follow the charge state together,
        // both before and after it is ready.
        EXPECT_EQ(chargeOrb->ActiveSelf(), c.ready);
        EXPECT_EQ(chargeReady->ActiveSelf(), c.ready);
        EXPECT_EQ(trail->startColor, c.ready ? engine::Color::Cyan() : engine::Color::White());
    }
}

// The charge time counts from the first frame, even though SetCanMove has not been called.
TEST_F(PlayerChargeTest, TimerRunsBeforeThePlayerMayMove) {
    BuildPlayer();
    TickSeconds(2.1);
    EXPECT_TRUE(player->IsChargeReady());
}

TEST_F(PlayerChargeTest, EveryDashStartRestartsTheTimer) {
    Ready();
    TickSeconds(1.5);
    Tap({2.0f, 0.0f});
    TickSeconds(1.5);  // 3 s from the first frame, 1.5 s from the dash
    EXPECT_FALSE(player->IsChargeReady());
    // 2.1 seconds after the dash, so the full charge time has passed since the restart.
    TickSeconds(0.6);
    EXPECT_TRUE(player->IsChargeReady());
}

TEST_F(PlayerChargeTest, ExpiresAfterItsFirstContact) {
    Ready();
    RecordingEnemy& enemy = AddEnemy();
    TickSeconds(2.1);
    ASSERT_TRUE(player->IsChargeReady());
    // A contact starts a countdown of about one second, after which the charge is gone: it is
    // still ready after 0.9 seconds and has gone after 1.1.
    Touch(enemy);
    ASSERT_EQ(enemy.hits.size(), 1u);
    // This flag is false while the countdown runs and becomes true again when the charge has been
    // taken away.
    EXPECT_FALSE(player->m_CanDisableCharge);
    TickSeconds(0.9);
    EXPECT_TRUE(player->IsChargeReady());
    TickSeconds(0.2);
    EXPECT_FALSE(player->IsChargeReady());
    EXPECT_TRUE(player->m_CanDisableCharge);
    EXPECT_FALSE(chargeOrb->ActiveSelf());
    EXPECT_FALSE(chargeReady->ActiveSelf());
}

// The countdown does not need a finished charge to start. The contact at 1.5 seconds ends the
// charge at about 2.5, although it was only ready from 2.0. The checks at 2.1 and 2.6 seconds lie
// on either side of that.
TEST_F(PlayerChargeTest, ExpiryStartedBeforeTheChargeEndsItEarly) {
    Ready();
    RecordingEnemy& enemy = AddEnemy();
    TickSeconds(1.5);
    Touch(enemy);  // expiry runs until about 2.5 s
    TickSeconds(0.6);
    ASSERT_TRUE(player->IsChargeReady());
    TickSeconds(0.5);
    EXPECT_FALSE(player->IsChargeReady());
}

// ---------------------------------------------------------------------------------------
// The special move

class PlayerSpecialMoveTest : public PlayerTestScene {
protected:
    /// n enemies land on the machine in the same frame.
    void Contacts(std::vector<RecordingEnemy*>& enemies, int n) {
        // Takes the first n enemies, so n must not exceed the size of the list. Afterwards all of
        // them are parked, including those that did not land.
        for (int i = 0; i < n; ++i) {
            enemies[static_cast<std::size_t>(i)]->gameObject().SetPosition(
                player->gameObject().Position());
        }
        Tick();
        for (RecordingEnemy* e : enemies) {
            e->gameObject().SetPosition({100.0f, 100.0f, 0.0f});
        }
        Tick();  // apart again, so the next landing is a new contact
    }
};

TEST_F(PlayerSpecialMoveTest, RollsOnceWhenContactsCrossTheThresholdAndRestartsAtZero) {
    store.SetInt("SparkIsOn", 1);
    // With a chance of 1 each roll succeeds, so the number of active effects equals the number of
    // sets of rolls.
    store.SetFloat("SparkChanceToSpawn", 1.0f);
    store.SetInt("CyberExplosionIsOn", 1);
    store.SetFloat("CyberExplosionChanceToSpawn", 1.0f);
    store.SetFloat("CyberExplosionDamage", 7.0f);
    AddPool({"Spark", "CyberExplosion"});
    BuildPlayer();
    std::vector<RecordingEnemy*> enemies;
    for (int i = 0; i < 3; ++i) {
        enemies.push_back(&AddEnemy());
    }
    Tick();
    // Away from the centre, so that effects appearing at the machine can be told from effects left
    // at the origin.
    player->gameObject().SetPosition({1.0f, 2.0f, 0.0f});

    struct Step {
        int contacts;
        int counterAfter;
        int setsOfRolls;
    };
    // Threshold 3; two contacts in one frame that cross it give one set of rolls.
    const Step steps[] = {{2, 2, 0}, {0, 2, 0}, {2, 0, 1}, {1, 1, 1}, {3, 0, 2}};
    // setsOfRolls is a running total, because the effects stay active between steps. In the third
    // step two hits on top of 2 would make 4, yet the counter ends at 0: the hit past the
    // threshold is not carried over. In the last step, 1 plus 3 again ends at 0 and brings the
    // total to 2.
    for (const Step& s : steps) {
        Contacts(enemies, s.contacts);
        EXPECT_EQ(player->m_CurrentHitsToSpecialMove, s.counterAfter);
        EXPECT_EQ(ActiveWithTag("Spark"), s.setsOfRolls);
        EXPECT_EQ(ActiveWithTag("CyberExplosion"), s.setsOfRolls);
    }
    for (engine::GameObject* o : GenericObjectPooling::instance->m_PooledObjects) {
        if (o->ActiveSelf()) {
            EXPECT_TRUE(Near(o->Position().xy(), {1.0f, 2.0f}, 0.0001f)) << o->tag;
        }
        if (o->tag == "CyberExplosion" && o->ActiveSelf()) {
            // The saved damage has to reach the Damage component of the pooled object.
            EXPECT_EQ(o->GetComponent<Damage>()->m_Damage, 7.0f);
        }
    }
}

TEST_F(PlayerSpecialMoveTest, RollsDrawNothingWithoutTheUpgrades) {
    AddPool({"Spark", "CyberExplosion"});
    BuildPlayer();
    std::vector<RecordingEnemy*> enemies;
    for (int i = 0; i < 3; ++i) {
        enemies.push_back(&AddEnemy());
    }
    Tick();
    // Seeds the generator, lets the special move happen, and takes the next number. If it equals
    // the first number after the same seed, nothing was drawn in between. A draw made without the
    // upgrades would shift every later random result.
    engine::Random::InitState(99);
    Contacts(enemies, 3);
    Tick();
    const std::uint32_t next = engine::Random::NextU32();
    engine::Random::InitState(99);
    EXPECT_EQ(next, engine::Random::NextU32()) << "no draw was taken";
    // The counter restarts even when there is nothing to roll for.
    EXPECT_EQ(player->m_CurrentHitsToSpecialMove, 0);
    EXPECT_EQ(ActiveWithTag("Spark"), 0);
}

// Both upgrades are on with certain chances, so the code really tries to place its effects, while
// no pool was added to take them from.
TEST_F(PlayerSpecialMoveTest, NothingBreaksWithoutAPool) {
    store.SetInt("SparkIsOn", 1);
    store.SetFloat("SparkChanceToSpawn", 1.0f);
    store.SetInt("CyberExplosionIsOn", 1);
    store.SetFloat("CyberExplosionChanceToSpawn", 1.0f);
    BuildPlayer();
    std::vector<RecordingEnemy*> enemies;
    for (int i = 0; i < 3; ++i) {
        enemies.push_back(&AddEnemy());
    }
    Tick();
    Contacts(enemies, 3);
    EXPECT_EQ(player->m_CurrentHitsToSpecialMove, 0);
}

// ---------------------------------------------------------------------------------------
// The combo

class PlayerComboTest : public PlayerTestScene {};

// The limit is compared before the frame's time is added. At 1.0 the combo still holds, the
// counter then grows to about 1.017, and the next frame ends it. At 1.001 it ends at once, and at
// 0.5 two frames only reach 0.533.
TEST_F(PlayerComboTest, TimerAtAndPastTheComboDuration) {
    struct Case {
        float counter;
        int comboAfterOneFrame;
        bool onComboAfterOneFrame;
        int comboAfterTwoFrames;
    };
    // Duration 1 s. Exactly at the limit the combo holds for that frame and lapses next.
    const Case cases[] = {
        {0.5f, 5, true, 5},
        {1.0f, 5, true, 0},
        {1.001f, 0, false, 0},
        {3.0f, 0, false, 0},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BuildPlayer();
        Tick();
        player->counter = c.counter;
        // The count and the flag are set separately, because the timer has to clear both.
        player->SetCurrentCombo(5);
        player->m_IsOnCombo = true;
        Tick();
        EXPECT_EQ(player->CurrentCombo(), c.comboAfterOneFrame) << "counter " << c.counter;
        EXPECT_EQ(player->IsOnCombo(), c.onComboAfterOneFrame) << "counter " << c.counter;
        Tick();
        EXPECT_EQ(player->CurrentCombo(), c.comboAfterTwoFrames) << "counter " << c.counter;
    }
}

TEST_F(PlayerComboTest, ContactRestartsTheTimerAndHitTakenEndsTheCount) {
    BuildPlayer();
    RecordingEnemy& enemy = AddEnemy();
    Tick();
    TickSeconds(1.1);
    EXPECT_FALSE(player->IsOnCombo()) << "the timer ran out without a contact";
    enemy.gameObject().SetPosition({0.0f, 0.0f, 0.0f});
    Tick();
    EXPECT_TRUE(player->IsOnCombo());
    // One frame's time, not more than 1.1 seconds: the contact put the timer back to zero and the
    // same frame was then added.
    EXPECT_FLOAT_EQ(player->counter, kDt);
    player->SetCurrentCombo(4);  // as the enemy side reports kills

    player->TakeDamage(1.0f);
    EXPECT_EQ(player->CurrentCombo(), 0);
    EXPECT_FALSE(player->IsOnCombo());
    EXPECT_FLOAT_EQ(player->counter, kDt) << "a hit taken leaves the timer alone";
}

// With the upgrade the mode is on from the first frame, since the timer starts below its limit,
// and it ends when the timer passes one second. Without the upgrade it stays off throughout.
TEST_F(PlayerComboTest, ComboModeFollowsTheTimerOnlyWithTheExtraDamageUpgrade) {
    for (const bool upgrade : {false, true}) {
        TearDown();
        SetUp();
        store.SetInt("DamageIsOn", upgrade ? 1 : 0);
        BuildPlayer();
        Tick();
        EXPECT_EQ(animator->GetBool("ComboMode"), upgrade) << "upgrade " << upgrade;
        TickSeconds(1.1);
        EXPECT_FALSE(animator->GetBool("ComboMode")) << "lapsed; upgrade " << upgrade;
    }
}

// ---------------------------------------------------------------------------------------
// Set-up from the saved values

class PlayerSetUpTest : public PlayerTestScene {};

TEST_F(PlayerSetUpTest, AppliesTheSavedUpgrades) {
    // save fills the store before the player is built, and check looks at the player after its
    // first frame. The upgrade flags belong to the class and not to the object, so the fixture is
    // rebuilt for each case.
    struct Case {
        const char* name;
        std::function<void(engine::MemoryStore&)> save;
        std::function<void(const Player&)> check;
    };
    // Saved extra lives raise both the life and the initial life: 3 + 2 = 5. A missing "Tutorial"
    // key adds one point to the current life only, 4 against 3. The flags are not read alike: the
    // hyper strike needs exactly 1, so 2 leaves it off, while the spark and the explosion accept
    // any value but zero. Without a chance of its own the explosion takes the spark's.
    const Case cases[] = {
        {"fresh", [](engine::MemoryStore&) {},
         [](const Player& p) {
             EXPECT_EQ(p.m_Life, 3.0f);
             EXPECT_EQ(p.m_InitialLife, 3.0f);
             EXPECT_EQ(p.m_Damage, 2.0f);
             EXPECT_EQ(p.m_TimeToActivate, 2.0f);
             EXPECT_FALSE(Player::ExtraDamageUpgrade);
             EXPECT_FALSE(Player::SparkUpgrade);
             EXPECT_FALSE(Player::CyberExplosion);
             EXPECT_EQ(p.m_SparkChanceToSpawn, 0.5f);
             EXPECT_EQ(p.m_CyberExplosionChanceToSpawn, 0.5f) << "falls back to the spark's";
         }},
        {"extra lives", [](engine::MemoryStore& s) { s.SetInt("PlayerLife", 2); },
         [](const Player& p) {
             EXPECT_EQ(p.m_Life, 5.0f);
             EXPECT_EQ(p.m_InitialLife, 5.0f);
         }},
        {"tutorial", [](engine::MemoryStore& s) { s.DeleteKey("Tutorial"); },
         [](const Player& p) {
             EXPECT_EQ(p.m_Life, 4.0f);
             EXPECT_EQ(p.m_InitialLife, 3.0f);
         }},
        {"hyper strike",
         [](engine::MemoryStore& s) {
             s.SetInt("HyperStrikeIsOn", 1);
             s.SetFloat("HyperStrikeTimeToActivate", 1.5f);
             s.SetFloat("HyperStrikeMaxDamageCapacity", 6.0f);
         },
         [](const Player& p) {
             EXPECT_EQ(p.m_TimeToActivate, 1.5f);
             EXPECT_EQ(p.m_MaxBonusCapacity, 6.0f);
         }},
        {"hyper strike flag not 1",
         [](engine::MemoryStore& s) {
             s.SetInt("HyperStrikeIsOn", 2);
             s.SetFloat("HyperStrikeTimeToActivate", 1.5f);
         },
         [](const Player& p) { EXPECT_EQ(p.m_TimeToActivate, 2.0f); }},
        {"extra damage",
         [](engine::MemoryStore& s) {
             s.SetInt("DamageIsOn", 1);
             s.SetFloat("PlayerExtraDamage", 0.5f);
         },
         [](const Player& p) {
             EXPECT_TRUE(Player::ExtraDamageUpgrade);
             EXPECT_EQ(p.m_ExtraDamage, 0.5f);
             EXPECT_EQ(p.m_Damage, 2.5f);
         }},
        {"spark and explosion flags tested for non-zero",
         [](engine::MemoryStore& s) {
             s.SetInt("SparkIsOn", 2);
             s.SetFloat("SparkChanceToSpawn", 0.3f);
             s.SetInt("CyberExplosionIsOn", 5);
         },
         [](const Player& p) {
             EXPECT_TRUE(Player::SparkUpgrade);
             EXPECT_TRUE(Player::CyberExplosion);
             EXPECT_EQ(p.m_SparkChanceToSpawn, 0.3f);
             EXPECT_EQ(p.m_CyberExplosionChanceToSpawn, 0.3f);
         }},
        {"explosion chance saved",
         [](engine::MemoryStore& s) { s.SetFloat("CyberExplosionChanceToSpawn", 0.9f); },
         [](const Player& p) { EXPECT_EQ(p.m_CyberExplosionChanceToSpawn, 0.9f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.save(store);
        BuildPlayer();
        Tick();
        c.check(*player);
        EXPECT_EQ(player->m_DashCDCounter, player->m_DashCoolDown) << "first dash at once";
        // The dash target starts one full range of 4 below the pivot.
        EXPECT_TRUE(Near(player->m_DashTarget->LocalPosition().xy(), {0.0f, -4.0f}, 0.0f));
    }
}

// The store is filled with values that would change the player if they were read, so unchanged
// fields prove that the switch works. The life bar shows life over initial life: 3 / 6 = 0.5.
TEST_F(PlayerSetUpTest, WithoutSavedValuesNothingIsRead) {
    store.SetInt("PlayerLife", 2);
    store.SetInt("DamageIsOn", 1);
    store.SetFloat("PlayerExtraDamage", 0.5f);
    store.DeleteKey("Tutorial");
    ShieldButton::HaveShield = true;
    // The function changes the fields before the first frame, so the set-up already sees them.
    BuildPlayer([](Player& p) {
        p.m_LoadSavedValues = false;
        p.m_InitialLife = 6.0f;
        p.m_Damage = 9.0f;
    });
    Tick();
    EXPECT_EQ(player->m_Life, 3.0f);
    EXPECT_EQ(player->m_InitialLife, 6.0f);
    EXPECT_EQ(player->m_Damage, 9.0f);
    EXPECT_FALSE(Player::ExtraDamageUpgrade);
    // Even an owned shield stays hidden when saved values are off.
    EXPECT_FALSE(shield->ActiveSelf());
    EXPECT_FLOAT_EQ(lifeBar->fillAmount, 0.5f);
}

TEST_F(PlayerSetUpTest, TutorialLifeBarStartsAboveFull) {
    store.DeleteKey("Tutorial");
    BuildPlayer();
    Tick();
    // 4 points of life over an initial 3. The bar's value is not limited to 1, and the animator
    // receives the same number.
    EXPECT_FLOAT_EQ(lifeBar->fillAmount, 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(lifeBarAnimator->GetFloat("Energy"), 4.0f / 3.0f);
}

TEST_F(PlayerSetUpTest, LifeBarOfAMachineWithoutLifeIsEmpty) {
    BuildPlayer([](Player& p) {
        p.m_LoadSavedValues = false;
        p.m_Life = 0.0f;
    });
    Tick();
    EXPECT_EQ(lifeBar->fillAmount, 0.0f);
}

TEST_F(PlayerSetUpTest, TutorialStartLetsThePlayerMoveWhileEnabled) {
    BuildPlayer();
    Tick();
    EXPECT_FALSE(player->CanMove());
    Tutorial::TutorialStartEvent.Raise();
    EXPECT_TRUE(player->CanMove());

    player->SetCanMove(false);
    // From here the player is inactive and must not react to any of the three events. A revival
    // would show in the active state, and a victory would write the count of games.
    player->gameObject().SetActive(false);
    Tutorial::TutorialStartEvent.Raise();
    UIController::PlayerReviveEvent.Raise();
    SpawnController::OnWavesEnded.Raise();
    EXPECT_FALSE(player->CanMove());
    EXPECT_FALSE(player->gameObject().ActiveSelf()) << "no revive";
    EXPECT_FALSE(store.HasKey("GAMES_COUNT")) << "no victory";
}

// ---------------------------------------------------------------------------------------
// Vitality: hits, shield, death, victory and revive

class PlayerVitalityTest : public PlayerTestScene {
protected:
    void Ready() {
        // Loops call Ready several times on the same fixture object, so entries of the previous
        // case have to be removed.
        log.clear();
        BuildPlayer();
        Tick();
        player->SetCanMove(true);
        Player::TakeDamageEvent.Subscribe(this, [this] { log.push_back("hit"); });
        Player::GameOverEvent.Subscribe(this,
                                        [this](bool win) { log.push_back(win ? "win" : "lose"); });
    }
    std::vector<std::string> log;
};

TEST_F(PlayerVitalityTest, HitTakesItsValueTruncatedTowardsZero) {
    struct Case {
        float value;
        float lifeAfter;
    };
    // The fraction is dropped: 0.9 takes nothing and 2.7 takes 2, leaving 1. A hit that takes no
    // life still counts as a hit, with protection, a lost combo and an event.
    const Case cases[] = {{0.9f, 3.0f}, {1.0f, 2.0f}, {2.7f, 1.0f}, {0.0f, 3.0f}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Ready();
        player->SetCurrentCombo(4);
        player->TakeDamage(c.value);
        EXPECT_EQ(player->Life(), c.lifeAfter) << "hit of " << c.value;
        // Every accepted hit ends the combo, shields the machine and is announced.
        EXPECT_EQ(player->CurrentCombo(), 0);
        EXPECT_FALSE(player->m_CanTakeDamage);
        EXPECT_TRUE(animator->GetBool("Invulnerable"));
        EXPECT_EQ(log, (std::vector<std::string>{"hit"}));
        EXPECT_FALSE(Player::IsDead);
    }
}

TEST_F(PlayerVitalityTest, HitWhileInvulnerableChangesNothing) {
    Ready();
    player->TakeDamage(1.0f);
    player->SetCurrentCombo(3);
    // Still inside the protection of about one second. The combo set after the first hit also has
    // to survive the ignored one.
    TickSeconds(0.9);
    player->TakeDamage(1.0f);
    EXPECT_EQ(player->Life(), 2.0f);
    EXPECT_EQ(player->CurrentCombo(), 3);
    EXPECT_EQ(log.size(), 1u);
    TickSeconds(0.2);
    EXPECT_TRUE(player->m_CanTakeDamage);
    EXPECT_FALSE(animator->GetBool("Invulnerable"));
    player->TakeDamage(1.0f);
    EXPECT_EQ(player->Life(), 1.0f);
}

TEST_F(PlayerVitalityTest, TheProtectionAfterAHitLastsItsTimeInGameTime) {
    // Hits slow time down: protection counted in real time would end early.
    for (const float scale : {1.0f, 0.5f, 0.2f}) {
        SCOPED_TRACE(scale);
        TearDown();
        SetUp();
        Ready();
        engine::Time::SetTimeScale(scale);
        player->TakeDamage(1.0f);
        // The number of frames below is worked out from this scale, so a hit that changed it would
        // spoil the calculation.
        ASSERT_FLOAT_EQ(engine::Time::TimeScale(), scale);
        // A frame covers less game time when time runs slowly, so more frames are needed. For a
        // protection of 1 second that is 60 at full speed, 120 at half and 300 at a fifth.
        const int framesToEnd =
            static_cast<int>(std::lround(player->m_InvulnerabilityTime * 60.0f / scale));
        Tick(framesToEnd - 2);
        EXPECT_FALSE(player->m_CanTakeDamage) << "two frames before its end";
        player->TakeDamage(1.0f);
        EXPECT_EQ(player->Life(), 2.0f);
        Tick(4);
        EXPECT_TRUE(player->m_CanTakeDamage) << "two frames after its end";
        player->TakeDamage(1.0f);
        EXPECT_EQ(player->Life(), 1.0f);
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(PlayerVitalityTest, ShieldAbsorbsALethalHitAndClearsItsKey) {
    ShieldButton::HaveShield = true;
    store.SetInt("HaveShield", 1);
    // One point of life makes the hit of 5 deadly if the shield fails to absorb it.
    BuildPlayer([](Player& p) { p.m_Life = 1.0f; });
    Tick();
    ASSERT_TRUE(shield->ActiveSelf());
    Player::TakeDamageEvent.Subscribe(this, [this] { log.push_back("hit"); });
    player->SetCurrentCombo(2);

    player->TakeDamage(5.0f);
    EXPECT_EQ(player->Life(), 1.0f);
    EXPECT_FALSE(Player::IsDead);
    EXPECT_FALSE(ShieldButton::HaveShield);
    // The fallback of -1 tells a stored 0 from a key that is absent.
    EXPECT_EQ(store.GetInt("HaveShield", -1), 0);
    EXPECT_FALSE(shield->ActiveSelf());
    // Otherwise an ordinary hit.
    EXPECT_EQ(player->CurrentCombo(), 0);
    EXPECT_FALSE(player->m_CanTakeDamage);
    EXPECT_EQ(log, (std::vector<std::string>{"hit"}));

    // Waits until the protection from the first hit is over, otherwise the second would be ignored
    // whether or not the shield was gone.
    TickSeconds(1.1);
    player->TakeDamage(5.0f);
    EXPECT_TRUE(Player::IsDead) << "the shield was for one hit";
}

TEST_F(PlayerVitalityTest, LethalHitRunsTheDeathAndTheEventInsideTakeDamage) {
    // The pool holds a single object, so index 0 further down is the explosion.
    AddPool({"Explosion"}, 1);
    Ready();
    GameController::DataCurrency = 42;
    player->gameObject().SetPosition({1.0f, -2.0f, 0.0f});
    Tap({3.0f, 0.0f});
    Tick();  // a dash is travelling

    // The state as seen from inside the game-over event. The start values are the opposite of what
    // is expected, so an event that is never raised fails each check instead of passing by chance.
    struct AtEvent {
        bool dead = false;
        bool colliderOn = true;
        bool canTakeDamage = true;
        bool invulnerable = true;
        bool bodyShown = true;
        bool bladesShown = true;
        bool canSpawn = true;
        float timeScale = 1.0f;
        int savedData = -1;
        int gamesCount = -1;
    } at;
    // Subscribes under its own key, so it runs alongside the subscription made in Ready instead of
    // replacing it.
    Player::GameOverEvent.Subscribe(&at, [&](bool) {
        at.dead = Player::IsDead;
        at.colliderOn = collider->IsEnabled();
        at.canTakeDamage = player->m_CanTakeDamage;
        at.invulnerable = animator->GetBool("Invulnerable");
        at.bodyShown = body->IsEnabled();
        at.bladesShown = blades->ActiveSelf();
        at.canSpawn = SpawnController::CanSpawn;
        at.timeScale = engine::Time::TimeScale();
        at.savedData = store.GetInt("DataCurrency", -1);
        at.gamesCount = store.GetInt("GAMES_COUNT", -1);
    });
    SpawnController::CanSpawn = true;
    const Vector2 diedAt = PlayerPos();

    player->TakeDamage(3.0f);
    // The game-over event is raised during the hit, before the hit itself is announced. Listeners
    // to the hit event therefore already find the player dead.
    EXPECT_EQ(log, (std::vector<std::string>{"lose", "hit"}));
    EXPECT_TRUE(at.dead);
    EXPECT_FALSE(at.colliderOn);
    EXPECT_FALSE(at.canTakeDamage);
    EXPECT_FALSE(at.invulnerable) << "the invulnerability begins after the game-over event";
    EXPECT_FALSE(at.bodyShown);
    EXPECT_FALSE(at.bladesShown);
    EXPECT_FALSE(at.canSpawn);
    EXPECT_FLOAT_EQ(at.timeScale, 0.2f);
    EXPECT_EQ(at.savedData, 42);
    EXPECT_EQ(at.gamesCount, 1);
    EXPECT_TRUE(animator->GetBool("Invulnerable"));
    EXPECT_FALSE(player->CanMove());
    EXPECT_FALSE(player->m_CanWalk);
    EXPECT_TRUE(player->gameObject().ActiveSelf()) << "the machine is only hidden";
    ASSERT_EQ(ActiveWithTag("Explosion"), 1);
    EXPECT_TRUE(
        Near(GenericObjectPooling::instance->m_PooledObjects[0]->Position().xy(), diedAt, 0.0001f));

    Tick(10);
    EXPECT_TRUE(Near(PlayerPos(), diedAt, 0.0001f)) << "the dash was stopped";
    TickSeconds(2.5);  // 0.5 s of game time at a fifth of the speed
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(player->CanMove());
    // About 1.1 seconds of game time since the hit: 0.5 in slow motion and 0.6 at full speed, just
    // past the protection.
    TickSeconds(0.6);
    EXPECT_TRUE(player->m_CanTakeDamage) << "the invulnerability has ended";
    EXPECT_FALSE(collider->IsEnabled()) << "but no contact can reach the machine";
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(PlayerVitalityTest, DeathWithoutAnExplosionInThePoolGoesOn) {
    // A pool exists but has no "Explosion", which is a different path from having no pool at all.
    AddPool({"Spark"}, 1);
    Ready();
    player->TakeDamage(10.0f);
    EXPECT_TRUE(Player::IsDead);
    EXPECT_EQ(log, (std::vector<std::string>{"lose", "hit"}));
}

// Unlike a death, a victory leaves the collider, the body and the movement on, so the dash under
// way arrives. Movement is only taken away when time returns to full speed.
TEST_F(PlayerVitalityTest, VictoryKeepsTheMachineUntilTheSlowMotionEnds) {
    Ready();
    GameController::DataCurrency = 17;
    Tap({4.0f, 0.0f});
    Tick();
    SpawnController::OnWavesEnded.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"win"}));
    EXPECT_FALSE(Player::IsDead);
    EXPECT_TRUE(collider->IsEnabled());
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_TRUE(player->CanMove());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
    EXPECT_EQ(store.GetInt("DataCurrency", -1), 17);
    EXPECT_EQ(store.GetInt("GAMES_COUNT", -1), 1);
    TickSeconds(2.6);
    EXPECT_TRUE(Near(PlayerPos(), {4.0f, 0.0f}, kArrival)) << "the dash went on";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(player->CanMove());
}

TEST_F(PlayerVitalityTest, ReviveRestoresTheMachineAtTheCentre) {
    Ready();
    player->gameObject().SetPosition({2.0f, 3.0f, 0.0f});
    player->TakeDamage(3.0f);
    // Long enough for the slow motion of the death to end: 2.5 seconds at a fifth of the speed,
    // then half a second at full speed.
    TickSeconds(3.0);
    SpawnController::CanSpawn = false;

    UIController::PlayerReviveEvent.Raise();
    EXPECT_FALSE(Player::IsDead);
    EXPECT_TRUE(collider->IsEnabled());
    EXPECT_TRUE(SpawnController::CanSpawn);
    EXPECT_TRUE(blades->ActiveSelf());
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_TRUE(Near(PlayerPos(), {0.0f, 0.0f}, 0.0f));
    EXPECT_TRUE(reviveBlast->ActiveSelf());
    EXPECT_TRUE(player->CanMove());
    EXPECT_EQ(player->Life(), player->m_InitialLife);
    EXPECT_FALSE(player->m_CanTakeDamage) << "protected from here";
    // The killing hit took the ability to walk away and the revival does not return it; only an
    // arriving dash does.
    EXPECT_FALSE(player->m_CanWalk) << "walks again after its next dash";

    TickSeconds(1.1);
    EXPECT_TRUE(player->m_CanTakeDamage);
}

TEST_F(PlayerVitalityTest, ReviveSoonAfterTheKillingHitStillProtectsForTheFullTime) {
    Ready();
    player->TakeDamage(3.0f);
    TickSeconds(2.5);  // 0.5 s of game time: half the invulnerability of the killing hit
    UIController::PlayerReviveEvent.Raise();
    // The countdown of the killing hit had half a second left at the revival and would have ended
    // by now. The player must still be protected, so the revival has to replace that countdown
    // with a new one, which ends about 1 second after it.
    TickSeconds(0.75);
    EXPECT_FALSE(player->m_CanTakeDamage);
    TickSeconds(0.35);
    EXPECT_TRUE(player->m_CanTakeDamage);
}

TEST_F(PlayerVitalityTest, PlayTimeOfEachDeathCountsFromTheRunsFirstFrame) {
    Ready();
    const float start = player->m_GameStartTime;
    TickSeconds(1.0);
    const float firstDeath = engine::Time::GameTime();
    player->TakeDamage(3.0f);
    TickSeconds(4.0);
    UIController::PlayerReviveEvent.Raise();
    TickSeconds(2.0);
    const float secondDeath = engine::Time::GameTime();
    player->TakeDamage(3.0f);
    EXPECT_EQ(store.GetInt("GAMES_COUNT", -1), 2);
    // Both deaths count from the same start, so the first stretch is in the sum twice. The first
    // comes after about 1 second. The 4 seconds that follow give 0.5 + 1.5 = 2 of game time, and 2
    // more pass after the revival, so the second counts about 5 and the total is about 6.
    EXPECT_NEAR(store.GetFloat("GAME_PLAY_TIME_COUNT", -1.0f),
                (firstDeath - start) + (secondDeath - start), 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"lose", "hit", "lose", "hit"}));
}

TEST_F(PlayerVitalityTest, ReviveInTheTutorialGivesOnePointLessThanTheStart) {
    store.DeleteKey("Tutorial");
    Ready();
    ASSERT_EQ(player->Life(), 4.0f);
    player->TakeDamage(4.0f);
    TickSeconds(3.0);
    UIController::PlayerReviveEvent.Raise();
    // The revival gives back the initial life of 3, and the tutorial's extra point was never part
    // of that.
    EXPECT_EQ(player->Life(), 3.0f);
}
