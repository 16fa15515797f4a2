#include "run/Tutorial.h"

#include "tests/run/GameScenesFixture.h"

#include "enemies/Zealot.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIRect.h"
#include "run/MovementBoxCheck.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dashfall::testing {
namespace {

constexpr int kFramesPerSecond = 60;

class TutorialTest : public GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        ResetTutorialStatics();
    }

    void TearDown() override {
        GameScenesFixture::TearDown();
        ResetTutorialStatics();
    }

    static void ResetTutorialStatics() {
        Tutorial::ResetStatics();
        Zealot::ResetStatics();
        MovementBoxCheck::MovementEvent.Clear();
    }

    /// The run scene on a fresh installation, after its first frame.
    void OpenFreshRun() {
        Open(SceneList::kRun);
        Tick(1);
        ASSERT_NE(TheTutorial(), nullptr);
        ASSERT_NE(Player::instance, nullptr);
    }

    Tutorial* TheTutorial() {
        engine::GameObject* object = ObjectNamed("Tutorial");
        return object ? object->GetComponent<Tutorial>() : nullptr;
    }

    bool Shown(const std::string& name) {
        engine::GameObject* object = ObjectNamed(name);
        return object && object->ActiveInHierarchy();
    }

    engine::Vector3 PlayerAt() { return Player::instance->gameObject().Position(); }

    /// Puts the machine straight on a world point; the trigger sees it at the next step.
    void PutPlayer(engine::Vector2 at) {
        Player::instance->gameObject().SetPosition({at.x, at.y, 0.0f});
    }

    engine::Vector2 CheckBoxAt() { return ObjectNamed("MovementCheckBox")->Position().xy(); }

    /// The machine arrives on the check box from off it, and stays.
    void TouchCheckBox(engine::Vector2 offset = {}) {
        PutPlayer(CheckBoxAt() + kOffTheSpot);
        Tick(1);
        PutPlayer(CheckBoxAt() + offset);
        Tick(1);
    }

    // Far enough from any spot for the machine to be off it.
    static constexpr engine::Vector2 kOffTheSpot{4.0f, 0.0f};

    /// Ticks until cond holds, at most limit frames; the frames it took.
    std::optional<int> TickUntil(const std::function<bool()>& cond, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (cond()) {
                return i;
            }
            Tick(1);
        }
        return cond() ? std::optional<int>(limit) : std::nullopt;
    }

    /// The pooled zealot in the arena, or null.
    engine::GameObject* ArenaZealot() {
        if (!GenericObjectPooling::instance) {
            return nullptr;
        }
        for (engine::GameObject* o : GenericObjectPooling::instance->PooledObjects()) {
            if (o->tag == "Zealot" && o->ActiveInHierarchy()) {
                return o;
            }
        }
        return nullptr;
    }

    int ArenaZealots() {
        int n = 0;
        for (engine::GameObject* o : GenericObjectPooling::instance->PooledObjects()) {
            n += o->tag == "Zealot" && o->ActiveInHierarchy() ? 1 : 0;
        }
        return n;
    }

    /// Lesson 1 done by the machine reaching the spot; the frame of its end has run.
    void PassLessonOne() {
        TouchCheckBox();
        ASSERT_TRUE(Shown("TutorialSuccessMessage"));
    }

    /// Ticks through the pause to the start of lesson 2.
    void ReachLessonTwo() {
        PassLessonOne();
        ASSERT_TRUE(TickUntil([] { return Player::instance->CanMove(); }, 7 * kFramesPerSecond));
        ASSERT_NE(ArenaZealot(), nullptr);
    }

    std::vector<std::string> TutorialEvents() const {
        std::vector<std::string> out;
        for (const engine::AnalyticsEvent& e : events.events) {
            if (e.kind == engine::AnalyticsEvent::Kind::Design &&
                e.name.rfind("tutorial:", 0) == 0) {
                out.push_back(e.name);
            }
        }
        return out;
    }

    std::size_t WaveStarts() const {
        return static_cast<std::size_t>(
            std::count_if(events.events.begin(), events.events.end(), [](const auto& e) {
                return e.kind == engine::AnalyticsEvent::Kind::Progression &&
                       e.status == engine::ProgressionStatus::Start;
            }));
    }

    static engine::Vector2 PivotOnScreen(const engine::UIRect& rect) {
        const engine::Rect r = rect.ScreenRect();
        return {r.x + r.width * rect.pivot.x, r.y + r.height * rect.pivot.y};
    }
};

TEST_F(TutorialTest, ItStartsOnlyWhileTheSavedFlagSaysItIsPending) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool starts;
    };
    const Case cases[] = {
        {"fresh installation", std::nullopt, true},
        {"after a progress reset", 1, true},
        {"done", 0, false},
        {"only 1 counts", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.stored) {
            store.SetInt("Tutorial", *c.stored);
        }
        OpenFreshRun();

        EXPECT_EQ(Shown("TutorialCanvas"), c.starts);
        EXPECT_EQ(Shown("TapHere"), c.starts);
        EXPECT_EQ(Shown("MovementCheckBox"), c.starts);
        EXPECT_EQ(Shown("HUD"), !c.starts) << "the tutorial hides the heads-up display";
        EXPECT_EQ(Player::instance->CanMove(), c.starts);
        EXPECT_EQ(TutorialEvents(), c.starts ? std::vector<std::string>{"tutorial:start"}
                                             : std::vector<std::string>{});
        EXPECT_EQ(MovementBoxCheck::MovementEvent.ListenerCount(), c.starts ? 1u : 0u);

        // Without the tutorial the ordinary start sequence lets the machine loose.
        Tick(3 * kFramesPerSecond + 2);
        EXPECT_EQ(SpawnController::CanSpawn, !c.starts);
        EXPECT_TRUE(Player::instance->CanMove());
    }
}

TEST_F(TutorialTest, TheStartEventFreesTheMachineAndNothingElseOfTheRunBegins) {
    OpenFreshRun();
    Player& player = *Player::instance;
    EXPECT_TRUE(player.CanMove());
    EXPECT_FLOAT_EQ(player.Life(), player.m_InitialLife + 1.0f) << "the tutorial's extra point";

    Tick(20 * kFramesPerSecond);
    EXPECT_TRUE(player.CanMove());
    EXPECT_FALSE(SpawnController::CanSpawn);
    EXPECT_EQ(WaveStarts(), 0u);
    EXPECT_EQ(ArenaZealots(), 0);
    EXPECT_FALSE(Shown("HUD"));
    EXPECT_FALSE(store.HasKey("Tutorial"));
}

TEST_F(TutorialTest, ReachingTheMarkedSpotEndsTheFirstLesson) {
    OpenFreshRun();
    // Next to the spot, not on it: nothing happens.
    PutPlayer(CheckBoxAt() + engine::Vector2{2.5f, 0.0f});
    Tick(5);
    EXPECT_TRUE(Shown("TapHere"));
    EXPECT_TRUE(Player::instance->CanMove());

    TouchCheckBox();
    EXPECT_FALSE(Shown("TapHere"));
    EXPECT_TRUE(Shown("TutorialSuccessMessage"));
    EXPECT_FALSE(Player::instance->CanMove());
    EXPECT_EQ(MovementBoxCheck::MovementEvent.ListenerCount(), 0u);

    // Touching the spot again during the pause does nothing: the tutorial does not listen.
    int touches = 0;
    MovementBoxCheck::MovementEvent.Subscribe(this, [&touches] { ++touches; });
    TouchCheckBox();
    EXPECT_EQ(touches, 1);
    Tick(2 * kFramesPerSecond);
    MovementBoxCheck::MovementEvent.Unsubscribe(this);
    EXPECT_EQ(ArenaZealots(), 0);
    EXPECT_FALSE(Player::instance->CanMove());
    EXPECT_FALSE(Shown("TapHere"));
}

TEST_F(TutorialTest, TheCombatLessonBringsOneZealotThatShootsOnceUnderTheMachine) {
    OpenFreshRun();
    // Off the spot's centre, so the zealot's x shows where it comes from.
    TouchCheckBox({0.3f, 0.1f});
    const float playerX = PlayerAt().x;
    ASSERT_FALSE(Player::instance->CanMove());

    // Every bullet that leaves from here on, counted as it is lent out.
    std::set<const engine::GameObject*> flying;
    int shots = 0;
    auto countShots = [&] {
        for (const engine::GameObject* o : GenericObjectPooling::instance->PooledObjects()) {
            if (o->tag != "Bullet") {
                continue;
            }
            if (o->ActiveInHierarchy()) {
                shots += flying.insert(o).second ? 1 : 0;
            } else {
                flying.erase(o);
            }
        }
    };
    // Game time from the end of lesson 1, give or take two frames: the shot's hit slows
    // the game down for a moment, so frames do not count seconds here.
    const double lessonEnd = engine::Time::GameTimeAsDouble();
    constexpr double kSlack = 2.0 / kFramesPerSecond;
    auto tickTo = [&](double seconds) {
        while (engine::Time::GameTimeAsDouble() < lessonEnd + seconds) {
            Tick(1);
            countShots();
        }
    };

    tickTo(2.5 - kSlack);
    EXPECT_EQ(ArenaZealots(), 0);
    tickTo(2.5 + kSlack);
    ASSERT_EQ(ArenaZealots(), 1);
    engine::GameObject* root = ArenaZealot();
    const engine::Vector3 at = root->Position();
    EXPECT_FLOAT_EQ(at.x, playerX);
    EXPECT_FLOAT_EQ(at.y, -2.0f);
    Zealot* zealot = root->GetComponentInChildren<Zealot>(true);
    ASSERT_NE(zealot, nullptr);
    ASSERT_NE(zealot->m_Aim, nullptr);
    EXPECT_FALSE(zealot->m_Aim->ActiveSelf()) << "it stands still until the lesson runs it";

    tickTo(3.5 - kSlack);  // 1 s after it came
    EXPECT_FALSE(zealot->m_Aim->ActiveSelf());
    EXPECT_EQ(shots, 0);
    tickTo(3.5 + kSlack);
    EXPECT_TRUE(zealot->m_Aim->ActiveSelf()) << "aiming its one shot";
    EXPECT_FLOAT_EQ(zealot->Life(), 50.0f);

    // The pause ends 6.5 s after the first lesson: the machine may move again.
    tickTo(6.5 - kSlack);
    EXPECT_FALSE(Player::instance->CanMove());
    EXPECT_FALSE(Shown("TapHere"));
    EXPECT_EQ(shots, 1);
    tickTo(6.5 + kSlack);
    EXPECT_TRUE(Player::instance->CanMove());
    ASSERT_NE(zealot->DestroyText(), nullptr);
    EXPECT_TRUE(zealot->DestroyText()->ActiveInHierarchy());
    EXPECT_TRUE(Shown("TapHere"));

    // It never fires again and stays the only enemy.
    tickTo(16.5);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(ArenaZealots(), 1);
    EXPECT_FALSE(SpawnController::CanSpawn);
    EXPECT_FALSE(store.HasKey("Tutorial")) << "written only when the zealot falls";
}

TEST_F(TutorialTest, ThePointerLeadsTheMachineAlongTheWaypointsInOrder) {
    OpenFreshRun();
    Tutorial& tutorial = *TheTutorial();
    ASSERT_FALSE(tutorial.m_Waypoint.empty());
    ASSERT_NE(tutorial.m_TapHere, nullptr);
    // At first the spot lies under the pointer as the scene places them.
    const engine::Vector2 first = PivotOnScreen(*tutorial.m_TapHere);
    const engine::Vector3 underFirst = engine::Camera::ScreenToWorld({first.x, first.y, 0.0f});
    EXPECT_NEAR(CheckBoxAt().x, underFirst.x, 1e-4f);
    EXPECT_NEAR(CheckBoxAt().y, underFirst.y, 1e-4f);
    ReachLessonTwo();
    // The machine is put from spot to spot across the zealot; hits on it would shake the
    // camera the spots are converted through.
    std::vector<engine::Collider2D*> zealotShapes;
    ArenaZealot()->GetComponentsInChildren<engine::Collider2D>(zealotShapes, true);
    for (engine::Collider2D* shape : zealotShapes) {
        shape->SetEnabled(false);
    }

    for (std::size_t i = 0; i < tutorial.m_Waypoint.size(); ++i) {
        SCOPED_TRACE("waypoint " + std::to_string(i));
        EXPECT_EQ(tutorial.currentWaypoint, static_cast<int>(i));
        EXPECT_TRUE(Shown("TapHere"));
        const engine::Vector2 pointer = PivotOnScreen(*tutorial.m_TapHere);
        const engine::Vector2 waypoint = PivotOnScreen(*tutorial.m_Waypoint[i]);
        EXPECT_NEAR(pointer.x, waypoint.x, 1e-3f);
        EXPECT_NEAR(pointer.y, waypoint.y, 1e-3f);
        // The spot lies under the pointer.
        const engine::Vector3 under = engine::Camera::ScreenToWorld({pointer.x, pointer.y, 0.0f});
        EXPECT_NEAR(CheckBoxAt().x, under.x, 1e-4f);
        EXPECT_NEAR(CheckBoxAt().y, under.y, 1e-4f);

        TouchCheckBox();
    }
    EXPECT_FALSE(Shown("TapHere")) << "past the last waypoint the pointer goes";
    EXPECT_EQ(MovementBoxCheck::MovementEvent.ListenerCount(), 0u);
    EXPECT_NE(ArenaZealot(), nullptr) << "the waypoints alone do not end the tutorial";
    EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"tutorial:start"});
}

TEST_F(TutorialTest, TheZealotsDeathStartsTheRunAFrameAndTwoSecondsLater) {
    OpenFreshRun();
    ReachLessonTwo();
    const engine::Vector2 waypointBefore = CheckBoxAt();
    Zealot* zealot = ArenaZealot()->GetComponentInChildren<Zealot>(true);
    zealot->TakeDamage(1000.0f);
    ASSERT_EQ(ArenaZealot(), nullptr);
    EXPECT_FALSE(Shown("TutorialSuccessMessage")) << "a frame later";
    EXPECT_TRUE(Shown("TapHere"));
    Tick(1);
    EXPECT_TRUE(Shown("TutorialSuccessMessage"));
    EXPECT_FALSE(Shown("TapHere"));
    EXPECT_FALSE(zealot->DestroyText()->ActiveSelf());

    // Game time, not frames: the death's slow motion stretches the next few frames.
    const double successAt = engine::Time::GameTimeAsDouble();
    EXPECT_FALSE(Shown("HUD"));
    ASSERT_TRUE(TickUntil(
        [this] {
            const bool hud = Shown("HUD");
            EXPECT_EQ(store.HasKey("Tutorial"), hud);
            EXPECT_EQ(TutorialEvents().size(), hud ? 2u : 1u);
            return hud;
        },
        3 * kFramesPerSecond));
    EXPECT_GE(engine::Time::GameTimeAsDouble() - successAt, 2.0 - 1e-4);
    EXPECT_LE(engine::Time::GameTimeAsDouble() - successAt, 2.0 + 1.0 / kFramesPerSecond + 1e-4);
    EXPECT_EQ(store.GetInt("Tutorial", -1), 0);
    EXPECT_FALSE(Tutorial::IsActive());
    EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"tutorial:start", "tutorial:complete"}));

    // The ordinary start sequence: the machine back on its start, and spawning after 3 s.
    EXPECT_FLOAT_EQ(PlayerAt().x, 0.0f);
    EXPECT_FLOAT_EQ(PlayerAt().y, -3.8f);
    EXPECT_FALSE(SpawnController::CanSpawn);
    Tick(3 * kFramesPerSecond + 2);
    EXPECT_TRUE(Player::instance->CanMove());
    EXPECT_TRUE(SpawnController::CanSpawn);

    // The wave routine began with it: its first wave comes after the spawner's wait.
    ASSERT_TRUE(TickUntil([this] { return WaveStarts() > 0; }, 5 * kFramesPerSecond));
    EXPECT_FLOAT_EQ(SpawnController::CurrentWave, 0.0f);
    Tick(5);
    EXPECT_EQ(WaveStarts(), 1u) << "one wave routine, not two";
    ASSERT_TRUE(TickUntil([this] { return ArenaZealots() > 0; }, 10 * kFramesPerSecond));

    // The spot stays where lesson 2 left it and nobody listens to it any more.
    EXPECT_EQ(CheckBoxAt(), waypointBefore);
    EXPECT_EQ(MovementBoxCheck::MovementEvent.ListenerCount(), 0u);
}

TEST_F(TutorialTest, ASecondDeathReportDuringTheFinishDoesNotStartTheRunTwice) {
    OpenFreshRun();
    ReachLessonTwo();
    ArenaZealot()->GetComponentInChildren<Zealot>(true)->TakeDamage(1000.0f);
    Tick(30);
    Zealot::OnTutorialZealotDeadEvent.Raise();
    Tick(10 * kFramesPerSecond);
    EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"tutorial:start", "tutorial:complete"}));
    EXPECT_EQ(WaveStarts(), 1u);
}

TEST_F(TutorialTest, WithoutAZealotToFightTheRunStillBegins) {
    std::erase_if(data.pool.itemsToPool, [](const auto& item) { return item.tag == "Zealot"; });
    std::erase(data.pool.enemiesRef, "Zealot");
    OpenFreshRun();
    PassLessonOne();
    Tick(5 * kFramesPerSecond);
    EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"tutorial:start", "tutorial:complete"}));
    EXPECT_EQ(store.GetInt("Tutorial", -1), 0);
    EXPECT_TRUE(Shown("HUD"));
}

// The final screen destroys the pool's whole stock; a lesson waiting on its zealot must
// neither touch it afterwards nor start the run over the final screen.
TEST_F(TutorialTest, APoolEmptiedByTheEndOfTheRunIsLeftAlone) {
    struct Case {
        const char* name;
        bool zealotInData;
        double emptiedAfter;  // seconds after lesson 1
    };
    const Case cases[] = {
        {"no zealot to be had when the machine is down", false, 1.0},
        {"the zealot gone while it waits to shoot", true, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (!c.zealotInData) {
            std::erase_if(data.pool.itemsToPool,
                          [](const auto& item) { return item.tag == "Zealot"; });
            std::erase(data.pool.enemiesRef, "Zealot");
        }
        OpenFreshRun();
        PassLessonOne();
        const double lessonEnd = engine::Time::GameTimeAsDouble();
        while (engine::Time::GameTimeAsDouble() < lessonEnd + c.emptiedAfter) {
            Tick(1);
        }
        Player::IsDead = true;  // as after a death that ended on the final screen
        GenericObjectPooling::instance->DestroyAll();
        Tick(10 * kFramesPerSecond);
        EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"tutorial:start"});
        EXPECT_FALSE(store.HasKey("Tutorial"));
        EXPECT_EQ(WaveStarts(), 0u);
    }
}

TEST_F(TutorialTest, LeavingBeforeTheZealotFallsRepeatsTheTutorial) {
    OpenFreshRun();
    ReachLessonTwo();
    engine::SceneManager::LoadScene(SceneList::kRun);
    Tick(2);
    EXPECT_FALSE(store.HasKey("Tutorial"));
    EXPECT_EQ(ArenaZealot(), nullptr);
    EXPECT_TRUE(Shown("TapHere"));
    EXPECT_TRUE(Player::instance->CanMove());
    EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"tutorial:start", "tutorial:start"}));
}

// What a quick player (and the bot) does: one tap on the spot from where the machine
// waits, and the dash lands on it.
TEST_F(TutorialTest, OneTapOnTheSpotDashesTheMachineOntoIt) {
    OpenFreshRun();
    const engine::Vector3 spot = engine::Camera::WorldToScreen(CheckBoxAt());
    ASSERT_LT(engine::Distance(CheckBoxAt(), PlayerAt().xy()), Player::instance->m_DashRange);
    Engine().InputRaw().FingerDown(0, {spot.x, spot.y});
    Tick(1);
    Engine().InputRaw().FingerUp(0, {spot.x, spot.y});
    ASSERT_TRUE(TickUntil([this] { return Shown("TutorialSuccessMessage"); }, kFramesPerSecond));
    EXPECT_FALSE(Player::instance->CanMove());
}

// The whole first run as a person plays it: a finger drags the machine to the spot, then
// taps through the zealot again and again, and the first wave arrives.
TEST_F(TutorialTest, AFingerPlaysTheTutorialThroughToTheFirstWave) {
    OpenFreshRun();
    engine::InputState& input = Engine().InputRaw();
    Tutorial& tutorial = *TheTutorial();

    // Lesson 1: put a finger down on the machine and drag it to the pointer.
    const engine::Vector3 start = engine::Camera::WorldToScreen(PlayerAt());
    input.FingerDown(0, {start.x, start.y});
    Tick(1);
    const engine::Vector2 spot = PivotOnScreen(*tutorial.m_TapHere);
    int frames = 0;
    for (; frames < 10 * kFramesPerSecond && !Shown("TutorialSuccessMessage"); ++frames) {
        // Creep towards the pointer a few pixels a frame, as a finger does.
        const float t = std::min(1.0f, static_cast<float>(frames + 1) / 45.0f);
        const engine::Vector2 at{
            start.x + (spot.x - start.x) * t,
            start.y + (spot.y - start.y) * t + (frames % 2 == 0 ? 1.0f : 0.0f)};
        input.FingerMove(0, at);
        Tick(1);
    }
    ASSERT_TRUE(Shown("TutorialSuccessMessage")) << "the machine never reached the spot";
    input.FingerUp(0, spot);
    Tick(1);

    // The pause: the finger does nothing until lesson 2 lets the machine move.
    ASSERT_TRUE(TickUntil([] { return Player::instance->CanMove(); }, 7 * kFramesPerSecond));

    // Lesson 2: tap a little past the zealot, from one side and then the other.
    int taps = 0;
    for (frames = 0; frames < 60 * kFramesPerSecond && ArenaZealot(); ++frames) {
        if (frames % 15 == 0) {
            const engine::Vector2 zealot = ArenaZealot()->Position().xy();
            const float side = PlayerAt().y > zealot.y ? -1.0f : 1.0f;
            const engine::Vector3 tap =
                engine::Camera::WorldToScreen(zealot + engine::Vector2{0.0f, 1.2f * side});
            input.FingerDown(0, {tap.x, tap.y});
            ++taps;
        } else if (frames % 15 == 2) {
            input.FingerUp(0, {});
        }
        Tick(1);
    }
    ASSERT_EQ(ArenaZealot(), nullptr) << "the zealot survived " << taps << " taps";
    input.FingerUp(0, {});

    ASSERT_TRUE(TickUntil([this] { return TutorialEvents().size() == 2; }, 3 * kFramesPerSecond));
    EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"tutorial:start", "tutorial:complete"}));
    EXPECT_EQ(store.GetInt("Tutorial", -1), 0);
    ASSERT_TRUE(TickUntil([this] { return ArenaZealots() > 0; }, 12 * kFramesPerSecond))
        << "the first wave's zealots";
    EXPECT_FLOAT_EQ(SpawnController::CurrentWave, 0.0f);
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_TRUE(Player::instance->CanMove());
    EXPECT_FALSE(Player::IsDead);
}

TEST_F(TutorialTest, TheHintsStayOnScreenAndTheZealotLessonSaysTapToDash) {
    OpenFreshRun();
    Tutorial& tutorial = *TheTutorial();
    const engine::Rect screen = engine::UIRect::ScreenBounds();
    auto onScreen = [&](const std::string& name) {
        engine::GameObject* o = ActiveScene().Find(name);
        if (!o) {
            return false;
        }
        const engine::Rect r = o->GetComponent<engine::UIRect>()->ScreenRect();
        return r.xMin() >= screen.xMin() && r.xMax() <= screen.xMax() &&
               r.yMin() >= screen.yMin() && r.yMax() <= screen.yMax();
    };
    EXPECT_TRUE(onScreen("TapHereText"));
    EXPECT_TRUE(Shown("TapHerePulse")) << "the ring pulses under the finger";
    EXPECT_FALSE(Shown("TapToDashText")) << "the words belong to the zealot lesson";

    ReachLessonTwo();
    Tick(1);
    EXPECT_TRUE(Shown("TapToDashText"));
    EXPECT_TRUE(onScreen("TapToDashText"));
    // The caption rides on the pointer: wherever a waypoint puts it, it stays whole.
    for (std::size_t i = 0; i < tutorial.m_Waypoint.size(); ++i) {
        SCOPED_TRACE("waypoint " + std::to_string(i));
        tutorial.m_TapHere->anchoredPosition = tutorial.m_Waypoint[i]->anchoredPosition;
        Tick(1);
        EXPECT_TRUE(onScreen("TapHereText"));
    }
    // Once the zealot is gone the words go with its marker.
    ArenaZealot()->SetActive(false);
    Tick(1);
    EXPECT_FALSE(Shown("TapToDashText"));
}

}  // namespace
}  // namespace dashfall::testing
