/*
 * Reads the ad settings from a data file, checks them and turns them into scene objects. Load
 * parses the text and Read fills an AdmobData section by section; a DataError on the way becomes
 * result.error with no data. Install puts the default units and test devices in AdmobResources,
 * and BuildObjects creates the initializer, the controller and the placements. Install has to come
 * before the first ad request, because the test-device list is built once and kept.
 */
#include "toolkit/AdmobData.h"

#include "platform/data/DataError.h"
#include "platform/data/DataFile.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/Admob/AdmobController.h"
#include "toolkit/Admob/AdmobInitializer.h"
#include "toolkit/Admob/AdmobResources.h"
#include "toolkit/Admob/AdmobRewardedVideo.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Talbrook::Admob {
namespace {

using engine::DataNode;

// The Android value is the one the game uses; the other platform's may be left empty.
AdmobPlatform ReadPlatform(const DataNode& node) {
    node.ExpectObject();
    node.ExpectOnly({"android", "ios"});
    AdmobPlatform p;
    p.m_Android = node.NonEmptyString("android");
    p.m_iOS = node.String("ios");
    return p;
}

// Only the rewarded unit can be made mandatory; Read demands it for Android, the one platform
// AdmobDefaultAds::RewardedVideo reads.
AdmobDefaultAdsPlatform ReadDefaultAdsPlatform(const DataNode& node, bool rewardedRequired) {
    node.ExpectObject();
    node.ExpectOnly({"banner", "interstitial", "interstitialVideo", "rewardedVideo",
                     "nativeAdvanced", "nativeAdvancedVideo"});
    AdmobDefaultAdsPlatform p;
    p.m_Banner = node.String("banner");
    p.m_Interstitial = node.String("interstitial");
    p.m_InterstitialVideo = node.String("interstitialVideo");
    p.m_RewardedVideo =
        rewardedRequired ? node.NonEmptyString("rewardedVideo") : node.String("rewardedVideo");
    p.m_NativeAdvanced = node.String("nativeAdvanced");
    p.m_NativeAdvancedVideo = node.String("nativeAdvancedVideo");
    return p;
}

std::vector<AdmobData::Placement> ReadPlacements(const DataNode& list) {
    std::vector<AdmobData::Placement> placements;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DataNode node = list.At(i);
        node.ExpectObject();
        node.ExpectOnly({"alias", "adUnitId", "timeToTryAgain"});
        AdmobData::Placement p;
        p.alias = node.NonEmptyString("alias");
        // Aliases must be unique because FindPlacement and the controller's alias lookup return
        // the first match, which would hide a second. The comparison is exact, so "Shield" and
        // "shield" may both be listed.
        for (const AdmobData::Placement& earlier : placements) {
            if (earlier.alias == p.alias) {
                node.Field("alias").Fail("\"" + p.alias + "\" is listed twice");
            }
        }
        p.adUnitId = ReadPlatform(node.Object("adUnitId"));
        // The check below is negated so that NaN fails too, as NaN > 0 is false; infinity passes
        // that half and is caught by isfinite. So 5 is accepted, while 0, -1, NaN and infinity are
        // refused.
        p.timeToTryAgain = node.Float("timeToTryAgain");
        // A pause of 0 would ask the SDK again in every frame while the network is down.
        if (!(p.timeToTryAgain > 0.0f) || !std::isfinite(p.timeToTryAgain)) {
            node.Field("timeToTryAgain").Fail("must be a number of seconds above 0");
        }
        placements.push_back(std::move(p));
    }
    return placements;
}

std::vector<AdmobData::Purpose> ReadPurposes(const DataNode& list, const AdmobData& data,
                                             const std::vector<std::string>& purposeNames) {
    std::vector<AdmobData::Purpose> purposes;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DataNode node = list.At(i);
        node.ExpectObject();
        node.ExpectOnly({"type", "alias"});
        AdmobData::Purpose p;
        p.type = node.NonEmptyString("type");
        // An empty purposeNames turns this check off and lets any non-empty type through. Two
        // entries may share a type or an alias; neither is refused.
        if (!purposeNames.empty() &&
            std::find(purposeNames.begin(), purposeNames.end(), p.type) == purposeNames.end()) {
            std::string known;
            for (const std::string& name : purposeNames) {
                known += (known.empty() ? "" : ", ") + name;
            }
            node.Field("type").Fail("\"" + p.type + "\" is not a purpose (" + known + ")");
        }
        p.alias = node.NonEmptyString("alias");
        if (!data.FindPlacement(p.alias)) {
            node.Field("alias").Fail("no placement named \"" + p.alias + "\" in rewardedVideos");
        }
        purposes.push_back(std::move(p));
    }
    return purposes;
}

AdmobData Read(const DataNode& root, const std::vector<std::string>& purposeNames) {
    root.ExpectObject();
    root.ExpectOnly({"appId", "useTestAds", "useTestDevices", "rewardedVideos", "purposes",
                     "AdmobDefaultAds", "AdmobTestDevices"});
    AdmobData data;
    data.appId = ReadPlatform(root.Object("appId"));
    data.useTestAds = root.Bool("useTestAds");
    data.useTestDevices = root.Bool("useTestDevices");
    data.rewardedVideos = ReadPlacements(root.Array("rewardedVideos"));
    // Purposes come after the placements: ReadPurposes looks each alias up in data.rewardedVideos,
    // which would otherwise still be empty.
    data.purposes = ReadPurposes(root.Array("purposes"), data, purposeNames);

    const DataNode defaults = root.Object("AdmobDefaultAds");
    defaults.ExpectOnly({"androidAds", "iOSAds"});
    data.defaultAds.m_AndroidAds = ReadDefaultAdsPlatform(defaults.Object("androidAds"), true);
    data.defaultAds.m_iOSAds = ReadDefaultAdsPlatform(defaults.Object("iOSAds"), false);

    const DataNode devices = root.Object("AdmobTestDevices");
    devices.ExpectOnly({"testDevices"});
    const DataNode list = devices.Array("testDevices");
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DataNode node = list.At(i);
        node.ExpectObject();
        node.ExpectOnly({"alias", "deviceId"});
        TestDeviceNamexID device;
        device.m_Alias = node.String("alias");
        device.m_DeviceID = node.NonEmptyString("deviceId");
        data.testDevices.m_TestDevices.push_back(std::move(device));
    }
    return data;
}

}  // namespace

// The pointer leads into rewardedVideos, so it goes stale once that vector reallocates or its
// AdmobData is destroyed.
const AdmobData::Placement* AdmobData::FindPlacement(const std::string& alias) const {
    for (const Placement& p : rewardedVideos) {
        if (p.alias == alias) {
            return &p;
        }
    }
    return nullptr;
}

AdmobDataLoadResult AdmobData::Load(const Reader& read,
                                    const std::vector<std::string>& purposeNames) {
    // Refusals name the file as it lies in the source tree.
    const std::string shown = std::string("data/") + kFileName;
    AdmobDataLoadResult result;
    try {
        // An unset reader counts as a missing file; calling an empty std::function would throw
        // bad_function_call, which the catch below doesn't handle. The reader gets the bare
        // kFileName, without "data/".
        const std::optional<std::string> text = read ? read(kFileName) : std::nullopt;
        if (!text) {
            throw engine::DataError(shown, {}, "file not found");
        }
        const engine::DataFile file = engine::DataFile::Parse(shown, *text);
        result.data = Read(file.Root(), purposeNames);
    } catch (const engine::DataError& e) {
        // Keeps the result to one of two states: data, or an error text.
        result.data.reset();
        result.error = e.what();
    }
    return result;
}

void AdmobData::Install() const {
    // Copies go into the store, so this object need not outlive the call. Adding again replaces
    // the stored asset, but an Instance already loaded keeps the old one until ResetStatics.
    AdmobResources::Add<AdmobDefaultAds>(AdmobDefaultAds::kResourceName, defaultAds);
    AdmobResources::Add<AdmobTestDevices>(AdmobTestDevices::kResourceName, testDevices);
}

AdmobController& AdmobData::BuildObjects(engine::Scene& scene, engine::GameObject* parent) const {
    engine::GameObject& root = scene.CreateObject("Admob", parent);
    auto& initializer = root.AddComponent<AdmobInitializer>();
    // The fields are filled after AddComponent but before the first frame, when Start reads them.
    initializer.m_AppID = appId;
    initializer.m_UseTestAds = useTestAds;
    initializer.m_UseTestDevices = useTestDevices;
    auto& controller = root.AddComponent<AdmobController>();
    for (const Placement& p : rewardedVideos) {
        engine::GameObject& object = scene.CreateObject(p.alias, &root);
        auto& video = object.AddComponent<AdmobRewardedVideo>();
        video.m_Alias = p.alias;
        video.m_AdUnitId = p.adUnitId;
        video.m_TimeToTryAgain = p.timeToTryAgain;
        // List order here becomes lookup order: GetRewardedVideo() returns the earliest ready
        // entry. The controller holds plain pointers and doesn't own the videos.
        controller.m_RewardedVideos.push_back(&video);
    }
    return controller;
}

}  // namespace Talbrook::Admob
