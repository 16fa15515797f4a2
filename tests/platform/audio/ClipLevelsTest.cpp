// The loudness plan: clips levelled by their role, the master limiter and the music's
// ducking under loud cues.
#include "platform/audio/ClipLevels.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/ClipStreamer.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/audio/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Measures by absolute value, so a negative swing counts as much as a positive one; a clip without
// samples gives 0.
float PeakOfSamples(const AudioClip& clip) {
    float peak = 0.0f;
    for (float x : clip.Samples()) {
        peak = std::max(peak, std::fabs(x));
    }
    return peak;
}

TEST(ClipLevelsTest, EveryClipIsLevelledByItsRole) {
    EXPECT_EQ(ClipLevels::RoleOf(ClipNames::kButtonClick), ClipRole::Interface);
    EXPECT_EQ(ClipLevels::RoleOf(ClipNames::kEnemyHit), ClipRole::Hit);
    EXPECT_EQ(ClipLevels::RoleOf(ClipNames::kBossGreatExplosion), ClipRole::Loud);
    EXPECT_EQ(ClipLevels::RoleOf(ClipNames::kWarningSiren), ClipRole::Loud);
    EXPECT_EQ(ClipLevels::RoleOf(ClipNames::kMainTheme), ClipRole::Music);
    EXPECT_EQ(ClipLevels::RoleOf(ClipNames::kBossIntro), ClipRole::Music);
    // Names the list does not hold yet are placed by their words.
    EXPECT_EQ(ClipLevels::RoleOf("shop_tab_click"), ClipRole::Interface);
    EXPECT_EQ(ClipLevels::RoleOf("kracko_explosion"), ClipRole::Loud);

    // Peaks must rise from Interface through Light and Hit to Loud, with Music below Hit. Music
    // has no fixed order against Interface or Light here.
    EXPECT_LT(ClipLevels::PeakOf(ClipRole::Interface), ClipLevels::PeakOf(ClipRole::Light));
    EXPECT_LT(ClipLevels::PeakOf(ClipRole::Light), ClipLevels::PeakOf(ClipRole::Hit));
    EXPECT_LT(ClipLevels::PeakOf(ClipRole::Hit), ClipLevels::PeakOf(ClipRole::Loud));
    EXPECT_LT(ClipLevels::PeakOf(ClipRole::Music), ClipLevels::PeakOf(ClipRole::Hit));
    EXPECT_LE(ClipLevels::PeakOf(ClipRole::Loud), 0.8f) << "loud cues keep headroom";

    // One clip each for Interface, Hit, Loud and Music: the role the clip carries and the peak of
    // its real samples must both agree with the plan for its name.
    for (std::string_view name : {ClipNames::kButtonClick, ClipNames::kEnemyHit,
                                  ClipNames::kBossGreatExplosion, ClipNames::kMainTheme}) {
        const auto clip = Synth::Make(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Role(), ClipLevels::RoleOf(name));
        EXPECT_NEAR(PeakOfSamples(*clip), ClipLevels::PeakOf(name), 1e-3f) << name;
    }
}

class MixBusTest : public ::testing::Test {
protected:
    // Each voice lives behind its own pointer, so the returned reference stays good when a later
    // Start makes the vector grow. The clip goes in before Play, because a voice without a clip
    // does not start.
    Voice& Start(std::string_view name, bool loop = false) {
        voices.push_back(std::make_unique<Voice>());
        Voice& v = *voices.back();
        v.SetClip(Synth::Make(name));
        v.SetLoop(loop);
        mixer.Add(v);
        v.Play();
        return v;
    }
    // Mixes seconds of sound in device-sized buffers, the music streamed as the device's
    // worker streams it; returns the loudest sample.
    float Run(double seconds, std::vector<float>* keep = nullptr) {
        constexpr int kFrames = 512;
        std::vector<float> buffer(2 * kFrames);
        float peak = 0.0f;
        // The cast rounds down, so a run falls short by less than one buffer: at 44100 frames a
        // second, 0.15 s comes to 12.9 and mixes 12.
        const int buffers = static_cast<int>(seconds * Mixer::kSampleRate / kFrames);
        for (int b = 0; b < buffers; ++b) {
            // Servicing comes before the mix and starts at buffer 0, so a piece started just
            // before Run has its blocks looked after before its first sound is pulled.
            if (b % 2 == 0) {
                streamer.Service();
            }
            mixer.Mix(buffer.data(), kFrames);
            for (float x : buffer) {
                peak = std::max(peak, std::fabs(x));
            }
            if (keep) {
                keep->insert(keep->end(), buffer.begin(), buffer.end());
            }
        }
        return peak;
    }
    // Sums in double, since tens of thousands of small squares added in float would lose
    // precision. An empty vector gives 0 instead of a division by zero.
    static float Rms(const std::vector<float>& x) {
        double sum = 0.0;
        for (float v : x) {
            sum += static_cast<double>(v) * v;
        }
        return x.empty() ? 0.0f
                         : static_cast<float>(std::sqrt(sum / static_cast<double>(x.size())));
    }

    // The order of these members matters: the streamer is built on the mixer, and destruction runs
    // backwards, so the voices go first while the mixer they are registered with still exists.
    Mixer mixer;
    ClipStreamer streamer{mixer};
    std::vector<std::unique_ptr<Voice>> voices;
};

TEST_F(MixBusTest, EveryLoudCueAtOnceStaysUnderFullScale) {
    float sumOfPeaks = 0.0f;
    for (std::string_view name : ClipNames::kAll) {
        const ClipRole role = ClipLevels::RoleOf(name);
        if (role == ClipRole::Loud || role == ClipRole::Hit || role == ClipRole::Music) {
            Voice& v = Start(name, role == ClipRole::Music);
            sumOfPeaks += ClipLevels::PeakOf(name);
            (void)v;
        }
    }
    ASSERT_GT(sumOfPeaks, 3.0f) << "the cues together would clip many times over";
    const float peak = Run(3.0);
    // The lower bound rules out a silent mix, which would pass both upper bounds without the
    // limiter doing anything.
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, Mixer::kLimiterCeiling + 1e-4f);
    EXPECT_LT(peak, 1.0f);
}

TEST_F(MixBusTest, TheMusicDucksUnderALoudCueAndComesBack) {
    Start(ClipNames::kMainTheme, true);
    std::vector<float> alone;
    // Recorded before any cue starts, as the level the music has to return to at the end.
    Run(0.5, &alone);
    EXPECT_FLOAT_EQ(mixer.MusicDuck(), 1.0f);

    Voice& blast = Start(ClipNames::kBossGreatExplosion);
    Run(0.15);
    EXPECT_NEAR(mixer.MusicDuck(), Mixer::kDuckedMusic, 0.02f);
    // A light cue does not duck: only the loud ones do.
    blast.Stop();
    // The cue was stopped first so that its tail cannot hold the music down; two seconds then give
    // the duck time to climb back near 1.
    Run(2.0);
    EXPECT_GT(mixer.MusicDuck(), 0.95f);
    Start(ClipNames::kButtonClick);
    Run(0.1);
    EXPECT_GT(mixer.MusicDuck(), 0.95f);

    std::vector<float> back;
    Run(0.5, &back);
    // The two stretches come from different places in the theme, so their samples cannot match one
    // by one. Their average level is compared instead, within a quarter.
    EXPECT_NEAR(Rms(back), Rms(alone), 0.25f * Rms(alone));
}

}  // namespace
}  // namespace engine
