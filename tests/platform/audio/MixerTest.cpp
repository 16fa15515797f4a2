/*
 * Plays short hand-made clips through a Mixer and checks the mixed samples, cursor times and voice
 * states against values worked out by hand. Typically Start registers a voice, gives it a clip and
 * plays it, and MixLeft then pulls frames and returns the left side. Cursors run on as frames are
 * mixed or as seconds are passed to Advance or Update, so each call carries on from the one before
 * and the order within a test matters. Constant clips let a test count the frames heard, while
 * ramps show where the cursor was. The last test drives one mixer from two threads.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/Voice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace engine {
namespace {

// One channel, so both output sides match as MixLeft expects. With a value other than 0, each
// frame played is one that Audible counts.
std::shared_ptr<const AudioClip> Constant(float value, int frames) {
    return AudioClip::Create("constant", 1, std::vector<float>(frames, value));
}

// Sample i is i / 100: the value tells where the cursor was.
std::shared_ptr<const AudioClip> Ramp(int frames) {
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i) {
        samples[i] = static_cast<float>(i) / 100.0f;
    }
    return AudioClip::Create("ramp", 1, std::move(samples));
}

class MixerTest : public ::testing::Test {
protected:
    // Mixes `frames` frames and returns the left channel.
    std::vector<float> MixLeft(int frames) {
        // Filled with 123 so that a frame the mixer fails to write stands out: it would count as
        // audible where a test expects silence.
        std::vector<float> stereo(2 * frames, 123.0f);
        mixer.Mix(stereo.data(), frames);
        std::vector<float> left(frames);
        for (int i = 0; i < frames; ++i) {
            left[i] = stereo[2 * i];
            EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "mono clips sound the same both sides";
        }
        return left;
    }

    // Silence means exactly 0. A NaN differs from 0 and so counts as audible.
    static int Audible(const std::vector<float>& samples) {
        int count = 0;
        for (float x : samples) {
            count += x != 0.0f ? 1 : 0;
        }
        return count;
    }

    // SetClip has to come before Play: setting a clip stops the voice, and Play does nothing
    // without one. The voice must not be moved or copied afterwards, as the mixer knows it by
    // address.
    void Start(Voice& voice, std::shared_ptr<const AudioClip> clip) {
        mixer.Add(voice);
        voice.SetClip(std::move(clip));
        voice.Play();
    }

    // GoogleTest builds a new fixture for each test, so voices and master volume do not carry
    // over. Voices local to a test are destroyed before this mixer and take themselves off it.
    Mixer mixer;
};

TEST_F(MixerTest, TwoVoicesSumSampleBySample) {
    Voice a;
    Voice b;
    Start(a, Constant(0.25f, 64));
    Start(b, Constant(0.5f, 32));
    // Frames 0 to 31 hold 0.25 + 0.5 = 0.75. From frame 32 the shorter clip is over and the other
    // goes on alone at 0.25.
    const auto out = MixLeft(64);
    for (int i = 0; i < 64; ++i) {
        EXPECT_FLOAT_EQ(out[i], i < 32 ? 0.75f : 0.25f) << "frame " << i;
    }
}

TEST_F(MixerTest, StereoClipKeepsItsSides) {
    Voice voice;
    Start(voice, AudioClip::Create("stereo", 2, {0.1f, -0.2f, 0.3f, -0.4f}));
    std::vector<float> out(4);
    // Calls Mix directly, because MixLeft would report the differing sides as a failure.
    mixer.Mix(out.data(), 2);
    EXPECT_EQ(out, (std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f}));
}

TEST_F(MixerTest, VolumeScalesAndIsHeldWithinZeroAndOne) {
    struct Case {
        float set;
        float held;
    };
    // 1.5 is held at 1 and -0.3 at 0. NaN needs its own case because every ordered comparison with
    // it is false, so a plain clamp can let it through; here it must become 0.
    const Case cases[] = {{1.0f, 1.0f},  {0.5f, 0.5f},
                          {0.0f, 0.0f},  {1.5f, 1.0f},
                          {-0.3f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        Voice voice;
        Start(voice, Constant(0.5f, 16));
        voice.SetVolume(c.set);
        EXPECT_EQ(voice.Volume(), c.held) << "set " << c.set;
        EXPECT_FLOAT_EQ(MixLeft(1)[0], 0.5f * c.held) << "set " << c.set;
        mixer.Remove(voice);
    }
}

TEST_F(MixerTest, PitchChangesHowManyFramesAClipLasts) {
    struct Case {
        float pitch;
        int audibleFrames;
    };
    // 100 frames of clip: at pitch p they last ceil(100 / p) output frames.
    const Case cases[] = {{1.0f, 100}, {2.0f, 50}, {0.5f, 200}, {3.0f, 34}, {7.0f, 34}};
    for (const Case& c : cases) {
        Voice voice;
        Start(voice, Constant(0.5f, 100));
        voice.SetPitch(c.pitch);
        // 400 frames are more than the slowest case needs (200 at pitch 0.5), so each voice has
        // ended by the check below.
        EXPECT_EQ(Audible(MixLeft(400)), c.audibleFrames) << "pitch " << c.pitch;
        EXPECT_FALSE(voice.IsPlaying()) << "pitch " << c.pitch;
        mixer.Remove(voice);
    }
}

TEST_F(MixerTest, SlowPitchInterpolatesBetweenFrames) {
    Voice voice;
    Start(voice, Ramp(10));
    voice.SetPitch(0.5f);
    const auto out = MixLeft(6);
    // At half pitch the cursor goes 0, 0.5, 1, 1.5 and so on. Position 0.5 lies midway between
    // samples 0.00 and 0.01, hence 0.005.
    const float expected[] = {0.0f, 0.005f, 0.01f, 0.015f, 0.02f, 0.025f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << "frame " << i;
    }
}

TEST_F(MixerTest, PitchZeroHoldsSilentAndNotANumberIsIgnored) {
    Voice voice;
    Start(voice, Constant(0.5f, 10));
    voice.SetPitch(0.0f);
    // A cursor that stands still must give silence, not the same 0.5 over and over. The voice
    // still counts as playing after 50 frames, although its clip has only 10.
    EXPECT_EQ(Audible(MixLeft(50)), 0);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_EQ(voice.Time(), 0.0);
    voice.SetPitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(voice.Pitch(), 0.0f);
    voice.SetPitch(-2.0f);
    EXPECT_EQ(voice.Pitch(), 0.0f);
}

TEST_F(MixerTest, LoopingWrapsToTheStartAndKeepsPlaying) {
    Voice voice;
    Start(voice, AudioClip::Create("four", 1, {0.1f, 0.2f, 0.3f, 0.4f}));
    voice.SetLoop(true);
    const auto out = MixLeft(10);
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(out[i], expected[i]) << "frame " << i;
    }
    EXPECT_TRUE(voice.IsPlaying());
    // Ten frames through a clip of four is two full rounds and two frames more, so the cursor
    // rests at 2.
    EXPECT_NEAR(voice.Time() * AudioClip::kSampleRate, 2.0, 1e-9);
}

TEST_F(MixerTest, LoopingAtHighPitchInterpolatesAcrossTheSeam) {
    Voice voice;
    Start(voice, AudioClip::Create("four", 1, {0.1f, 0.2f, 0.3f, 0.4f}));
    voice.SetLoop(true);
    voice.SetPitch(1.5f);
    const auto out = MixLeft(4);
    // Cursor 0, 1.5, 3, 4.5 -> 0.5 after the wrap.
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    // Cursor 3 is exactly the last sample. The next step reaches 4.5 and wraps to 0.5, midway
    // between 0.1 and 0.2. The wrap has to keep the fraction: starting again at 0 would give 0.1.
    EXPECT_FLOAT_EQ(out[2], 0.4f);
    EXPECT_FLOAT_EQ(out[3], 0.15f);
}

TEST_F(MixerTest, MuteIsSilentButTheClipStillEndsOnTime) {
    Voice voice;
    Start(voice, Constant(0.5f, 100));
    voice.SetMute(true);
    EXPECT_EQ(Audible(MixLeft(60)), 0);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_NEAR(voice.Time(), 60.0 / AudioClip::kSampleRate, 1e-12);
    voice.SetMute(false);
    // The 60 muted frames used up part of the 100, so 40 are left to hear.
    EXPECT_EQ(Audible(MixLeft(60)), 40) << "unmuting picks up where the cursor went";
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(MixerTest, PauseHoldsTheCursorAndUnPauseCarriesOn) {
    Voice voice;
    Start(voice, Ramp(100));
    MixLeft(30);
    voice.Pause();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_TRUE(voice.IsPaused());
    EXPECT_EQ(Audible(MixLeft(50)), 0);
    // Time passed without a device must not move a paused cursor either. It stays at frame 30,
    // where the ramp reads 0.30 once playing resumes.
    mixer.Advance(1.0);
    EXPECT_NEAR(voice.Time() * AudioClip::kSampleRate, 30.0, 1e-9);
    voice.UnPause();
    EXPECT_FLOAT_EQ(MixLeft(1)[0], 0.30f);
}

TEST_F(MixerTest, PauseAndUnPauseOnlyActInTheirOwnState) {
    Voice voice;
    // Set up by hand instead of with Start, which would leave the voice playing.
    mixer.Add(voice);
    voice.SetClip(Constant(0.5f, 10));
    voice.UnPause();
    EXPECT_EQ(voice.GetState(), Voice::State::Stopped) << "unpause does not start a stopped voice";
    voice.Pause();
    EXPECT_EQ(voice.GetState(), Voice::State::Stopped) << "a stopped voice does not pause";
}

TEST_F(MixerTest, StopsAtTheEndAndLeavesTheRestOfTheBufferSilent) {
    Voice voice;
    Start(voice, Constant(0.5f, 10));
    const auto out = MixLeft(16);
    EXPECT_EQ(Audible(out), 10);
    EXPECT_EQ(out[10], 0.0f);
    EXPECT_FALSE(voice.IsPlaying());
    // Ending by itself rewinds the voice just as Stop does; the cursor does not stay at the end.
    EXPECT_EQ(voice.Time(), 0.0);
}

TEST_F(MixerTest, EndingOnTheLastFrameOfABufferStopsInThatBuffer) {
    Voice voice;
    Start(voice, Constant(0.5f, 8));
    // The clip and the buffer are both 8 frames, so no silent frame follows to reveal the end. The
    // mixer has to notice it after the last frame, or the voice would seem to play until the next
    // buffer.
    MixLeft(8);
    EXPECT_FALSE(voice.IsPlaying());
}

// Looping must not keep an empty clip alive: with a length of zero there is no frame to wrap to.
TEST_F(MixerTest, AnEmptyClipEndsAtOnceEvenWhenLooping) {
    for (bool loop : {false, true}) {
        Voice voice;
        Start(voice, AudioClip::Create("empty", 1, {}));
        voice.SetLoop(loop);
        EXPECT_EQ(Audible(MixLeft(8)), 0);
        EXPECT_FALSE(voice.IsPlaying()) << "loop " << loop;
        mixer.Remove(voice);
    }
}

TEST_F(MixerTest, SetTimeIsHeldWithinTheClip) {
    Voice voice;
    Start(voice, Ramp(100));
    voice.SetTime(50.0 / AudioClip::kSampleRate);
    EXPECT_FLOAT_EQ(MixLeft(1)[0], 0.5f);
    voice.SetTime(-1.0);
    EXPECT_EQ(voice.Time(), 0.0);
    // Ten seconds is far past the clip, so the cursor is held at its length, 100 frames. That
    // position is allowed while playing; the next mix finds nothing left and stops the voice.
    voice.SetTime(10.0);
    EXPECT_NEAR(voice.Time(), 100.0 / AudioClip::kSampleRate, 1e-12);
    EXPECT_EQ(Audible(MixLeft(4)), 0) << "a cursor at the end has nothing left to play";
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(MixerTest, PlayRestartsAndChangingTheClipStops) {
    Voice voice;
    Start(voice, Ramp(100));
    MixLeft(40);
    voice.Play();
    EXPECT_FLOAT_EQ(MixLeft(1)[0], 0.0f) << "Play rewinds";
    voice.Pause();
    voice.Play();
    EXPECT_TRUE(voice.IsPlaying()) << "Play also starts a paused voice from the start";
    EXPECT_EQ(voice.Time(), 0.0);
    voice.SetClip(Constant(0.5f, 10));
    EXPECT_FALSE(voice.IsPlaying());
    voice.SetClip(nullptr);
    voice.Play();
    EXPECT_FALSE(voice.IsPlaying()) << "without a clip nothing plays";
}

TEST_F(MixerTest, StopRewinds) {
    Voice voice;
    Start(voice, Ramp(100));
    MixLeft(20);
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.Time(), 0.0);
    // Stop is not a pause, so UnPause has nothing to resume.
    voice.UnPause();
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(MixerTest, AdvanceKeepsTimeWithoutADevice) {
    // The expected time is pitch times seconds. Pitch 2 for 0.2 s reaches 0.4; for 0.25 s it
    // reaches the end at 0.5, which stops and rewinds the voice. A loop run for 1.2 s has wrapped
    // twice and stands at 0.2. Negative seconds change nothing.
    struct Case {
        float pitch;
        bool loop;
        double seconds;
        bool playing;
        double time;
    };
    // A clip of 0.5 s.
    const Case cases[] = {{1.0f, false, 0.25, true, 0.25}, {1.0f, false, 0.5, false, 0.0},
                          {2.0f, false, 0.2, true, 0.4},   {2.0f, false, 0.25, false, 0.0},
                          {1.0f, true, 1.2, true, 0.2},    {1.0f, false, -1.0, true, 0.0}};
    for (const Case& c : cases) {
        Voice voice;
        Start(voice, Constant(0.5f, AudioClip::kSampleRate / 2));
        voice.SetPitch(c.pitch);
        voice.SetLoop(c.loop);
        mixer.Advance(c.seconds);
        EXPECT_EQ(voice.IsPlaying(), c.playing) << c.pitch << " " << c.seconds;
        EXPECT_NEAR(voice.Time(), c.time, 1e-9) << c.pitch << " " << c.seconds;
        mixer.Remove(voice);
    }
}

TEST_F(MixerTest, UpdateAdvancesOnlyWhileNoDevicePulls) {
    Voice voice;
    Start(voice, Constant(0.5f, AudioClip::kSampleRate));
    // With a device active, Mix moves the cursors. If Update moved them too, each clip would run
    // through its time twice over.
    mixer.SetDeviceActive(true);
    mixer.Update(0.5);
    EXPECT_EQ(voice.Time(), 0.0);
    mixer.SetDeviceActive(false);
    mixer.Update(0.5);
    EXPECT_NEAR(voice.Time(), 0.5, 1e-9);
}

TEST_F(MixerTest, ByFramesAHeadlessRunSeesTheClipEndWhenItEnds) {
    Voice voice;
    Start(voice, Constant(0.5f, 4400));  // just under 0.1 s: six frames of 1/60 s
    int frames = 0;
    // The cap of 100 turns a clip that never ends into a failed check instead of a hang.
    while (voice.IsPlaying() && frames < 100) {
        mixer.Update(1.0 / 60.0);
        ++frames;
    }
    EXPECT_EQ(frames, 6);
}

TEST_F(MixerTest, MasterVolumeScalesTheMixAndIsHeld) {
    Voice voice;
    Start(voice, Constant(0.5f, 16));
    mixer.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(MixLeft(1)[0], 0.25f);
    mixer.SetMasterVolume(4.0f);
    EXPECT_EQ(mixer.MasterVolume(), 1.0f);
    mixer.SetMasterVolume(-1.0f);
    EXPECT_EQ(mixer.MasterVolume(), 0.0f);
}

TEST_F(MixerTest, SoftClipKeepsQuietSamplesAndBoundsLoudOnes) {
    EXPECT_EQ(Mixer::SoftClip(0.5f), 0.5f);
    EXPECT_EQ(Mixer::SoftClip(-Mixer::kSoftClipKnee), -Mixer::kSoftClipKnee);
    float previous = Mixer::SoftClip(Mixer::kSoftClipKnee);
    for (float x = Mixer::kSoftClipKnee + 0.1f; x < 20.0f; x += 0.1f) {
        const float y = Mixer::SoftClip(x);
        // The small slack allows for rounding: near 1 the curve is so flat that neighbouring
        // results may come out equal or a hair apart.
        EXPECT_GT(y, previous - 1e-7f);
        EXPECT_LE(y, 1.0f);
        EXPECT_EQ(Mixer::SoftClip(-x), -y);
        previous = y;
    }
    // NaN becomes silence and infinity full scale, so neither can leave the mixer as it is.
    EXPECT_EQ(Mixer::SoftClip(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(Mixer::SoftClip(std::numeric_limits<float>::infinity()), 1.0f);
}

TEST_F(MixerTest, ManyLoudVoicesStayWithinFullScale) {
    std::vector<std::unique_ptr<Voice>> voices;
    for (int i = 0; i < 8; ++i) {
        voices.push_back(std::make_unique<Voice>());
        // Four voices at 0.9 and four at 1.0 add up to 7.6, far beyond full scale.
        Start(*voices.back(), Constant(i % 2 ? 1.0f : 0.9f, 32));
    }
    // The limiter holds the sum at its ceiling, under full scale, and no lower.
    for (float x : MixLeft(32)) {
        // The bounds hold from the first sample on, so the limiter may not let a loud start slip
        // through before it reacts.
        EXPECT_GT(x, Mixer::kLimiterCeiling - 0.01f);
        EXPECT_LE(x, Mixer::kLimiterCeiling + 1e-4f);
    }
}

TEST_F(MixerTest, NonFiniteClipSamplesDoNotReachTheOutput) {
    Voice voice;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Start(voice, AudioClip::Create("broken", 1, {nan, 0.5f}));
    // The bad sample must come out as 0 and must not spoil the frame after it, as it would if a
    // NaN stayed in any state kept between frames.
    const auto out = MixLeft(2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_TRUE(std::isfinite(out[1]));
}

TEST_F(MixerTest, AVoiceLeavesItsMixerWhenDestroyedAndOutlivesIt) {
    {
        Voice voice;
        mixer.Add(voice);
        mixer.Add(voice);
        EXPECT_EQ(mixer.VoiceCount(), 1) << "adding twice registers once";
    }
    EXPECT_EQ(mixer.VoiceCount(), 0);

    Voice survivor;
    {
        Mixer local;
        local.Add(survivor);
        EXPECT_EQ(survivor.Owner(), &local);
        mixer.Add(survivor);
        EXPECT_EQ(local.VoiceCount(), 0) << "a voice belongs to one mixer";
        // Registered again so that the mixer is destroyed while it still holds the voice. It has
        // to clear the voice's owner, or the voice would be left pointing at a dead mixer.
        local.Add(survivor);
    }
    EXPECT_EQ(survivor.Owner(), nullptr);
    survivor.SetClip(Constant(0.5f, 4));
    survivor.Play();
    EXPECT_TRUE(survivor.IsPlaying());
    EXPECT_EQ(Audible(MixLeft(4)), 0) << "a voice of no mixer is not heard";
}

TEST_F(MixerTest, AnEmptyOrMissingBufferIsLeftAlone) {
    Voice voice;
    Start(voice, Constant(0.5f, 4));
    // A missing buffer must not use up time either: the cursor is still at 0 at the end, although
    // 16 frames were asked for.
    mixer.Mix(nullptr, 16);
    float untouched[2] = {7.0f, 7.0f};
    mixer.Mix(untouched, 0);
    EXPECT_EQ(untouched[0], 7.0f);
    EXPECT_EQ(voice.Time(), 0.0);
}

// The callback thread mixes while the game thread drives the voices; with the lock the
// final state is the one the game set last (and a thread sanitiser run stays quiet).
TEST_F(MixerTest, ACallbackThreadAndTheGameThreadShareVoices) {
    Voice a;
    Voice b;
    Start(a, Constant(0.25f, 300));
    Start(b, Constant(0.25f, 300));
    std::atomic<bool> done{false};
    std::thread callback([&] {
        std::vector<float> buffer(2 * 64);
        while (!done.load()) {
            mixer.Mix(buffer.data(), 64);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // Replaces the clip while the callback may be in the middle of a mix, so the old samples
        // must not be freed under it. The changing lengths and loop flag make the clips end at
        // varying points.
        a.SetClip(Constant(0.25f, 100 + i % 50));
        a.SetLoop(i % 3 == 0);
        a.Play();
        b.SetVolume(static_cast<float>(i % 10) / 10.0f);
        b.Play();
        if (i % 7 == 0) {
            b.Pause();
        }
    }
    // Stopped while the callback still runs: a mix that overlaps or follows must not bring a voice
    // back to playing or move its cursor.
    a.Stop();
    b.Stop();
    done.store(true);
    // Joined before the voices and the buffer's mixer go away; destroying a thread that is still
    // joinable would also end the program.
    callback.join();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_EQ(a.Time(), 0.0);
}

}  // namespace
}  // namespace engine
