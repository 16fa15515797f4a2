// The bot's skill levels, played on the real run scene through the recorded input feed.
#include "app/lib/Bot.h"
#include "app/lib/BotSight.h"
#include "app/lib/BotSkill.h"
#include "app/lib/InputScript.h"
#include "run/SaveKeys.h"
#include "tests/run/GameScenesFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>
#include <vector>

namespace dashfall::testing {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;

// What one Play call leaves for the checks. firstEnemyFrame is the first frame after whose tick an
// enemy was counted on screen, or -1 if none came; recording is the raw text behind input, kept so
// that two runs can be compared byte for byte.
struct Played {
    std::vector<InputEvent> input;
    std::int64_t firstEnemyFrame = -1;
    std::string recording;
};

class BotTest : public GameScenesFixture {
protected:
    // Plays the run scene (no tutorial) with a bot of that level for some frames.
    Played Play(BotLevel level, std::uint64_t seed, int frames) {
        // The process id and test name keep parallel test processes from sharing a recording.
        // Several calls within one test do get the same path, which works because each call
        // removes the file before it returns.
        const fs::path path =
            fs::temp_directory_path() /
            ("dashfall-bot-" + std::to_string(getpid()) + "-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             ".jsonl");
        Played out;
        {
            SaveKeys::Tutorial.Set(false);
            // The game's random stream and the bot take the same seed; both must be fixed for a
            // run to repeat.
            engine::Random::InitState(seed);
            Open(SceneList::kRun);
            // The feed lives only inside this block, so it is gone, and its recording with it,
            // before the file is read back below.
            InputFeed feed(Engine().InputRaw());
            EXPECT_TRUE(feed.OpenRecording(path.string()));
            Bot bot(BotSkill::For(level), seed);
            for (int i = 0; i < frames; ++i) {
                // FrameCount() still gives the last finished frame here, so the input is stamped
                // with the number of the tick about to run. That puts taps and firstEnemyFrame on
                // the same count.
                const std::int64_t frame = engine::Time::FrameCount() + 1;
                feed.SetFrame(frame);
                bot.Think(feed);
                Engine().Tick(kFrame);
                if (out.firstEnemyFrame < 0 && SpawnController::EnemiesOnScreen > 0) {
                    out.firstEnemyFrame = engine::Time::FrameCount();
                }
            }
        }
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        out.recording = ss.str();
        out.input = ParseInputScript(path.string(), out.recording);
        fs::remove(path);
        return out;
    }

    static std::vector<std::int64_t> TapFrames(const Played& p) {
        std::vector<std::int64_t> taps;
        for (const InputEvent& e : p.input) {
            // Only the start of a touch counts as a tap; moves and releases of the same finger
            // would otherwise shrink the measured gaps.
            if (e.kind == InputEvent::Kind::Finger && e.phase == engine::TouchPhase::Began) {
                taps.push_back(e.frame);
            }
        }
        return taps;
    }
};

TEST_F(BotTest, EveryLevelPlaysOnlyWithFingerZeroAndHoldsItsTapRateAndReaction) {
    for (const BotLevel level : {BotLevel::Expert, BotLevel::Casual, BotLevel::Novice}) {
        SCOPED_TRACE(BotLevelName(level));
        const BotSkill skill = BotSkill::For(level);
        const Played p = Play(level, 3, 3600);
        for (const InputEvent& e : p.input) {
            if (e.kind == InputEvent::Kind::Finger) {
                EXPECT_EQ(e.finger, 0);
            }
        }
        const auto taps = TapFrames(p);
        ASSERT_GT(taps.size(), 5U) << "the bot never fought";
        ASSERT_GE(p.firstEnemyFrame, 0);

        // The tap-rate limit: no two taps closer than the level allows.
        const auto minGap =
            static_cast<std::int64_t>(std::ceil(skill.secondsBetweenTaps / kFrame - 1e-6));
        // The gap in frames is rounded up: 0.25 s between taps would give ceil(15 - 1e-6) = 15
        // frames. The small offset keeps rounding noise in the division from turning an exact 15
        // into 16.
        for (std::size_t i = 1; i < taps.size(); ++i) {
            EXPECT_GE(taps[i] - taps[i - 1], minGap)
                << "taps at frames " << taps[i - 1] << " and " << taps[i];
        }
        // The first enemy is only attacked once the bot has had it in view for its reaction
        // time (one frame for the input to reach the scene).
        const auto reactionFrames =
            static_cast<std::int64_t>(std::floor(skill.reactionSeconds / kFrame + 1e-6));
        // Here the rounding goes down, with the offset the other way. Casual's 0.25 s becomes 15
        // frames and Novice's 0.4 s becomes 24, so with a first enemy at frame 100 their first
        // taps may come no sooner than 115 and 124.
        EXPECT_GE(taps.front(), p.firstEnemyFrame + reactionFrames);
        // Expert has no reaction time, so the lower bound says little about it; this upper bound
        // demands a nearly immediate attack.
        if (level == BotLevel::Expert) {
            EXPECT_LE(taps.front(), p.firstEnemyFrame + 2);
        }
    }
}

TEST_F(BotTest, SameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    const Played a = Play(BotLevel::Casual, 11, 2400);
    // The repeat runs in the same process right after the first, so state left over from the first
    // run would show up as a difference too.
    const Played b = Play(BotLevel::Casual, 11, 2400);
    const Played c = Play(BotLevel::Casual, 12, 2400);
    // Two empty recordings would also be equal, so the comparison needs some input to mean
    // anything.
    EXPECT_FALSE(a.recording.empty());
    EXPECT_EQ(a.recording, b.recording);
    EXPECT_NE(a.recording, c.recording);
}

TEST(BotSkillTest, LevelNamesAndTheirOrderOfSkill) {
    EXPECT_EQ(BotLevelFromName("novice"), BotLevel::Novice);
    EXPECT_EQ(BotLevelFromName("casual"), BotLevel::Casual);
    EXPECT_EQ(BotLevelFromName("expert"), BotLevel::Expert);
    EXPECT_FALSE(BotLevelFromName("Expert").has_value());
    EXPECT_FALSE(BotLevelFromName("").has_value());

    const BotSkill n = BotSkill::For(BotLevel::Novice);
    const BotSkill c = BotSkill::For(BotLevel::Casual);
    const BotSkill e = BotSkill::For(BotLevel::Expert);
    EXPECT_NEAR(c.reactionSeconds, 0.25, 1e-9);
    EXPECT_NEAR(n.reactionSeconds, 0.4, 1e-9);
    EXPECT_EQ(e.reactionSeconds, 0.0);
    EXPECT_GT(n.secondsBetweenTaps, c.secondsBetweenTaps);
    EXPECT_GT(n.aimSpreadPerUnit, c.aimSpreadPerUnit);
    EXPECT_EQ(e.aimSpreadPerUnit, 0.0f);
    EXPECT_EQ(e.lingerChance, 0.0f);
    EXPECT_TRUE(n.dodgesOnlySeenBullets);
    EXPECT_FALSE(c.dodgesOnlySeenBullets);
}

TEST(BotSightTest, ObjectsAreTimedFromTheirFirstSightingAndForgottenOutOfView) {
    BotSight sight;
    int a = 0;
    int b = 0;
    sight.BeginLook(1.0);
    EXPECT_EQ(sight.See(&a), 0.0);
    sight.EndLook();
    sight.BeginLook(1.5);
    // See answers with the time since the object was first seen: 1.5 - 1.0 = 0.5 s for a, while b
    // starts at 0 in this look.
    EXPECT_DOUBLE_EQ(sight.See(&a), 0.5);
    EXPECT_EQ(sight.See(&b), 0.0);
    sight.EndLook();
    // a goes out of view for one look (a pooled object put back), then comes again.
    sight.BeginLook(2.0);
    EXPECT_DOUBLE_EQ(sight.See(&b), 0.5);
    sight.EndLook();
    // a was not seen between this BeginLook and EndLook, so it was dropped and only b is left.
    EXPECT_EQ(sight.Remembered(), 1U);
    sight.BeginLook(2.5);
    // Had a been remembered from 1.0, this would be 1.5; the clock starts again instead.
    EXPECT_EQ(sight.See(&a), 0.0);
    sight.EndLook();
}

TEST(BotRandomTest, TheStreamIsItsOwnAndRepeatsPerSeed) {
    engine::Random::InitState(42);
    const std::uint32_t expected = engine::Random::NextU32();
    // Seeding again rewinds the game's stream, so the last check fails if BotRandom draws even one
    // number from it.
    engine::Random::InitState(42);
    BotRandom r(7);
    BotRandom same(7);
    BotRandom other(8);
    double sum = 0.0;
    for (int i = 0; i < 1000; ++i) {
        const double u = r.Uniform();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
        EXPECT_EQ(u, same.Uniform());
        sum += r.Gaussian();
        // The twin must make the same Gaussian draw, or the two streams would be out of step at
        // the next Uniform.
        same.Gaussian();
    }
    EXPECT_NE(BotRandom(7).Next(), other.Next());
    // With a standard deviation of 1, the mean of 1000 draws strays by about 1/sqrt(1000) = 0.032,
    // so 0.15 leaves wide room while still catching a shifted centre.
    EXPECT_NEAR(sum / 1000.0, 0.0, 0.15);
    // The game's own stream did not move.
    EXPECT_EQ(engine::Random::NextU32(), expected);
}

}  // namespace
}  // namespace dashfall::testing
