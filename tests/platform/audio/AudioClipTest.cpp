/*
 * Checks how a clip turns a flat list of samples into frames and channels, and how the library
 * keeps clips by name. Samples are interleaved, one per channel in each frame, at 44100 frames a
 * second. The library holds one clip for each exact name.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioClipLibrary.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AudioClipTest, FramesChannelsAndLength) {
    struct Case {
        int channels;
        std::size_t samples;
        int wantChannels;
        int wantFrames;
    };
    // With two channels, 5 samples give 5 / 2 = 2 whole frames. An unsupported count of 3 is
    // treated as mono, so 6 samples are 6 frames.
    const Case cases[] = {
        {1, 44100, 1, 44100},  // one second of mono
        {2, 44100, 2, 22050},  // half a second of stereo
        {2, 5, 2, 2},          // a trailing half frame is dropped
        {3, 6, 1, 6},          // only mono and stereo exist
        {1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const AudioClip clip("clip", c.channels, std::vector<float>(c.samples, 0.5f));
        EXPECT_EQ(clip.Channels(), c.wantChannels);
        EXPECT_EQ(clip.Frames(), c.wantFrames);
        EXPECT_EQ(clip.Samples().size(), static_cast<std::size_t>(c.wantFrames * c.wantChannels));
        EXPECT_DOUBLE_EQ(clip.Length(), c.wantFrames / 44100.0);
    }
}

TEST(AudioClipTest, MonoSoundsTheSameOnBothSides) {
    const AudioClip mono("mono", 1, {0.1f, 0.2f});
    EXPECT_EQ(mono.Sample(1, 0), 0.2f);
    EXPECT_EQ(mono.Sample(1, 1), 0.2f);
    const AudioClip stereo("stereo", 2, {0.1f, 0.2f, 0.3f, 0.4f});
    // Frame 1 of a stereo clip is the third and fourth sample.
    EXPECT_EQ(stereo.Sample(1, 0), 0.3f);
    EXPECT_EQ(stereo.Sample(1, 1), 0.4f);
}

TEST(AudioClipLibraryTest, FindsByNameReplacesAndIgnoresNull) {
    AudioClipLibrary library;
    library.Add(AudioClip::Create("hit", 1, {0.1f}));
    library.Add(AudioClip::Create("dash", 1, {0.2f}));
    library.Add(AudioClip::Create("hit", 1, {0.3f, 0.3f}));
    // Adds no entry, so four calls leave two clips.
    library.Add(nullptr);
    EXPECT_EQ(library.Size(), 2u);
    ASSERT_NE(library.Get("hit"), nullptr);
    EXPECT_EQ(library.Get("hit")->Frames(), 2) << "the later clip of a name wins";
    EXPECT_TRUE(library.Contains("dash"));
    EXPECT_EQ(library.Get("Dash"), nullptr) << "names are exact";
    // Sorted by name: "hit" was added first but comes second.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"dash", "hit"}));
}

}  // namespace
}  // namespace engine
