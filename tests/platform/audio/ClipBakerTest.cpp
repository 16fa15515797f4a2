/*
 * Checks clips whose samples are made only when needed. A deferred clip knows its length from the
 * start and gets its samples when they are asked for, when it is played with an active device, or
 * when a ClipBaker reaches it. The tests compare such clips with the synth's direct output, follow
 * them through a mixer and a voice, and finally let baking, playing and mixing run on three
 * threads at once.
 */
#include "platform/audio/ClipBaker.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/audio/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Rounding to 16 bits moves a sample by at most half a step.
constexpr float kHalfStep = 0.5f / 32767.0f + 1e-7f;

// Shared by the whole test program, so a test that counts must set it to zero first.
std::atomic<int> g_Makes{0};

// A slow-ish maker whose calls are counted: sample i is i / 1000, wrapped into [0, 1).
std::vector<float> CountedRamp(std::string_view /*name*/) {
    g_Makes.fetch_add(1);
    std::vector<float> samples(20000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(i % 1000) / 1000.0f;
    }
    return samples;
}

std::vector<float> ThreeSamples(std::string_view /*name*/) {
    // The third value is beyond full scale and shows whether the store limits it.
    return {0.5f, -0.5f, 1.5f};
}

TEST(LazyClipTest, EveryClipHasItsLengthBeforeItsSamplesAndTheSynthsSamplesAfter) {
    const AudioClipLibrary library = Synth::BuildLibrary();
    ASSERT_EQ(library.Size(), ClipNames::kAll.size());
    for (std::string_view name : ClipNames::kAll) {
        SCOPED_TRACE(std::string(name));
        const auto clip = library.Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->Ready()) << "listing a clip makes none of its samples";
        // No bytes are held yet, although the length is already known.
        EXPECT_EQ(clip->SampleBytes(), 0u);

        // What the synth makes eagerly, as every start-up used to.
        const std::vector<float> eager = Synth::Samples(name);
        ASSERT_EQ(eager.size() % clip->Channels(), 0u);
        // The listed length is the made length: game logic timed by it is unchanged.
        ASSERT_EQ(static_cast<std::size_t>(clip->Frames()), eager.size() / clip->Channels());

        // Asking for the samples is what makes them.
        const std::vector<float> lazy = clip->Samples();
        EXPECT_TRUE(clip->Ready());
        if (clip->IsStreamed()) {
            // Music is held a few blocks at a time: listing and a look at it make only
            // its first blocks, the ones a voice starting it reads.
            const std::size_t head = std::size_t{2} * clip->Channels() * AudioClip::kBlockFrames *
                                     AudioClip::kHeadBlocks;
            // A streamed clip shorter than its head blocks holds only its own size, hence the
            // smaller of the two. The factor 2 is the bytes in a 16-bit sample.
            EXPECT_EQ(clip->SampleBytes(), std::min(head, eager.size() * 2)) << "16-bit store";
        } else {
            EXPECT_EQ(clip->SampleBytes(), eager.size() * 2) << "16-bit store";
        }
        ASSERT_EQ(lazy.size(), eager.size());
        float worst = 0.0f;
        for (std::size_t i = 0; i < eager.size(); ++i) {
            // Keeps the largest difference over the clip, so that one check covers all its
            // samples.
            worst = std::max(worst, std::fabs(lazy[i] - eager[i]));
        }
        EXPECT_LE(worst, kHalfStep);
    }
}

TEST(LazyClipTest, MadeClipsAreCutOrPaddedToTheirListedLengthAndHeldWithinFullScale) {
    const auto longer = AudioClip::Deferred("short_one", 1, 2, &ThreeSamples);
    // Three samples are made for a listed length of two, so the last is dropped. Half of 32767 is
    // 16383.5, which rounds away from zero to 16384 on either side.
    EXPECT_EQ(longer->Samples(),
              (std::vector<float>{16384 * AudioClip::kPcmScale, -16384 * AudioClip::kPcmScale}));
    const auto shorter = AudioClip::Deferred("long_one", 1, 5, &ThreeSamples);
    const std::vector<float> padded = shorter->Samples();
    ASSERT_EQ(padded.size(), 5u);
    EXPECT_EQ(padded[2], 1.0f) << "beyond full scale is held at it";
    // The maker gave three samples for a length of five; the rest is filled with silence.
    EXPECT_EQ(padded[3], 0.0f);
    EXPECT_EQ(padded[4], 0.0f);
    // No maker: silence of its length, ready at once.
    const auto silent = AudioClip::Deferred("silent", 2, 3, nullptr);
    EXPECT_TRUE(silent->Ready());
    // Three frames of two channels are six samples.
    EXPECT_EQ(silent->Samples(), std::vector<float>(6, 0.0f));
}

class PlayEarlyTest : public ::testing::Test {
protected:
    Mixer mixer;
    Voice voice;
};

TEST_F(PlayEarlyTest, AClipPlayedWhileADeviceIsActiveIsMadeAndHeardFromItsStart) {
    // The device is active before Play, so playing has to make the clip at once instead of waiting
    // for a baker.
    mixer.SetDeviceActive(true);
    mixer.Add(voice);
    const auto clip = Synth::Deferred(ClipNames::kButtonClick);
    ASSERT_FALSE(clip->Ready());
    voice.SetClip(clip);
    voice.Play();
    ASSERT_TRUE(clip->Ready());
    std::vector<float> out(std::size_t{2} * 256);
    mixer.Mix(out.data(), 256);
    int audible = 0;
    for (int i = 0; i < 256; ++i) {
        // The output is interleaved stereo, so index 2 * i is the left side of frame i. It must
        // match from frame 0, with no lost start.
        EXPECT_FLOAT_EQ(out[std::size_t{2} * i], clip->Sample(i, 0)) << "frame " << i;
        audible += out[std::size_t{2} * i] != 0.0f ? 1 : 0;
    }
    // Without this, a silent clip and a silent mix would agree and pass.
    EXPECT_GT(audible, 200);
}

TEST_F(PlayEarlyTest, VoicesSetUpBeforeTheDeviceAreMadeWhenItStarts) {
    mixer.Add(voice);
    const auto clip = Synth::Deferred(ClipNames::kMenuTheme);
    voice.SetClip(clip);
    voice.Play();
    EXPECT_FALSE(clip->Ready()) << "nothing mixes yet";
    // Starting the device makes the clips of voices already in the mixer; no second Play is
    // needed.
    mixer.SetDeviceActive(true);
    EXPECT_TRUE(clip->Ready());
    std::vector<float> out(std::size_t{2} * 4096);
    mixer.Mix(out.data(), 4096);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float x) { return x != 0.0f; }));
}

TEST_F(PlayEarlyTest, WithoutADeviceClipsEndOnTimeAndAreNeverMade) {
    mixer.Add(voice);
    const auto clip = Synth::Deferred(ClipNames::kUpgradeFanfare);
    voice.SetClip(clip);
    voice.Play();
    const double length = clip->Length();
    // Update moves the voice on by time without mixing. The first call stops 0.01 s short of the
    // end and the second goes 0.01 s past it, so the end follows from the listed length alone.
    mixer.Update(length - 0.01);
    EXPECT_TRUE(voice.IsPlaying());
    mixer.Update(0.02);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_FALSE(clip->Ready());
}

TEST(ClipBakerTest, BakesShortestFirstAndPassesClipsMadeMeanwhile) {
    AudioClipLibrary library;
    library.Add(Synth::Deferred(ClipNames::kMainTheme));
    library.Add(Synth::Deferred(ClipNames::kPauseClick));
    library.Add(Synth::Deferred(ClipNames::kDash));
    library.Add(AudioClip::Create("given", 1, {0.1f}));
    ClipBaker baker(library);
    EXPECT_EQ(baker.Remaining(), 3u) << "a clip made from samples needs no baking";
    // Of the three deferred clips the pause click is baked first and the dash second, although the
    // main theme was added before both.
    EXPECT_TRUE(baker.BakeNext());
    EXPECT_TRUE(library.Get(ClipNames::kPauseClick)->Ready());
    EXPECT_FALSE(library.Get(ClipNames::kDash)->Ready());
    library.Get(ClipNames::kMainTheme)->Prepare();  // asked for early
    EXPECT_TRUE(baker.BakeNext());
    EXPECT_TRUE(library.Get(ClipNames::kDash)->Ready());
    // The theme was prepared by hand above, so the baker passes it over and has nothing left to
    // do.
    EXPECT_FALSE(baker.BakeNext());
    EXPECT_TRUE(baker.Done());
    EXPECT_FALSE(baker.BakeNext());
}

// A baking thread, the game thread playing the same clips and a callback thread mixing
// them: each clip is made once, plays whole, and a thread sanitiser run stays quiet.
TEST(ClipBakerTest, BakingThreadGameThreadAndCallbackShareClips) {
    // Starts the count afresh, as the counter is global.
    g_Makes.store(0);
    constexpr int kClips = 12;
    AudioClipLibrary library;
    for (int i = 0; i < kClips; ++i) {
        library.Add(AudioClip::Deferred("clip_" + std::to_string(i), 1, 20000, &CountedRamp));
    }
    Mixer mixer;
    mixer.SetDeviceActive(true);
    Voice voice;
    mixer.Add(voice);
    std::atomic<bool> done{false};
    std::atomic<bool> heardWrong{false};
    std::thread callback([&] {
        std::vector<float> buffer(std::size_t{2} * 64);
        while (!done.load()) {
            mixer.Mix(buffer.data(), 64);
            // The comparison is written as a negated range so that a NaN counts as wrong too.
            for (float x : buffer) {
                // Samples of the ramp are within [0, 1): anything else is a torn read.
                heardWrong = heardWrong || !(x >= 0.0f && x < 1.0f);
            }
        }
    });
    // The baker is moved into the thread's own lambda, and mutable lets BakeNext change it there.
    std::thread baking([baker = ClipBaker(library)]() mutable {
        while (baker.BakeNext()) {
        }
    });
    // The first round may meet clips that are not made, or are just being made by the other
    // thread; later rounds play finished ones.
    for (int round = 0; round < 3; ++round) {
        for (int i = kClips - 1; i >= 0; --i) {
            voice.SetClip(library.Get("clip_" + std::to_string(i)));
            voice.Play();
            // Must hold straight after Play, even when the baking thread is at work on the same
            // clip.
            EXPECT_TRUE(voice.Clip()->Ready());
        }
    }
    baking.join();
    // Has to come before the join, as the callback thread loops until it sees this flag.
    done.store(true);
    callback.join();
    // 36 plays and the baker together still call the maker just once for each of the 12 clips.
    EXPECT_EQ(g_Makes.load(), kClips);
    EXPECT_FALSE(heardWrong.load());
    for (const auto& clip : library.Clips()) {
        // The maker ignores the name, so all the clips must hold the same ramp, and one cut short
        // or mixed up would differ.
        EXPECT_EQ(clip->Samples(), library.Clips().front()->Samples());
    }
}

}  // namespace
}  // namespace engine
