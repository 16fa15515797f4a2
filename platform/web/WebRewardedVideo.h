#pragma once

#include "platform/services/Advertising.h"

#include <vector>

namespace engine {

/// The rewarded-video stand-in of the browser build: a video "loads" after a short delay;
/// showing it puts an overlay with a countdown over the page, and the reward comes when the
/// countdown ends. Closing the overlay early gives no reward. Everything runs on the page's
/// one thread, timed by the frame loop's real time.
class WebRewardedVideo : public RewardedVideoAd {
public:
    static constexpr double kLoadSeconds = 0.8;
    static constexpr double kVideoSeconds = 5.0;

    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override { return m_State == State::Loaded; }
    void Show() override;
    HandlerId AddLoaded(Handler h) override;
    HandlerId AddFailedToLoad(FailHandler h) override;
    HandlerId AddOpening(Handler h) override;
    HandlerId AddRewarded(Handler h) override;
    HandlerId AddClosed(Handler h) override;
    void RemoveHandler(HandlerId id) override;

    /// Advances loads and the countdown (once per frame).
    void Pump(double realTimeSeconds);
    /// The player closed the overlay before the end.
    void CloseEarly();
    bool IsShowing() const { return m_State == State::Showing; }

private:
    enum class State { Empty, Loading, Loaded, Showing };
    enum class Kind { Loaded, Failed, Opening, Rewarded, Closed };
    struct Entry {
        HandlerId id;
        Kind kind;
        Handler handler;
        FailHandler fail;
    };
    HandlerId Add(Kind kind, Handler h, FailHandler f = {});
    void Raise(Kind kind);
    void Close(bool rewarded);

    std::vector<Entry> m_Handlers;
    HandlerId m_NextId = 1;
    State m_State = State::Empty;
    double m_Now = 0.0;
    double m_Due = 0.0;
    int m_ShownSecond = -1;
};

/// The advertising SDK of the browser build: the stand-in above as its shared video.
class WebAdvertising : public Advertising {
public:
    void Initialize(const std::string& appId) override { (void)appId; }
    RewardedVideoAd& SharedRewardedVideo() override { return m_Video; }
    void Pump(double realTimeSeconds) override { m_Video.Pump(realTimeSeconds); }
    WebRewardedVideo& Video() { return m_Video; }

private:
    WebRewardedVideo m_Video;
};

}  // namespace engine
