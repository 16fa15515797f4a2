#pragma once

#include "toolkit/Admob/AdmobDefaultAds.h"
#include "toolkit/Admob/AdmobPlatform.h"
#include "toolkit/Admob/AdmobTestDevices.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Talbrook::Admob {

class AdmobController;
struct AdmobDataLoadResult;

/// The ad wrapper's content, from data/admob.json: the application id and test flags of
/// the initializer, the rewarded-video placements with their ad unit ids, which placement
/// serves which of the game's purposes, and the default-ads and test-device assets.
class AdmobData {
public:
    /// Gives the text of a data file by its path relative to the data folder, or nothing.
    using Reader = std::function<std::optional<std::string>(const std::string& relativePath)>;

    static constexpr const char* kFileName = "admob.json";

    struct Placement {
        std::string alias;
        AdmobPlatform adUnitId;
        /// Seconds of game time before a failed load is asked for again.
        float timeToTryAgain = 5.0f;
    };
    /// A purpose of the game (its name, such as "EXTRA_LIFE") and the placement serving it.
    struct Purpose {
        std::string type;
        std::string alias;
    };

    AdmobPlatform appId;
    bool useTestAds = false;
    bool useTestDevices = false;
    std::vector<Placement> rewardedVideos;
    std::vector<Purpose> purposes;
    AdmobDefaultAds defaultAds;
    AdmobTestDevices testDevices;

    /// The placement of that alias, or null.
    const Placement* FindPlacement(const std::string& alias) const;

    /// Reads admob.json through read. A missing file, bad JSON, a missing, unknown or
    /// wrong field is refused with a message naming the file and the field. When
    /// purposeNames is not empty, every purpose type must be one of them.
    static AdmobDataLoadResult Load(const Reader& read,
                                    const std::vector<std::string>& purposeNames = {});

    /// Puts the default-ads and test-device assets into the resource store under their
    /// names, where they load from on first use.
    void Install() const;

    /// Makes the scene's ad objects: "Admob" (initializer and controller) under parent,
    /// with one child per placement, named after its alias, in the order listed.
    AdmobController& BuildObjects(engine::Scene& scene, engine::GameObject* parent = nullptr) const;
};

/// What AdmobData::Load gives: the data, or the refusal's message.
struct AdmobDataLoadResult {
    std::optional<AdmobData> data;
    std::string error;
};

}  // namespace Talbrook::Admob
