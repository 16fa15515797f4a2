#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// A built ad request: the test-device ids it names.
struct AdRequest {
    std::vector<std::string> testDevices;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& AddTestDevice(const std::string& id) {
        m_Request.testDevices.push_back(id);
        return *this;
    }
    AdRequest Build() const { return m_Request; }

private:
    AdRequest m_Request;
};

/// The SDK's one shared rewarded-video object. Like real SDKs its events may be
/// raised on another thread; listeners must hand them over to the game loop.
class RewardedVideoAd {
public:
    using Handler = std::function<void()>;
    using FailHandler = std::function<void(const std::string& message)>;
    using HandlerId = int;

    virtual ~RewardedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    virtual HandlerId AddLoaded(Handler h) = 0;
    virtual HandlerId AddFailedToLoad(FailHandler h) = 0;
    virtual HandlerId AddOpening(Handler h) = 0;
    virtual HandlerId AddRewarded(Handler h) = 0;
    virtual HandlerId AddClosed(Handler h) = 0;
    /// Removes a handler added by any of the Add operations.
    virtual void RemoveHandler(HandlerId id) = 0;
};

/// The advertising SDK: rewarded videos only.
class Advertising {
public:
    virtual ~Advertising() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual RewardedVideoAd& SharedRewardedVideo() = 0;
    /// Called once per frame on the main thread by the engine (drives latency timers
    /// of local stand-ins; real SDKs do nothing here).
    virtual void Pump(double realTimeSeconds) { (void)realTimeSeconds; }
};

}  // namespace engine
