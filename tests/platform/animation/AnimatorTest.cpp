/*
 * Drives an Animator state machine through its states, parameters, transitions and events, and
 * checks the state and time it ends up with. The fixture builds one machine on an object in a live
 * scene; tests advance it either by whole engine frames with Tick or directly with Step, which
 * lets them choose exact times. An update first looks for a transition and then plays time, so a
 * state that reaches its end is left on the following update. Several tests put a second Animator
 * on the same object to get a machine with states of its own.
 */
#include "platform/animation/Animator.h"

#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// At this frame length 30 frames make 0.5 s, the length of the Hit state.
constexpr double kFrame = 1.0 / 60.0;

// Idle (looping) <-> Run by "Speed"; any state -> Hit on "GetHit"; Hit back to Idle at
// its end; Idle -> Dead on "Dead"; Idle -> Stance on the integer "Mode" == 2.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::SetSceneList({SceneEntry{"test", nullptr}});
        // The scene has to be loaded before the next line can create an object in it.
        engine.LoadFirstScene(0);
        object = &engine.ActiveScene()->CreateObject("enemy");
        anim = &object->AddComponent<Animator>();
        // The first state added is the one the machine starts in, so Idle has to stay first.
        anim->AddState("Idle", 1.0f, true);
        anim->AddState("Run", 0.5f, true);
        anim->AddState("Hit", 0.5f, false);
        anim->AddState("Dead", 1.0f, false);
        anim->AddState("Stance", 1.0f, false);
        anim->AddTrigger("GetHit");
        anim->AddBool("Dead");
        anim->AddFloat("Speed");
        // A default other than zero, so that a Rebind which merely cleared the parameters would be
        // noticed.
        anim->AddFloat("Energy", 1.0f);
        anim->AddInt("Mode");
        // Any-state transitions are tried before a state's own, so GetHit wins over the Idle
        // transitions below when both could be taken.
        anim->AddTransition(AnimatorTransition::FromAny("Hit").WhenTrigger("GetHit"));
        anim->AddTransition(AnimatorTransition::From("Hit", "Idle").AfterExitTime(1.0f));
        anim->AddTransition(AnimatorTransition::From("Idle", "Dead").WhenBool("Dead", true));
        // The way into Run needs more than 0.5 and the way back less than 0.1. A speed of 0.3
        // therefore changes nothing in either state.
        anim->AddTransition(AnimatorTransition::From("Idle", "Run").WhenGreater("Speed", 0.5f));
        anim->AddTransition(AnimatorTransition::From("Run", "Idle").WhenLess("Speed", 0.1f));
        anim->AddTransition(AnimatorTransition::From("Idle", "Stance").WhenEquals("Mode", 2));
    }

    // Advances the whole engine, so the animator gets its time from the engine's frames and is
    // subject to the time scale and to its object being active.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(kFrame);
        }
    }

    Engine engine;
    // Both pointers are filled by SetUp and point into the scene; the fixture does not own them.
    GameObject* object = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInTheFirstStateAdded) {
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.0f);
}

// A trigger is lowered by the transition that uses it. The serial counts entries into states, so
// it reveals a second entry into Hit that the state name alone would hide.
TEST_F(AnimatorTest, TriggerFiresItsTransitionAndIsConsumed) {
    anim->SetTrigger("GetHit");
    EXPECT_TRUE(anim->IsTriggerSet("GetHit"));
    Tick();
    EXPECT_EQ(anim->CurrentStateName(), "Hit");
    EXPECT_FALSE(anim->IsTriggerSet("GetHit"));
    // Consumed: the next frames do not enter Hit again.
    const auto serial = anim->StateSerial();
    // Six frames in all are 0.1 s, well short of Hit's 0.5 s, so the exit to Idle cannot change
    // the serial either.
    Tick(5);
    EXPECT_EQ(anim->StateSerial(), serial);
}

TEST_F(AnimatorTest, TriggerThatNoTransitionUsesStaysSetUntilReset) {
    // SetUp declares no parameter of this name; setting it is enough to create it.
    anim->SetTrigger("Unused");
    Tick(3);
    EXPECT_TRUE(anim->IsTriggerSet("Unused"));
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    anim->ResetTrigger("Unused");
    EXPECT_FALSE(anim->IsTriggerSet("Unused"));
}

// Setting a trigger only raises it. Transitions are looked at in the update, so a reset before
// then leaves nothing to act on.
TEST_F(AnimatorTest, ResetTriggerBeforeTheUpdateCancelsTheTransition) {
    anim->SetTrigger("GetHit");
    anim->ResetTrigger("GetHit");
    Tick();
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTriggerReentersTheSameState) {
    anim->SetTrigger("GetHit");
    Tick();
    const auto serial = anim->StateSerial();
    Tick(10);
    anim->SetTrigger("GetHit");
    Tick();
    EXPECT_EQ(anim->CurrentStateName(), "Hit");
    // Exactly one more entry: the any-state transition may lead from Hit into Hit, which starts
    // the state over.
    EXPECT_EQ(anim->StateSerial(), serial + 1);
    // One frame after the new entry is about 0.017 s. Without a restart the time would be about
    // 0.18 s, from the eleven frames already played.
    EXPECT_LT(anim->StateTime(), 0.02);
}

// With NotToSelf the any-state transition is passed over while its target is the current state,
// and a transition passed over does not use up its trigger. The trigger then fires from the next
// state that allows it.
TEST_F(AnimatorTest, NotToSelfKeepsTheTriggerForLater) {
    // This machine is advanced by Step alone, so its times are exactly those given below.
    Animator& a = object->AddComponent<Animator>();
    a.AddState("Idle", 1.0f, true);
    a.AddState("Flash", 0.1f, false);
    a.AddTransition(AnimatorTransition::FromAny("Flash").WhenTrigger("Damage").NotToSelf());
    a.AddTransition(AnimatorTransition::From("Flash", "Idle").AfterExitTime());
    a.SetTrigger("Damage");
    a.Step(0.01f);
    ASSERT_EQ(a.CurrentStateName(), "Flash");
    a.SetTrigger("Damage");
    a.Step(0.2f);  // already in Flash: the trigger waits
    EXPECT_TRUE(a.IsTriggerSet("Damage"));
    a.Step(0.01f);  // back to Idle
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    a.Step(0.01f);  // and the waiting trigger fires
    EXPECT_EQ(a.CurrentStateName(), "Flash");
}

TEST_F(AnimatorTest, ExitTimeReturnsToIdleAfterTheStateLength) {
    anim->SetTrigger("GetHit");
    Tick();  // enters Hit and plays one frame
    // 29 frames in Hit are about 0.483 s, a normalised time of about 0.967, just before the exit
    // time of 1.
    Tick(28);
    EXPECT_EQ(anim->CurrentStateName(), "Hit");
    EXPECT_LT(anim->NormalizedTime(), 1.0f);
    Tick(2);  // reaches 0.5 s; the exit is taken on the update after
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ConditionsOnParameters) {
    struct Case {
        const char* what;
        // The lambdas below capture nothing, which is what lets them convert to plain function
        // pointers.
        void (*set)(Animator&);
        const char* expected;
    };
    // Each row sets one parameter while in Idle. WhenGreater is strict, so exactly 0.5 stays in
    // Idle while 0.6 goes to Run. The misspelt "Deadd" makes a parameter that no transition looks
    // at.
    const Case cases[] = {
        {"bool true", [](Animator& a) { a.SetBool("Dead", true); }, "Dead"},
        {"bool false", [](Animator& a) { a.SetBool("Dead", false); }, "Idle"},
        {"float above", [](Animator& a) { a.SetFloat("Speed", 0.6f); }, "Run"},
        {"float at threshold", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Idle"},
        {"int equal", [](Animator& a) { a.SetInteger("Mode", 2); }, "Stance"},
        {"int other", [](Animator& a) { a.SetInteger("Mode", 3); }, "Idle"},
        {"unknown parameter", [](Animator& a) { a.SetBool("Deadd", true); }, "Idle"},
    };
    for (const Case& c : cases) {
        // Dead has no transition of its own, so without this the first row would leave the machine
        // there for all the rows after it.
        anim->Rebind();
        c.set(*anim);
        anim->Step(0.01f);
        EXPECT_EQ(anim->CurrentStateName(), c.expected) << c.what;
    }
}

// A transition whose first condition asks for a raised flag: taken only when that
// parameter is a flag and up (and the rest hold), never for a number whose flag was set
// by hand or for a parameter the machine does not have.
TEST_F(AnimatorTest, AFlagConditionHoldsOnlyForARaisedFlagOfThatName) {
    struct Case {
        const char* what;
        void (*add)(Animator&);  // the parameter "P" (and "F") as the case has them
        void (*set)(Animator&);
        bool alsoAboveHalf;  // a second condition: "F" > 0.5
        bool taken;
    };
    // The int and float rows start at 1 and then have a bool set under the same name. Neither the
    // number nor that flag may satisfy a WhenTrigger condition, whereas a real bool that is up
    // does.
    const Case cases[] = {
        {"trigger up", [](Animator& a) { a.AddTrigger("P"); },
         [](Animator& a) { a.SetTrigger("P"); }, false, true},
        {"trigger down", [](Animator& a) { a.AddTrigger("P"); }, [](Animator&) {}, false, false},
        {"trigger up and reset", [](Animator& a) { a.AddTrigger("P"); },
         [](Animator& a) {
             a.SetTrigger("P");
             a.ResetTrigger("P");
         },
         false, false},
        {"bool up", [](Animator& a) { a.AddBool("P"); }, [](Animator& a) { a.SetBool("P", true); },
         false, true},
        {"bool up and down", [](Animator& a) { a.AddBool("P"); },
         [](Animator& a) {
             a.SetBool("P", true);
             a.SetBool("P", false);
         },
         false, false},
        {"int with its flag set", [](Animator& a) { a.AddInt("P", 1); },
         [](Animator& a) { a.SetBool("P", true); }, false, false},
        {"float with its flag set", [](Animator& a) { a.AddFloat("P", 1.0f); },
         [](Animator& a) { a.SetBool("P", true); }, false, false},
        {"no such parameter", [](Animator& a) { a.AddTrigger("Q"); },
         [](Animator& a) { a.SetTrigger("Q"); }, false, false},
        {"trigger up, second condition false", [](Animator& a) { a.AddTrigger("P"); },
         [](Animator& a) { a.SetTrigger("P"); }, true, false},
        {"trigger up, second condition true", [](Animator& a) { a.AddTrigger("P"); },
         [](Animator& a) {
             a.SetTrigger("P");
             a.SetFloat("F", 0.75f);
         },
         true, true},
    };
    for (const Case& c : cases) {
        // A new object for each row, since the rows declare "P" with different types.
        GameObject& o = engine.ActiveScene()->CreateObject(c.what);
        Animator& a = o.AddComponent<Animator>();
        a.AddState("Rest", 1.0f, true);
        a.AddState("Go", 1.0f, true);
        a.AddFloat("F");
        c.add(a);
        AnimatorTransition t = AnimatorTransition::FromAny("Go").WhenTrigger("P");
        if (c.alsoAboveHalf) {
            // Adds the condition to t itself, so the returned value is not needed. Both conditions
            // must then hold.
            t.WhenGreater("F", 0.5f);
        }
        a.AddTransition(std::move(t));
        // Runs once before anything is set. The int and float rows already hold 1 here, and since
        // nothing leaves Go, a transition wrongly taken now would still show in the final check.
        a.Step(0.01f);
        c.set(a);
        a.Step(0.01f);
        EXPECT_EQ(a.CurrentStateName(), c.taken ? "Go" : "Rest") << c.what;
    }
}

TEST_F(AnimatorTest, FloatDrivesThereAndBack) {
    anim->SetFloat("Speed", 1.0f);
    anim->Step(0.01f);
    ASSERT_EQ(anim->CurrentStateName(), "Run");
    anim->SetFloat("Speed", 0.3f);  // between the two thresholds: stays
    anim->Step(0.01f);
    EXPECT_EQ(anim->CurrentStateName(), "Run");
    anim->SetFloat("Speed", 0.0f);
    anim->Step(0.01f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AtMostOneTransitionPerUpdate) {
    // Idle -> Dead and then Dead -> nothing; but Any -> Hit would win first.
    anim->SetBool("Dead", true);
    // Both Idle to Dead and any state to Hit can now be taken, but the single Step may take just
    // one of them.
    anim->SetTrigger("GetHit");
    anim->Step(0.01f);
    EXPECT_EQ(anim->CurrentStateName(), "Hit");  // any-state transitions come first
    // A bool is a level and not a pulse: it stays up until it is set down.
    EXPECT_TRUE(anim->GetBool("Dead"));
}

TEST_F(AnimatorTest, RebindRestoresDefaultsAndTheInitialState) {
    anim->SetFloat("Energy", 0.25f);
    anim->SetBool("Dead", true);
    anim->SetTrigger("Unused");
    anim->SetInteger("Mode", 7);
    // Takes Idle to Dead and plays 0.3 s there, so that state, time and parameters all differ from
    // their defaults before the Rebind.
    anim->Step(0.3f);
    ASSERT_EQ(anim->CurrentStateName(), "Dead");

    anim->Rebind();
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_DOUBLE_EQ(anim->StateTime(), 0.0);
    // Back to the declared default of 1, not to zero.
    EXPECT_FLOAT_EQ(anim->GetFloat("Energy"), 1.0f);
    EXPECT_FALSE(anim->GetBool("Dead"));
    // A trigger made by setting it, without a declaration, is cleared as well.
    EXPECT_FALSE(anim->IsTriggerSet("Unused"));
    EXPECT_EQ(anim->GetInteger("Mode"), 0);
}

TEST_F(AnimatorTest, DeactivatingRebindsUnlessAskedToKeepState) {
    anim->SetBool("Dead", true);
    anim->Step(0.1f);
    // Switching the object off and on acts like a Rebind: the state and the parameters both go
    // back to their start values.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_FALSE(anim->GetBool("Dead"));

    // With the flag up, the same off and on leaves the machine in Dead.
    anim->keepStateOnDisable = true;
    anim->SetBool("Dead", true);
    anim->Step(0.1f);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(anim->CurrentStateName(), "Dead");
}

TEST_F(AnimatorTest, EventFiresOnceAtItsNormalisedTime) {
    int halfway = 0;
    anim->AddEvent("Hit", AnimationEvent::AtNormalizedTime(0.5f, [&] { ++halfway; }));
    anim->SetTrigger("GetHit");
    // A step of zero length still takes the transition, so Hit begins at exactly 0 and the steps
    // below add up without an offset.
    anim->Step(0.0f);  // enters Hit
    anim->Step(0.2f);
    EXPECT_EQ(halfway, 0);
    anim->Step(0.05f);  // 0.25 s: exactly half of 0.5 s
    EXPECT_EQ(halfway, 1);
    // 0.45 s is past the event, and the long step after it runs beyond the end of Hit. Neither may
    // fire the event again.
    anim->Step(0.2f);
    anim->Step(1.0f);
    EXPECT_EQ(halfway, 1);
}

TEST_F(AnimatorTest, EventAtAbsoluteTimeAndAtEntry) {
    std::vector<std::string> log;
    // Added before the entry event but logged after it, as the log follows the time in the state
    // and not the order of adding.
    anim->AddEvent("Hit", AnimationEvent::AtTime(0.1f, [&] { log.push_back("0.1s"); }));
    anim->AddEvent("Hit", AnimationEvent::AtNormalizedTime(0.0f, [&] { log.push_back("start"); }));
    anim->SetTrigger("GetHit");
    // An event at time 0 fires on entry, even though this step plays no time.
    anim->Step(0.0f);
    EXPECT_EQ(log, std::vector<std::string>({"start"}));
    // Crosses 0.1 s and fires that event alone; the entry event is already behind.
    anim->Step(0.3f);
    EXPECT_EQ(log, std::vector<std::string>({"start", "0.1s"}));
}

TEST_F(AnimatorTest, DisableWhenFinishedDeactivatesTheObjectOnce) {
    int calls = 0;
    Animator& blast = object->AddComponent<Animator>();
    blast.AddState("Explode", 0.5f, false);
    // The handler switches off the object that owns the animator while that animator is still
    // being updated.
    blast.AddEvent("Explode", AnimationEvent::AtEnd([&] {
                       ++calls;
                       object->SetActive(false);
                   }));
    Tick(29);  // 29 frames < 0.5 s
    EXPECT_TRUE(object->ActiveSelf());
    // 31 frames are about 0.517 s, past the end whatever the rounding of the frame sums.
    Tick(2);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(calls, 1);
    // Back from the pool it plays from the start and disables itself again.
    object->SetActive(true);
    // keepStateOnDisable is not set on this animator, so it starts over when the object comes back
    // and its end event can fire a second time.
    EXPECT_EQ(blast.CurrentStateName(), "Explode");
    Tick(31);
    EXPECT_EQ(calls, 2);
}

// The event sits at 0.5 of each loop and Idle lasts 1 s, so it is due at 0.5, 1.5, 2.5 s and so
// on. A step must fire it once for every such point it crosses, not once per step.
TEST_F(AnimatorTest, LoopingEventFiresEveryLoopEvenInOneLongStep) {
    int beats = 0;
    anim->AddEvent("Idle", AnimationEvent::AtNormalizedTime(0.5f, [&] { ++beats; }));
    anim->Step(0.4f);
    EXPECT_EQ(beats, 0);
    anim->Step(0.2f);  // 0.6
    EXPECT_EQ(beats, 1);
    anim->Step(2.0f);  // 2.6: passes 1.5 and 2.5
    EXPECT_EQ(beats, 3);
    EXPECT_NEAR(anim->NormalizedTime(), 0.6f, 1e-5f);
}

TEST_F(AnimatorTest, EventThatLeavesTheStateStopsTheRestOfItsEvents) {
    int later = 0;
    // Play changes the state at once, from inside the event handler.
    anim->AddEvent("Hit", AnimationEvent::AtTime(0.1f, [&] { anim->Play("Idle"); }));
    anim->AddEvent("Hit", AnimationEvent::AtTime(0.2f, [&] { ++later; }));
    anim->Play("Hit");
    // One step crosses both 0.1 s and 0.2 s. The first event leaves Hit, so the second, which
    // belongs to Hit, must not run.
    anim->Step(0.3f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_EQ(later, 0);
}

TEST_F(AnimatorTest, SpeedAndUnscaledTime) {
    Tick();  // Start ran; Update now runs every frame
    anim->speed = 2.0f;
    anim->Rebind();
    // 30 frames are 0.5 s of game time, and a speed of 2 makes that 1 s in the state.
    Tick(30);
    EXPECT_NEAR(anim->StateTime(), 1.0, 1e-4);

    Time::SetTimeScale(0.0f);
    anim->Rebind();
    Tick(30);
    EXPECT_DOUBLE_EQ(anim->StateTime(), 0.0);  // game time stands still

    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    anim->speed = 1.0f;
    // The state time is still 0 from the check above, so the 0.5 s found below comes from unscaled
    // time alone.
    Tick(30);
    EXPECT_NEAR(anim->StateTime(), 0.5, 1e-4);
    // The time scale is static and outlives this test, so it has to be put back for the tests that
    // follow.
    Time::SetTimeScale(1.0f);
}

// With no states at all the state name is empty, but setters still create the parameters they
// name. A step leaves a trigger up, as there is no transition to use it, and reading a name that
// was never set gives false.
TEST_F(AnimatorTest, WithoutStatesParametersStillWork) {
    Animator& bare = object->AddComponent<Animator>();
    bare.SetTrigger("Go");
    bare.SetFloat("Avaliable", 1.0f);
    bare.SetInteger("Rank", 3);
    bare.Step(0.1f);
    EXPECT_EQ(bare.CurrentStateName(), "");
    EXPECT_TRUE(bare.IsTriggerSet("Go"));
    EXPECT_FLOAT_EQ(bare.GetFloat("Avaliable"), 1.0f);
    EXPECT_EQ(bare.GetInteger("Rank"), 3);
    EXPECT_FALSE(bare.GetBool("Missing"));
}

TEST_F(AnimatorTest, NormalisedTimeWrapsWhenLoopingAndHoldsWhenNot) {
    // One loop of Idle and a quarter: the whole loop is dropped and 0.25 remains.
    anim->Step(1.25f);
    EXPECT_NEAR(anim->NormalizedTime(), 0.25f, 1e-5f);
    anim->Play("Dead");
    // Dead lasts 1 s and does not loop, so after 3 s it rests at its end.
    anim->Step(3.0f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.0f);
}

// Transitions may name states and parameters that come later, and a parameter set before
// it is declared declares it: each is found once it exists, between any two steps.
TEST_F(AnimatorTest, NamesAddedAfterTheFirstStepsAreFound) {
    Animator& late = object->AddComponent<Animator>();
    late.AddState("A", 1.0f, true);
    late.AddTransition(AnimatorTransition::From("A", "B").WhenTrigger("Go"));
    late.AddTransition(AnimatorTransition::From("B", "C").WhenBool("Later", true));
    late.SetTrigger("Go");
    // The trigger is up, but the target is missing, so the transition is not taken and the trigger
    // is not used up. It takes effect below without being set again.
    late.Step(0.1f);
    EXPECT_EQ(late.CurrentStateName(), "A") << "no state B yet";
    late.AddState("B", 1.0f, true);
    late.Step(0.1f);
    EXPECT_EQ(late.CurrentStateName(), "B");
    late.AddState("C", 1.0f, true);
    late.Step(0.1f);
    EXPECT_EQ(late.CurrentStateName(), "B") << "no parameter Later yet";
    late.SetBool("Later", true);
    late.Step(0.1f);
    EXPECT_EQ(late.CurrentStateName(), "C");
}

// Each state tries only the transitions that may leave it; the order must still be any
// state first, then its own, each in the order added, whatever order they were added in,
// and transitions added between steps join in.
TEST_F(AnimatorTest, TransitionsAreTriedInTheSameOrderFromEveryState) {
    Animator& m = object->AddComponent<Animator>();
    m.AddState("A", 1.0f, true);
    m.AddState("B", 1.0f, true);
    m.AddState("A", 1.0f, true);  // a second of the name is never entered
    m.AddState("C", 1.0f, true);
    // The transitions are mixed on purpose: three share the ToB trigger from A or from an unknown
    // state, and the any-state one comes after an own one with the same trigger. A wrong order
    // therefore ends in a different state or with a different trigger left.
    m.AddTransition(AnimatorTransition::From("A", "B").WhenTrigger("ToB"));
    m.AddTransition(AnimatorTransition::From("Nowhere", "C").WhenTrigger("ToB"));
    m.AddTransition(AnimatorTransition::From("A", "B").WhenTrigger("ToC"));
    m.AddTransition(AnimatorTransition::FromAny("C").WhenTrigger("ToC").NotToSelf());
    m.AddTransition(AnimatorTransition::From("A", "C").WhenTrigger("ToB"));
    m.AddTransition(AnimatorTransition::From("C", "A").AfterExitTime(0.5f));
    m.AddTransition(AnimatorTransition::From("B", "Missing").WhenTrigger("ToB"));
    m.AddTransition(AnimatorTransition::From("B", "C").WhenTrigger("ToB"));

    struct Case {
        const char* from;
        float playFrom;  // normalised time to start from
        const char* trigger;
        const char* expected;
        bool triggerLeft;
    };
    // In the last row C starts at 0.6, past its exit time of 0.5. The any-state transition is
    // barred by NotToSelf, so the exit to A is taken, and as it does not ask for ToC that trigger
    // stays up.
    const Case cases[] = {
        {"A", 0.0f, "ToB", "B", false},  // the first of two own transitions
        {"B", 0.0f, "ToB", "C", false},  // one to a missing state is passed over
        {"A", 0.0f, "ToC", "C", false},  // any state before an own one added earlier
        {"C", 0.0f, "ToC", "C", true},   // not to itself; exit time not reached
        {"C", 0.6f, "ToC", "A", true},   // its own transition once the exit time passes
    };
    for (const Case& c : cases) {
        // Also lowers the trigger that an earlier row may have left up.
        m.Rebind();
        m.Play(c.from, c.playFrom);
        m.SetTrigger(c.trigger);
        m.Step(0.01f);
        EXPECT_EQ(m.CurrentStateName(), c.expected) << c.from << " on " << c.trigger;
        EXPECT_EQ(m.IsTriggerSet(c.trigger), c.triggerLeft) << c.from << " on " << c.trigger;
    }

    m.AddState("D", 1.0f, true);
    m.AddTransition(AnimatorTransition::FromAny("D").WhenTrigger("ToD"));
    m.AddTransition(AnimatorTransition::From("D", "B").WhenTrigger("ToB"));
    // The last row left ToC up. Its any-state transition was added before the one for ToD and
    // would otherwise win the next step.
    m.Rebind();
    m.SetTrigger("ToD");
    m.Step(0.01f);
    EXPECT_EQ(m.CurrentStateName(), "D");
    // From D only its own transition answers to ToB; those listed for A and B must not be tried.
    m.SetTrigger("ToB");
    m.Step(0.01f);
    EXPECT_EQ(m.CurrentStateName(), "B");
}

}  // namespace
