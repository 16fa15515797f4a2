#include "platform/audio/ClipStreamer.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/ClipSource.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicComposer.h"
#include "platform/audio/Synth.h"
#include "platform/audio/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Twelve and a bit blocks: a loop point inside a block, and several blocks to let go.
constexpr int kFrames = 12 * AudioClip::kBlockFrames + 12345;
constexpr std::size_t kBlockBytes = std::size_t{2} * 2 * AudioClip::kBlockFrames;

float Left(int frame) {
    return 0.25f + static_cast<float>(frame % 977) / 2000.0f;
}
float Right(int frame) {
    return 0.75f - static_cast<float>(frame % 613) / 2000.0f;
}

// Cheap stand-in for a piece: every sample within (0, 1), none of them silence.
class Ramps final : public ClipSource {
public:
    void Render(int first, int count, float* out) override {
        for (int i = 0; i < count; ++i) {
            out[std::size_t{2} * i] = Left(first + i);
            out[std::size_t{2} * i + 1] = Right(first + i);
        }
    }
};

std::unique_ptr<ClipSource> MakeRamps(std::string_view /*name*/) {
    return std::make_unique<Ramps>();
}

std::vector<float> WholeRamps(std::string_view /*name*/) {
    std::vector<float> out(std::size_t{2} * kFrames);
    Ramps().Render(0, kFrames, out.data());
    return out;
}

// The same sound streamed and held whole (both 16-bit), in two mixers side by side.
class StreamedLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (Mixer* mixer : {&streamedMixer, &wholeMixer}) {
            mixer->SetDeviceActive(true);
        }
        streamedMixer.Add(streamed);
        wholeMixer.Add(whole);
        streamed.SetClip(clip);
        whole.SetClip(
            AudioClip::Deferred(std::string(ClipNames::kMenuTheme), 2, kFrames, &WholeRamps));
    }

    /// Mixes `frames` in buffers of 512 on both, servicing the streamer every other
    /// buffer (about every 23 ms); counts the samples that differ.
    int MixAndCompare(int frames, std::size_t* mostHeld = nullptr) {
        std::vector<float> a(std::size_t{2} * 512);
        std::vector<float> b(a.size());
        int differing = 0;
        for (int done = 0, buffer = 0; done < frames; done += 512, ++buffer) {
            if (buffer % 2 == 0) {
                streamer.Service();
            }
            streamedMixer.Mix(a.data(), 512);
            wholeMixer.Mix(b.data(), 512);
            for (std::size_t i = 0; i < a.size(); ++i) {
                const bool differs = a[i] != b[i];
                if (differs && differing == 0) {
                    ADD_FAILURE() << "first difference at output frame " << done + i / 2;
                }
                differing += differs ? 1 : 0;
            }
            if (mostHeld) {
                *mostHeld = std::max(*mostHeld, clip->SampleBytes());
            }
        }
        return differing;
    }

    const std::shared_ptr<const AudioClip> clip =
        AudioClip::Streamed(std::string(ClipNames::kMenuTheme), 2, kFrames, &MakeRamps);
    Mixer streamedMixer;
    Mixer wholeMixer;
    Voice streamed;
    Voice whole;
    ClipStreamer streamer{streamedMixer};
};

TEST_F(StreamedLoopTest, LoopsThroughItsEndSeamlesslyHoldingOnlyTheBlocksNearThePlayPosition) {
    for (Voice* voice : {&streamed, &whole}) {
        voice->SetLoop(true);
        // Between samples, so the mix reads across block edges and the loop point.
        voice->SetPitch(1.25f);
        voice->Play();
    }
    EXPECT_EQ(clip->SampleBytes(), AudioClip::kHeadBlocks * kBlockBytes)
        << "playing makes the first blocks";
    std::size_t mostHeld = 0;
    EXPECT_EQ(MixAndCompare(kFrames * 2, &mostHeld), 0) << "no gap, no glitch, at the loop too";
    EXPECT_TRUE(streamed.IsPlaying());
    // The head, the block in play and what is made ahead of it.
    const auto ahead = static_cast<std::size_t>(ClipStreamer::kAheadSeconds * 1.25 *
                                                AudioClip::kSampleRate / AudioClip::kBlockFrames);
    EXPECT_LE(mostHeld, (AudioClip::kHeadBlocks + ahead + 2) * kBlockBytes);
    EXPECT_LT(mostHeld, static_cast<std::size_t>(kFrames) * 4) << "never whole";
    EXPECT_GT(streamer.BlocksReleased(), 0);

    // Stopped, it goes back to its head blocks.
    streamed.Stop();
    streamer.Service();
    EXPECT_EQ(clip->SampleBytes(), AudioClip::kHeadBlocks * kBlockBytes);
}

TEST_F(StreamedLoopTest, AOneShotPlaysToItsEndAndAJumpIsMadeWhereItLands) {
    for (Voice* voice : {&streamed, &whole}) {
        voice->Play();
    }
    EXPECT_EQ(MixAndCompare(kFrames / 2), 0);
    // A jump far ahead, to a block nobody made: it is made before the voice plays there.
    for (Voice* voice : {&streamed, &whole}) {
        voice->SetTime(static_cast<double>(kFrames - 40000) / AudioClip::kSampleRate);
    }
    EXPECT_EQ(MixAndCompare(50000), 0);
    EXPECT_FALSE(streamed.IsPlaying());
    EXPECT_FALSE(whole.IsPlaying());
}

TEST_F(StreamedLoopTest, WithoutTheStreamerAStartedPieceIsHeardForItsHeadBlocksThenKeepsTime) {
    streamed.Play();
    std::vector<float> out(std::size_t{2} * 512);
    int heard = 0;
    int silent = 0;
    const int buffers = (AudioClip::kHeadBlocks + 1) * AudioClip::kBlockFrames / 512;
    for (int i = 0; i < buffers; ++i) {
        streamedMixer.Mix(out.data(), 512);
        for (std::size_t s = 0; s < out.size(); s += 2) {
            (out[s] != 0.0f ? heard : silent) += 1;
        }
    }
    EXPECT_EQ(heard, AudioClip::kHeadBlocks * AudioClip::kBlockFrames);
    EXPECT_EQ(silent, AudioClip::kBlockFrames);
    EXPECT_TRUE(streamed.IsPlaying());
    EXPECT_DOUBLE_EQ(streamed.Time(), static_cast<double>(buffers * 512) / AudioClip::kSampleRate);
}

// The streamer on its own thread, a callback thread mixing and the game thread starting,
// moving and stopping the piece: no torn or freed read, and a thread sanitiser run stays
// quiet.
TEST(ClipStreamerTest, StreamerThreadCallbackAndGameThreadShareAPiece) {
    const auto clip =
        AudioClip::Streamed(std::string(ClipNames::kMainTheme), 2, kFrames, &MakeRamps);
    Mixer mixer;
    mixer.SetDeviceActive(true);
    Voice voice;
    mixer.Add(voice);
    voice.SetClip(clip);
    voice.SetLoop(true);
    voice.SetPitch(Voice::kMaxPitch);
    std::atomic<bool> done{false};
    std::atomic<bool> heardWrong{false};
    std::thread callback([&] {
        std::vector<float> buffer(std::size_t{2} * 512);
        while (!done.load()) {
            mixer.Mix(buffer.data(), 512);
            for (float x : buffer) {
                // The ramps stay within (0, 1), the mixer's soft clip keeps them there;
                // silence is a block not made in time, anything else a bad read.
                heardWrong = heardWrong || !(x >= 0.0f && x < 1.0f);
            }
        }
    });
    std::thread streaming([&] {
        ClipStreamer streamer(mixer);
        while (!done.load()) {
            streamer.Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int round = 0; round < 200; ++round) {
        switch (round % 4) {
            case 0:
                voice.Play();
                break;
            case 1:
                voice.SetTime(static_cast<double>(round * 7919 % kFrames) / AudioClip::kSampleRate);
                break;
            case 2:
                voice.Stop();
                break;
            default:
                voice.Play();
                voice.SetTime(clip->Length() - 0.01);
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    done.store(true);
    callback.join();
    streaming.join();
    EXPECT_FALSE(heardWrong.load());
}

// The real pieces: every block a voice reads is the whole piece's sample, rounded.
TEST(StreamedMusicTest, EveryBlockOfEveryPieceIsTheWholePieceRounded) {
    for (std::string_view name : {ClipNames::kBossIntro, ClipNames::kRevivalFanfare}) {
        SCOPED_TRACE(std::string(name));
        const auto clip = Synth::Deferred(name);
        ASSERT_TRUE(clip->IsStreamed());
        const std::vector<float> eager = Synth::Samples(name);
        ASSERT_EQ(eager.size(), std::size_t{2} * clip->Frames());
        float worst = 0.0f;
        for (int b = clip->BlockCount() - 1; b >= 0; --b) {
            clip->MakeBlock(b);
            const std::int16_t* block = clip->Block(b);
            ASSERT_NE(block, nullptr);
            const int first = b * AudioClip::kBlockFrames;
            const int count = std::min(AudioClip::kBlockFrames, clip->Frames() - first);
            for (int i = 0; i < 2 * count; ++i) {
                worst =
                    std::max(worst, std::fabs(static_cast<float>(block[i]) * AudioClip::kPcmScale -
                                              eager[std::size_t{2} * first + i]));
            }
        }
        EXPECT_LE(worst, 0.5f / 32767.0f + 1e-7f);
    }
}

TEST(StreamedMusicTest, AnyStretchOfAPieceIsTheSameFramesOfTheWhole) {
    MusicPiece piece = MusicComposer::MainTheme();
    const std::vector<float> whole = MusicComposer::MainTheme().RenderAll();
    ASSERT_EQ(whole.size(), std::size_t{2} * piece.Frames());
    // Odd lengths and starts, across the loop point and past the end.
    for (const auto& [first, count] : {std::pair{piece.Frames() - 1001, 3000}, std::pair{0, 7},
                                       std::pair{12345, 4321}, std::pair{1, 1}}) {
        std::vector<float> stretch(std::size_t{2} * count, 1.0f);
        piece.Render(first, count, stretch.data());
        for (int i = 0; i < count; ++i) {
            const int frame = first + i;
            for (int c = 0; c < 2; ++c) {
                const float expected =
                    frame < piece.Frames() ? whole[std::size_t{2} * frame + c] : 0.0f;
                ASSERT_EQ(stretch[std::size_t{2} * i + c], expected) << "frame " << frame;
            }
        }
    }
}

}  // namespace
}  // namespace engine
