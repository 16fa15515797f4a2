/*
 * Checks when coroutines started on a component resume, stop and end as the engine ticks. A
 * Recorder in a one-scene engine writes what happened together with the frame number, and the
 * tests compare that log with the expected frames. Frames() drives everything: one Tick of 1/60 s
 * real time, which the time scale turns into game time. Starting a routine runs it up to its first
 * wait at once, so entries can appear before any tick.
 */
#include "platform/engine/Engine.h"
#include "platform/routine/Waits.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// The log pointer has to be set before a routine that writes to it is started.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    void Say(const std::string& s) { log->push_back(s + "@" + std::to_string(Time::FrameCount())); }

    Routine Steps() {
        Say("a");
        co_await NextFrame();
        Say("b");
        co_await WaitForSeconds(0.1f);
        Say("c");
    }
    Routine Timed(float t) {
        co_await WaitForSeconds(t);
        Say("timed");
    }
    Routine Real(float t) {
        co_await WaitForSecondsRealtime(t);
        Say("real");
    }
    Routine Fixed() {
        co_await WaitForFixedStep();
        Say("fixed");
    }
    // The wait is one frame long at time scale 1, so it logs one tick per frame for as long as it
    // is alive.
    Routine Looping() {
        for (;;) {
            co_await WaitForSeconds(1.0f / 60.0f);
            Say("tick");
        }
    }
    Routine Child() {
        co_await NextFrame();
        co_await NextFrame();
        Say("child-end");
    }
    // The child is started as a routine of its own and the parent merely waits on it, so stopping
    // the parent leaves the child running.
    Routine Parent() {
        co_await StartCoroutine(Child());
        Say("parent-after");
    }
    // Ends itself in its second step, by stopping its handle or switching off its object.
    RoutineHandle self;
    Routine EndsItself(bool deactivate) {
        for (int step = 0;; ++step) {
            Say("step" + std::to_string(step));
            if (step == 1) {
                if (deactivate) {
                    gameObject().SetActive(false);
                } else {
                    StopCoroutine(self);
                }
            }
            // Still reached after the routine has been ended, because the code runs on to its next
            // wait. That wait must not bring it back.
            co_await NextFrame();
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list has to be in place before the engine loads entry 0 from it.
        SceneManager::SetSceneList({SceneEntry{"test", nullptr}});
        engine.LoadFirstScene(0);
        GameObject& go = engine.ActiveScene()->CreateObject("rec");
        rec = &go.AddComponent<Recorder>();
        rec->log = &log;
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            engine.Tick(dt);
        }
    }
    Engine engine;
    Recorder* rec = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartAndWaitsFollowInOrder) {
    Frames(1);  // frame 1
    rec->StartCoroutine(rec->Steps());
    EXPECT_EQ(log, (std::vector<std::string>{"a@1"}));
    Frames(1);
    EXPECT_EQ(log.back(), "b@2");
    // The wait starts at frame 2, so it is due at frame 8; rounding must not stretch it to a
    // seventh frame.
    Frames(6);  // 0.1 s is six frames of 1/60
    EXPECT_EQ(log.back(), "c@8");
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScale) {
    struct Case {
        float scale;
        int framesForHalfSecond;  // -1: never within 200 frames
    };
    // At scale 0.1 a frame adds 1/600 s of game time, so half a second takes 300 frames. At scale
    // 0 game time stands still.
    for (const Case c : {Case{1.0f, 30}, Case{0.1f, 300}, Case{0.0f, -1}}) {
        log.clear();
        Time::SetTimeScale(c.scale);
        rec->StartCoroutine(rec->Timed(0.5f));
        const std::int64_t start = Time::FrameCount();
        // One frame more than expected, so that a slightly late resume fails with its real frame
        // number in the log.
        const int limit = c.framesForHalfSecond < 0 ? 200 : c.framesForHalfSecond + 1;
        for (int i = 0; i < limit && log.empty(); ++i) {
            Frames(1);
        }
        if (c.framesForHalfSecond < 0) {
            EXPECT_TRUE(log.empty()) << "scale " << c.scale;
            // The wait is still pending here and would otherwise outlive its case.
            rec->StopAllCoroutines();
        } else {
            ASSERT_EQ(log.size(), 1u) << "scale " << c.scale;
            EXPECT_EQ(log[0], "timed@" + std::to_string(start + c.framesForHalfSecond))
                << "scale " << c.scale;
        }
    }
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScale) {
    for (const float scale : {0.0f, 0.1f, 1.0f}) {
        log.clear();
        Time::SetTimeScale(scale);
        const std::int64_t start = Time::FrameCount();
        rec->StartCoroutine(rec->Real(0.25f));
        // 0.25 s of real time is 15 frames of 1/60 at any scale, even 0.
        Frames(15);
        ASSERT_EQ(log.size(), 1u) << scale;
        EXPECT_EQ(log[0], "real@" + std::to_string(start + 15)) << scale;
    }
}

TEST_F(RoutineTest, FixedStepWaitsNeedAFixedStep) {
    Time::SetTimeScale(0.1f);
    rec->StartCoroutine(rec->Fixed());
    Frames(9);  // ten frames at scale 0.1 make one fixed step
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RoutineTest, StoppedRoutineResumesAfterTheInterruptedWait) {
    RoutineHandle h = rec->StartCoroutine(rec->Steps());  // a
    // Stopping through the handle only pauses: the routine keeps its place and can be started
    // again, unlike one ended by deactivation.
    h.Stop();
    Frames(5);
    EXPECT_EQ(log.size(), 1u);
    rec->StartCoroutine(h);  // the one-frame wait counts as done: b now
    EXPECT_EQ(log.back(), "b@5");
    Frames(6);
    EXPECT_EQ(log.back(), "c@11");
    EXPECT_TRUE(h.HasEnded());
    rec->StartCoroutine(h);  // finished: nothing
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesForGood) {
    RoutineHandle h = rec->StartCoroutine(rec->Looping());
    Frames(3);
    EXPECT_EQ(log.size(), 3u);
    rec->gameObject().SetActive(false);
    // Ended at the moment of deactivation, without waiting for a tick. Starting the old handle on
    // the active object again then does nothing.
    EXPECT_TRUE(h.HasEnded());
    rec->gameObject().SetActive(true);
    rec->StartCoroutine(h);
    Frames(3);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(RoutineTest, ARoutineThatEndsItselfInOneOfItsStepsNeverRunsAgain) {
    for (const bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "switches its object off" : "stops its own handle");
        log.clear();
        rec->gameObject().SetActive(true);
        Frames(1);
        const std::int64_t start = Time::FrameCount();
        // Step 0 runs inside this call, so it carries the frame number taken just above.
        rec->self = rec->StartCoroutine(rec->EndsItself(deactivate));
        Frames(5);
        // Switched on again so that a routine that was merely paused by the inactive object would
        // show itself in the next frames.
        rec->gameObject().SetActive(true);
        Frames(3);
        EXPECT_EQ(log, (std::vector<std::string>{"step0@" + std::to_string(start),
                                                 "step1@" + std::to_string(start + 1)}));
    }
}

TEST_F(RoutineTest, DisablingTheComponentKeepsRoutines) {
    rec->StartCoroutine(rec->Looping());
    // Routines depend on the object being active, not on the component being enabled.
    rec->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, StartOnInactiveObjectDoesNothing) {
    rec->gameObject().SetActive(false);
    RoutineHandle h = rec->StartCoroutine(rec->Steps());
    // Nothing was created, so not even the first step, which normally runs inside the start, has
    // logged.
    EXPECT_FALSE(h.Valid());
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, WaitingOnAnotherRoutineAndStoppingTheWaiter) {
    rec->StartCoroutine(rec->Parent());
    Frames(2);
    // The child ends in its second frame and the parent goes on within that same frame, not one
    // later.
    EXPECT_EQ(log, (std::vector<std::string>{"child-end@2", "parent-after@2"}));

    log.clear();
    RoutineHandle parent = rec->StartCoroutine(rec->Parent());
    parent.Stop();  // the child goes on
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"child-end@4"}));
}

TEST_F(RoutineTest, ConditionWaitChecksOncePerFrame) {
    bool flag = false;
    int checks = 0;
    struct Waiter : Component {
        // The pointers lead to locals of the test, which must outlive the wait; the routine
        // finishes before the test returns.
        Routine Wait(bool* f, int* n, bool* done) {
            co_await WaitUntil([f, n] {
                ++*n;
                return *f;
            });
            *done = true;
        }
    };
    bool done = false;
    auto& w = rec->gameObject().AddComponent<Waiter>();
    w.StartCoroutine(w.Wait(&flag, &checks, &done));
    // Starting does not test the condition; the first check comes with the next frame.
    EXPECT_EQ(checks, 0);
    Frames(3);
    EXPECT_EQ(checks, 3);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 4);
}

TEST_F(RoutineTest, DueRoutinesResumeInTheOrderTheyBeganWaiting) {
    struct Mixed : Component {
        std::vector<std::string>* log = nullptr;
        RoutineHandle victim;
        void Say(const std::string& s) {
            log->push_back(s + "@" + std::to_string(Time::FrameCount()));
        }
        // The name is taken by value so that the coroutine keeps its own copy. A reference to the
        // caller's temporary string would dangle after the first wait.
        Routine Once(std::string name, float t) {
            co_await WaitForSeconds(t);
            Say(name);
        }
        Routine Twice(std::string name, float t) {
            co_await WaitForSeconds(t);
            co_await WaitForSeconds(t);
            Say(name);
        }
        Routine EveryFrame(std::string name, int frames) {
            for (int i = 0; i < frames; ++i) {
                co_await NextFrame();
            }
            Say(name);
        }
        Routine Stopper(float t) {
            co_await WaitForSeconds(t);
            Say("stopper");
            // The victim is due in the same pass but began waiting later, so this must still keep
            // it from running.
            victim.Stop();
        }
    };
    auto& m = rec->gameObject().AddComponent<Mixed>();
    m.log = &log;
    Frames(1);  // frame 1; 0.1 s is six frames of 1/60 on from here
    m.StartCoroutine(m.Once("r0", 0.1f));
    // 0.05 s is three frames: the first wait ends at frame 4 and the second at frame 7, together
    // with r0, yet r1 runs after the routines that have waited since frame 1.
    m.StartCoroutine(m.Twice("r1", 0.05f));  // its second wait begins at frame 4
    m.StartCoroutine(m.Once("r2", 0.1f));
    m.StartCoroutine(m.EveryFrame("r3", 6));  // its last wait begins at frame 6
    m.StartCoroutine(m.Stopper(0.1f));
    m.victim = m.StartCoroutine(m.Once("victim", 0.1f));
    m.StartCoroutine(m.Once("late", 0.2f));
    Frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"r0@7", "r2@7", "stopper@7", "r1@7", "r3@7"}))
        << "by when each began waiting; a routine stopped earlier in the pass stays put";
    log.clear();
    m.StartCoroutine(m.victim);  // the interrupted wait counts as done
    EXPECT_EQ(log, (std::vector<std::string>{"victim@7"}));
    // The late routine began at frame 1 and 0.2 s is twelve frames, hence frame 13.
    Frames(6);
    EXPECT_EQ(log.back(), "late@13");
    // Routines that were stopped, restarted or finished must leave no entry behind in the scene's
    // waiting list.
    EXPECT_EQ(engine.ActiveScene()->Routines().WaitingCount(), 0u);
}
