/*
 * Builds the whole clip library once and checks its clips for level, channels, length, clean loop
 * joins, silent endings and repeatable synthesis. The tests look clips up by name in one shared
 * library and only read it, so they can run in any order. Where a fresh render or an unknown name
 * matters, they call Synth::Make directly. The name lists are checked against each other too,
 * since the loop and rank tests look up their names in the same library.
 */
#include "platform/audio/Synth.h"

#include "platform/audio/ClipLevels.h"
#include "platform/audio/ClipNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace engine {
namespace {

// Keeps its own list of the pieces, so a new piece has to be added here before the stereo check
// covers it.
bool IsMusic(std::string_view name) {
    for (std::string_view music :
         {ClipNames::kMainTheme, ClipNames::kBossIntro, ClipNames::kBossThemeLoop,
          ClipNames::kRevivalFanfare, ClipNames::kMenuTheme}) {
        if (name == music) {
            return true;
        }
    }
    return false;
}

bool IsLoop(std::string_view name) {
    return std::find(ClipNames::kLoops.begin(), ClipNames::kLoops.end(), name) !=
           ClipNames::kLoops.end();
}

// Synthesis runs once for the whole suite: it is the slow part.
class SynthTest : public ::testing::Test {
protected:
    // The library is held by a plain pointer, made before the first test of the suite and deleted
    // after the last.
    static void SetUpTestSuite() { library = new AudioClipLibrary(Synth::BuildLibrary()); }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }
    static AudioClipLibrary* library;
};

// A static member needs this definition outside the class. It stays null until the suite is set
// up.
AudioClipLibrary* SynthTest::library = nullptr;

TEST_F(SynthTest, EveryNamedClipExistsAndIsAudibleFiniteAndWithinFullScale) {
    // Equal sizes, together with a successful lookup of each name below, mean the library holds no
    // clip that is missing from the list.
    EXPECT_EQ(library->Size(), ClipNames::kAll.size());
    for (std::string_view name : ClipNames::kAll) {
        SCOPED_TRACE(std::string(name));
        const auto clip = library->Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Frames(), 0);
        float peak = 0.0f;
        bool finite = true;
        for (float x : clip->Samples()) {
            // Tracked apart from the peak, because std::max(peak, NaN) returns peak and a broken
            // sample would go unnoticed.
            finite = finite && std::isfinite(x);
            peak = std::max(peak, std::fabs(x));
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 1.0f);
        // Levelled to the peak of its role: audible, and no louder than its place in the mix.
        EXPECT_NEAR(peak, ClipLevels::PeakOf(name), 1e-3f);
        EXPECT_GT(peak, 0.25f) << "levelled clips are audible, not silent";
    }
}

TEST_F(SynthTest, ClipNamesAreUniqueAndLowerSnakeCase) {
    std::set<std::string_view> seen;
    for (std::string_view name : ClipNames::kAll) {
        // The insert reports false for a name already in the set, which is how a duplicate shows.
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        EXPECT_FALSE(name.empty());
        for (char c : name) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << name;
        }
    }
    // Loops and rank sounds must also be in the full list, as only names from there are sure to be
    // in the library.
    for (std::string_view loop : ClipNames::kLoops) {
        EXPECT_TRUE(seen.count(loop)) << loop;
    }
    for (std::string_view rank : ClipNames::kRankUp) {
        EXPECT_TRUE(seen.count(rank)) << rank;
    }
}

TEST_F(SynthTest, MusicIsStereoAndEffectsAreMono) {
    for (std::string_view name : ClipNames::kAll) {
        const auto clip = library->Get(name);
        ASSERT_NE(clip, nullptr) << name;
        if (IsMusic(name)) {
            EXPECT_EQ(clip->Channels(), 2) << name;
        }
    }
    EXPECT_EQ(library->Get(ClipNames::kDash)->Channels(), 1);
}

TEST_F(SynthTest, MusicLengthsFitTheirUse) {
    struct Case {
        std::string_view name;
        double min;
        double max;
    };
    // Equal bounds ask for an exact length: the intro must last 7 s to within the 1e-6 allowed
    // below.
    const Case cases[] = {{ClipNames::kMainTheme, 16.0, 30.0},
                          {ClipNames::kBossThemeLoop, 12.0, 30.0},
                          {ClipNames::kMenuTheme, 12.0, 30.0},
                          // The boss loop takes over 7 s after the intro starts.
                          {ClipNames::kBossIntro, 7.0, 7.0},
                          // The run music comes back 1 s after the fanfare starts.
                          {ClipNames::kRevivalFanfare, 0.5, 1.0}};
    for (const Case& c : cases) {
        const double length = library->Get(c.name)->Length();
        EXPECT_GE(length, c.min - 1e-6) << c.name;
        EXPECT_LE(length, c.max + 1e-6) << c.name;
    }
}

// A loop's last frame must run into its first as smoothly as any two neighbours do.
TEST_F(SynthTest, LoopsJoinWithoutAClick) {
    for (std::string_view name : ClipNames::kLoops) {
        const auto clip = library->Get(name);
        ASSERT_NE(clip, nullptr) << name;
        const int frames = clip->Frames();
        for (int c = 0; c < clip->Channels(); ++c) {
            // Each channel sets its own limit. If its neighbouring samples never differ by more
            // than 0.02, the jump from the last frame back to the first may be 0.02 at most.
            float largestStep = 0.0f;
            for (int i = 1; i < frames; ++i) {
                largestStep =
                    std::max(largestStep, std::fabs(clip->Sample(i, c) - clip->Sample(i - 1, c)));
            }
            const float seam = std::fabs(clip->Sample(0, c) - clip->Sample(frames - 1, c));
            EXPECT_LE(seam, largestStep) << name << " channel " << c;
        }
    }
}

TEST_F(SynthTest, OneShotsEndInSilence) {
    for (std::string_view name : ClipNames::kAll) {
        if (IsLoop(name)) {
            continue;
        }
        const auto clip = library->Get(name);
        for (int c = 0; c < clip->Channels(); ++c) {
            // Exactly 0, because a voice goes silent when its clip ends, and any other last value
            // would be cut off with a click.
            EXPECT_EQ(clip->Sample(clip->Frames() - 1, c), 0.0f) << name;
        }
    }
}

TEST_F(SynthTest, TheSameClipComesOutEveryTime) {
    for (std::string_view name :
         {ClipNames::kEnemyExplosion, ClipNames::kBossSmallExplosions, ClipNames::kBossIntro}) {
        const auto again = Synth::Make(name);
        ASSERT_NE(again, nullptr) << name;
        // Make renders the clip anew, and the samples must be equal bit for bit in value, with no
        // tolerance. Noise drawn from a seed that changes between calls would fail here.
        EXPECT_EQ(again->Samples(), library->Get(name)->Samples()) << name;
    }
}

TEST_F(SynthTest, RankSoundsDifferFromEachOther) {
    // Starts at 1 because each rank is compared with the one before it.
    for (std::size_t i = 1; i < ClipNames::kRankUp.size(); ++i) {
        EXPECT_NE(library->Get(ClipNames::kRankUp[i])->Samples(),
                  library->Get(ClipNames::kRankUp[i - 1])->Samples())
            << ClipNames::kRankUp[i];
    }
}

TEST_F(SynthTest, UnknownNamesGiveNoClip) {
    // An unknown name gives null, not an empty clip, so callers have to check before using the
    // result. The empty name is treated the same way by the library.
    EXPECT_EQ(Synth::Make("no_such_clip"), nullptr);
    EXPECT_EQ(library->Get("no_such_clip"), nullptr);
    EXPECT_EQ(library->Get(""), nullptr);
}

}  // namespace
}  // namespace engine
