/*
 * Checks that the ad settings load from the shipped data file, that a faulty field is refused with
 * a message naming it, and that the loaded data builds a working set of objects. The tests start
 * from the real file's text, edit it in memory where needed, and pass it to the loader through a
 * reader function. The last test follows the data further: it is installed, turned into a
 * controller with its placements, and after a tick the offline ad service shows which loads were
 * requested.
 */
#include "toolkit/AdmobData.h"

#include "AdmobTestScene.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace dashfall {
namespace {

using Talbrook::Admob::AdmobData;
using Talbrook::Admob::AdmobDataLoadResult;

// A file that cannot be opened gives an empty string here, so the failure shows in the caller's
// checks.
std::string ShippedText() {
    std::ifstream in(std::string(DASHFALL_DATA_DIR) + "/admob.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The reader knows one path and answers nothing for others. The purpose names are passed along so
// that the loader can refuse a type that is not among them.
AdmobDataLoadResult LoadText(const std::string& text) {
    return AdmobData::Load(
        [&](const std::string& path) -> std::optional<std::string> {
            if (path == "admob.json") {
                return text;
            }
            return std::nullopt;
        },
        RewardedVideoController::PurposeNames());
}

// Changes the first occurrence only. A text that is not found fails the test, since the case would
// otherwise run on an unedited file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class AdmobDataTest : public testing::AdmobTestScene {};

TEST_F(AdmobDataTest, TheShippedFileLoadsWithEveryPurposeServed) {
    const AdmobDataLoadResult loaded = LoadText(ShippedText());
    ASSERT_TRUE(loaded.data) << loaded.error;
    const AdmobData& data = *loaded.data;
    EXPECT_FALSE(data.appId.Android().empty());
    EXPECT_FALSE(data.useTestAds);
    EXPECT_FALSE(data.defaultAds.m_AndroidAds.m_RewardedVideo.empty());
    // Goes from the code's names to the file, so a purpose added to the code without an entry in
    // the data fails here.
    for (const std::string& purpose : RewardedVideoController::PurposeNames()) {
        bool served = false;
        for (const AdmobData::Purpose& p : data.purposes) {
            served = served || p.type == purpose;
        }
        EXPECT_TRUE(served) << purpose;
    }
    for (const AdmobData::Placement& p : data.rewardedVideos) {
        EXPECT_GT(p.timeToTryAgain, 0.0f);
    }
}

TEST_F(AdmobDataTest, ABadFieldIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* what;
        std::string from, to;
        std::string message;  // a part of the refusal
    };
    // Each edit relies on its text coming first in the file at the intended place. The alias
    // "DoubleData", for example, appears both in a placement and in a purpose; the expected
    // rewardedVideos[1] holds because the placement comes first.
    const std::vector<Case> cases = {
        {"empty app id", "\"android\": \"ca-app-pub-0000000000000000~1000000001\"",
         "\"android\": \"\"", "data/admob.json: field \"appId.android\": must not be empty"},
        {"misspelt flag", "\"useTestAds\"", "\"useTestAd\"", "data/admob.json"},
        {"flag of the wrong kind", "\"useTestDevices\": false", "\"useTestDevices\": 0",
         "field \"useTestDevices\""},
        {"a retry pause of 0", "\"timeToTryAgain\": 5.0", "\"timeToTryAgain\": 0",
         "field \"rewardedVideos[0].timeToTryAgain\": must be a number of seconds above 0"},
        {"a placement listed twice", "\"alias\": \"DoubleData\"", "\"alias\": \"ExtraLife\"",
         "field \"rewardedVideos[1].alias\": \"ExtraLife\" is listed twice"},
        {"an unknown purpose", "\"type\": \"SHIELD\"", "\"type\": \"SHEILD\"",
         "field \"purposes[2].type\": \"SHEILD\" is not a purpose"},
        {"a purpose without its placement", "{\"type\": \"CURRENCY\", \"alias\": \"DoubleData\"}",
         "{\"type\": \"CURRENCY\", \"alias\": \"Double\"}",
         "field \"purposes[1].alias\": no placement named \"Double\""},
        {"no default rewarded unit", "\"rewardedVideo\": \"test-android-rewarded-video\"",
         "\"rewardedVideo\": \"\"", "field \"AdmobDefaultAds.androidAds.rewardedVideo\""},
        {"a test device without id", "\"deviceId\": \"DASHFALL-DESKTOP-TEST-DEVICE\"",
         "\"deviceId\": \"\"", "field \"AdmobTestDevices.testDevices[0].deviceId\""},
        {"bad JSON", "\"purposes\": [", "\"purposes\": [[", "data/admob.json:"},
    };
    for (const Case& c : cases) {
        // Every case edits a new copy of the shipped text, so it carries just its own fault. The
        // message is compared as a part of the error, which leaves the rest of the wording free.
        const AdmobDataLoadResult loaded = LoadText(Replace(ShippedText(), c.from, c.to));
        EXPECT_FALSE(loaded.data) << c.what;
        EXPECT_NE(loaded.error.find(c.message), std::string::npos)
            << c.what << ": " << loaded.error;
    }
    // A reader that finds nothing must produce an error result like any other refusal, with no
    // data.
    const AdmobDataLoadResult missing =
        AdmobData::Load([](const std::string&) { return std::nullopt; });
    EXPECT_FALSE(missing.data);
    EXPECT_EQ(missing.error, "data/admob.json: file not found");
}

TEST_F(AdmobDataTest, InstalledAssetsAndBuiltObjectsServeTheWrapper) {
    // Both flags are false in the shipped file, and Replace would report it if they were not. They
    // are turned on here so that the requests below carry the test device.
    const AdmobDataLoadResult loaded =
        LoadText(Replace(Replace(ShippedText(), "\"useTestAds\": false", "\"useTestAds\": true"),
                         "\"useTestDevices\": false", "\"useTestDevices\": true"));
    ASSERT_TRUE(loaded.data) << loaded.error;
    const AdmobData& data = *loaded.data;
    // The data is installed before the objects are built, and the tick comes last; the
    // initialization and load calls are checked after it.
    data.Install();
    Talbrook::Admob::AdmobController& built = data.BuildObjects(scene());
    RewardedVideoController& purposes =
        RewardedVideoController::Create(scene(), built, data.purposes);
    Tick();

    EXPECT_EQ(offline->appId, data.appId.Android());
    ASSERT_EQ(built.m_RewardedVideos.size(), data.rewardedVideos.size());
    EXPECT_EQ(Talbrook::Admob::AdmobController::Instance(), &built);
    // One load per placement, all recorded on the same shared video object.
    ASSERT_EQ(Offline().loadCalls.size(), data.rewardedVideos.size());
    for (const auto& call : Offline().loadCalls) {
        EXPECT_EQ(call.adUnitId, data.defaultAds.m_AndroidAds.m_RewardedVideo);
        EXPECT_EQ(call.request.testDevices,
                  (std::vector<std::string>{"DASHFALL-DESKTOP-TEST-DEVICE"}));
    }
    ASSERT_EQ(purposes.m_RewardedVideos.size(), 3u);
    // Two routes must lead to the same placement: the purpose SHIELD through the purposes table,
    // and the alias "Shield" directly through the controller.
    EXPECT_EQ(RewardedVideoController::GetRewardedVideo(RewardedVideoWrapper::VideoType::SHIELD),
              built.GetRewardedVideo("Shield"));
    EXPECT_EQ(built.GetRewardedVideo("Shield")->gameObject().name, "Shield");
    EXPECT_EQ(built.GetRewardedVideo("Shield")->gameObject().Parent(), &built.gameObject());
}

}  // namespace
}  // namespace dashfall
