/*
 * Checks the catalogue of promoted games and the tiles that show it, from JSON text to playing
 * clips. A catalogue is loaded through a reader callback, validated, then installed as
 * process-wide data from which each tile takes an entry of its own. An entry in use is not given
 * out again until a tile is disabled or the entry is released. Because that bookkeeping is static,
 * the fixture resets it around each test, and a catalogue must be installed before tiles are
 * built.
 */
#include "toolkit/MoreGames/MoreGamesData.h"

#include "platform/data/Resources.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/services/Services.h"
#include "platform/video/VideoPlayer.h"
#include "tests/platform/scene/SceneFixture.h"
#include "toolkit/DebugLog.h"
#include "toolkit/MoreGames/MoreGamesTiles.h"
#include "toolkit/MoreGames/MoreGamesVideo.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Talbrook::DebugLog;
using namespace Talbrook::MoreGames;

// Builds one valid catalogue entry, so a test varies just the name, the Android link or the
// enabled flag. The clip name follows from the game name: "A" gives "clip_A". The text is joined
// without escaping, so arguments must not contain quotes or backslashes.
std::string Game(const std::string& name, const std::string& android, bool enabled = true) {
    return R"({"name":")" + name + R"(","clip":{"name":"clip_)" + name +
           R"(","look":"orbits","length":2,"primary":"#FFFFFF","secondary":"#000000"},"url":{"ios":"","android":")" +
           android + R"("},"enabled":)" + (enabled ? "true" : "false") + "}";
}

// Stands in for the file system: it serves the text under the one expected path and reports other
// paths as absent.
MoreGamesDataLoadResult LoadText(const std::string& text) {
    return MoreGamesData::Load([&](const std::string& path) -> std::optional<std::string> {
        if (path == "more_games.json") {
            return text;
        }
        return std::nullopt;
    });
}

// Holds the link recorder and the log lines that the tests inspect.
class MoreGamesTest : public scene_test::SceneFixture {
protected:
    // The link recorder goes in before InstallDefaults(), which leaves it in place. Statics,
    // resources and the log sink are ready before the base class sets up the scene.
    void SetUp() override {
        Services::Reset();
        Services::InstallLinks(&links);
        Services::InstallDefaults();
        MoreGamesData::ResetStatics();
        Resources::Clear();
        DebugLog::SetSink([this](DebugLog::Level, std::string_view l) { logs.emplace_back(l); });
        scene_test::SceneFixture::SetUp();
    }
    // The sink captures this fixture, so it has to be cleared before the fixture goes away.
    void TearDown() override {
        MoreGamesData::ResetStatics();
        Resources::Clear();
        DebugLog::SetSink({});
        Services::Reset();
    }
    // Joins the entries into one catalogue and makes it current. A rejected catalogue fails here
    // with the loader's message; the assertion leaves this function, not the calling test.
    void Install(const std::vector<std::string>& games) {
        std::string text = R"({"games":[)";
        for (std::size_t i = 0; i < games.size(); ++i) {
            text += (i ? "," : "") + games[i];
        }
        auto loaded = LoadText(text + "]}");
        ASSERT_TRUE(loaded.data) << loaded.error;
        loaded.data->Install();
    }
    // Asking for more tiles than there are free entries is allowed: the surplus tiles exist but
    // have a null VideoInfo() and an empty name.
    std::vector<MoreGamesVideo*> Tiles(int n) {
        GameObject& canvas = scene().CreateObject("Canvas");
        std::vector<MoreGamesVideo*> tiles;
        scene().Build([&] {
            tiles = BuildMoreGamesTiles(scene(), canvas, "Tile", n, {}, {300, 170}, 10);
        });
        return tiles;
    }

    RecordingLinkOpener links;
    std::vector<std::string> logs;
};

// Four entries, one of them disabled, leave three for four tiles. The set would hold fewer than
// three clips if two tiles shared one, and the shortage is logged once, for the one tile that got
// nothing.
TEST_F(MoreGamesTest, ThreeEntriesOnThreeTilesPlayThreeClipsAndAFourthTileStaysEmpty) {
    Install({Game("A", "https://a.example"), Game("B", "https://b.example"),
             Game("C", "https://c.example"), Game("Off", "https://off.example", false)});
    const auto tiles = Tiles(4);
    Frames(30);  // past the players' preparation
    std::set<std::string> clips;
    int empty = 0;
    for (MoreGamesVideo* tile : tiles) {
        if (!tile->VideoInfo()) {
            ++empty;
            EXPECT_TRUE(tile->GameName().empty());
            continue;
        }
        EXPECT_TRUE(tile->m_VideoPlayer->IsPlaying());
        EXPECT_TRUE(tile->m_VideoPlayer->isLooping);
        EXPECT_FALSE(tile->m_VideoPlayer->audioOutput);
        EXPECT_EQ(tile->m_VideoPlayer->targetImage, tile->m_RawImage);
        EXPECT_NE(tile->GameName(), "Off");
        clips.insert(tile->m_VideoPlayer->clip);
    }
    EXPECT_EQ(clips, (std::set<std::string>{"clip_A", "clip_B", "clip_C"}));
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "All videos are already being used"), 1);
}

// Each round takes an entry, frees it and takes another, so the first is available again but must
// be passed over. Were the pick uniform over all three, forty rounds would miss a repeat with a
// chance of (2/3)^40, about one in ten million.
TEST_F(MoreGamesTest, ANewTileAvoidsTheEntryHandedOutLastUnlessItIsTheOnlyFreeOne) {
    Install({Game("A", ""), Game("B", ""), Game("C", "")});
    for (int round = 0; round < 40; ++round) {
        const MoreGamesVideoInfo* first = MoreGamesData::GetUniqueVideoInfo();
        MoreGamesData::RemoveVideo(first);
        const MoreGamesVideoInfo* second = MoreGamesData::GetUniqueVideoInfo();
        EXPECT_NE(second, first);
        // Frees the second entry too. Without this, one more entry would stay in use per round,
        // and in the third round the only free one would have to come twice.
        MoreGamesData::ClearVideos();
    }
    const MoreGamesVideoInfo* a = MoreGamesData::GetUniqueVideoInfo();
    const MoreGamesVideoInfo* b = MoreGamesData::GetUniqueVideoInfo();
    const MoreGamesVideoInfo* c = MoreGamesData::GetUniqueVideoInfo();
    // Now c is both the last one handed out and the only free one, so avoiding the repeat gives
    // way to filling the tile.
    MoreGamesData::RemoveVideo(c);
    EXPECT_EQ(MoreGamesData::GetUniqueVideoInfo(), c);  // the only free one
    EXPECT_NE(a, b);
}

// Disabling a tile clears its clip and releases its entry, taking the used list from 2 to 1. On
// enabling it picks anew, and gets "A" again because the other tile still holds "B". An entry with
// an empty link ignores the tap.
TEST_F(MoreGamesTest, ADisabledTileGivesItsEntryBackAndATapOpensTheAndroidLink) {
    Install({Game("A", "https://a.example/store"), Game("B", "")});
    const auto tiles = Tiles(2);
    Frames(30);
    // Which tile gets which entry is not fixed, so the tiles are told apart by name.
    MoreGamesVideo* withLink = tiles[0]->GameName() == "A" ? tiles[0] : tiles[1];
    MoreGamesVideo* without = withLink == tiles[0] ? tiles[1] : tiles[0];
    without->OpenURL();
    EXPECT_TRUE(links.opened.empty());
    withLink->OpenURL();
    EXPECT_EQ(links.opened, std::vector<std::string>{"https://a.example/store"});

    withLink->gameObject().SetActive(false);
    EXPECT_EQ(withLink->VideoInfo(), nullptr);
    EXPECT_TRUE(withLink->m_VideoPlayer->clip.empty());
    EXPECT_EQ(MoreGamesData::UsedVideos().size(), 1u);
    withLink->gameObject().SetActive(true);
    EXPECT_EQ(withLink->GameName(), "A");
}

// A rejected catalogue yields no data, and its error names the file and the JSON path of the
// offending field, with entries counted from 0.
TEST_F(MoreGamesTest, BadCataloguesAreRefusedNamingTheFileAndTheField) {
    struct Case {
        std::string text;
        std::string field;
    };
    // The 33 entries have distinct names, and so distinct clip names, leaving their number as the
    // only thing to refuse.
    const std::string many = [] {
        std::string t = R"({"games":[)";
        for (int i = 0; i < 33; ++i) {
            t += (i ? "," : "") + Game("G" + std::to_string(i), "");
        }
        return t + "]}";
    }();
    // Using "A" twice also repeats "clip_A", and the error points at the clip name of the second
    // entry. The last three cases are written out in full because Game() always fills in an
    // acceptable look, length and colours.
    const Case cases[] = {
        {R"({"games":[)" + Game("A", "file:///etc/passwd") + "]}", "games[0].url.android"},
        {R"({"games":[)" + Game("A", "javascript:alert(1)") + "]}", "games[0].url.android"},
        {R"({"games":[)" + Game("", "") + "]}", "games[0].name"},
        {R"({"games":[)" + Game("A", "") + "," + Game("A", "") + "]}", "games[1].clip.name"},
        {many, "games"},
        {R"({"games":[{"name":"A","clip":{"name":"c","look":"spin","length":2,"primary":"#FFFFFF","secondary":"#000000"},"url":{"ios":"","android":""}}]})",
         "games[0].clip.look"},
        {R"({"games":[{"name":"A","clip":{"name":"c","look":"rain","length":600,"primary":"#FFFFFF","secondary":"#000000"},"url":{"ios":"","android":""}}]})",
         "games[0].clip.length"},
        {R"({"games":[{"name":"A","clip":{"name":"c","look":"rain","length":2,"primary":"red","secondary":"#000000"},"url":{"ios":"","android":""}}]})",
         "games[0].clip.primary"},
    };
    for (const Case& c : cases) {
        const auto loaded = LoadText(c.text);
        EXPECT_FALSE(loaded.data) << c.field;
        EXPECT_NE(loaded.error.find("more_games.json"), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find(c.field), std::string::npos) << loaded.error;
    }
}

}  // namespace
