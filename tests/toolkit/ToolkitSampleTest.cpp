// The toolkit's sample screen as the game's scene list builds it.
#include "tests/run/GameScenesFixture.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "toolkit/MoreGames/MoreGamesData.h"
#include "toolkit/MoreGames/MoreGamesVideo.h"
#include "toolkit/Samples/ToolkitSample.h"

namespace dashfall::testing {
namespace {

using Talbrook::Samples::SampleMusic;
using Talbrook::Samples::SampleSounds;

// Opens the sample screen by its scene name and works it as a player would, through named buttons.
// Results are read from the labels, from the static sound controller and from the objects in the
// scene.
class ToolkitSampleTest : public GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        // The data is static and would carry over from one test to the next, so it is reset on
        // both sides.
        Talbrook::MoreGames::MoreGamesData::ResetStatics();
        // The synth's pieces are made by the application; short stand-ins serve here.
        for (std::string_view name : {engine::ClipNames::kMenuTheme, engine::ClipNames::kMainTheme,
                                      engine::ClipNames::kButtonClick}) {
            // The clip library is shared and may already hold a piece from an earlier test, so
            // only missing names are added.
            if (!engine::AudioSource::Library().Get(name)) {
                engine::AudioSource::Library().Add(engine::AudioClip::Create(
                    std::string(name), 1, std::vector<float>(44100, 0.1f)));
            }
        }
        Open(engine::SceneManager::BuildIndexOf("toolkit"));
        Tick(1);
    }
    void TearDown() override {
        GameScenesFixture::TearDown();
        Talbrook::MoreGames::MoreGamesData::ResetStatics();
    }
    // A press is raw input that takes effect during a tick, so the label can be read as soon as
    // this returns.
    void Press(const std::string& button) {
        Engine().InputRaw().PressButton(button);
        Tick(1);
    }
};

TEST_F(ToolkitSampleTest, ThePoolButtonsWarmLendAndReturnWithTheirCounts) {
    ASSERT_EQ(ActiveScene().Name(), "toolkit");
    Press("PoolWarm");
    EXPECT_EQ(LabelText("PoolStatus"), "QUEUED 5   LENT 0");
    Press("PoolGet");
    Press("PoolGet");
    // Five were queued and two are now lent, leaving three. Putting one back gives 4 and 1, so the
    // sum stays at five.
    EXPECT_EQ(LabelText("PoolStatus"), "QUEUED 3   LENT 2");
    Press("PoolPut");
    EXPECT_EQ(LabelText("PoolStatus"), "QUEUED 4   LENT 1");
}

TEST_F(ToolkitSampleTest, TheChannelButtonsPlayFadeAndMuteTheNumberedChannels) {
    Press("PlayMusic0");
    EXPECT_EQ(SampleSounds::IsMusicPlaying(0, SampleMusic::CALM), std::optional<bool>(true));
    Press("CrossFadeMusic0");
    EXPECT_TRUE(SampleSounds::HasEffect(0));
    // Long enough for the cross fade to finish, after which the channel reports the new piece.
    Tick(150);
    EXPECT_EQ(SampleSounds::IsMusicPlaying(0, SampleMusic::DRIVE), std::optional<bool>(true));
    Press("MuteMusic0");
    EXPECT_TRUE(SampleSounds::IsMusicMute(0));
    // Only part of the text is compared, because the one label also reports the sound channels.
    EXPECT_NE(LabelText("ChannelStatus").find("MUSIC 0: playing DRIVE  mute on"), std::string::npos)
        << LabelText("ChannelStatus");
    Press("PlaySound1");
    // The first click is still sounding, so the channel needs a second source.
    Press("PlaySound1");
    EXPECT_NE(LabelText("ChannelStatus").find("SOUND 1: 2 sources"), std::string::npos);
}

TEST_F(ToolkitSampleTest, ItsTilesShowThreeDifferentGames) {
    // Gives the tiles time to settle on their games before the names are read.
    Tick(30);
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* tile = ObjectNamed("SampleTile" + std::to_string(i));
        ASSERT_NE(tile, nullptr);
        names.insert(tile->GetComponent<Talbrook::MoreGames::MoreGamesVideo>()->GameName());
    }
    // A set drops duplicates, so two tiles with the same game would leave fewer than three names.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names.count(""), 0u);
}

}  // namespace
}  // namespace dashfall::testing
