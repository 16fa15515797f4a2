/*
 * Runs a rewarded video as a small state machine: LoadAd, Show and CloseEarly ask for a step, and
 * Pump moves the clock on and ends the waits. Loading and showing exclude each other, so one
 * deadline, m_Due, serves both. The state is changed before handlers are raised, so a handler may
 * call straight back, for instance to load the next video when this one has closed.
 */
#include "platform/web/WebRewardedVideo.h"

#include "platform/web/WebBridge.h"

#include <algorithm>
#include <cmath>

namespace engine {

void WebRewardedVideo::LoadAd(const AdRequest&, const std::string&) {
    // Like real SDKs, a pending load or a loaded video is kept.
    if (m_State != State::Empty) {
        return;
    }
    m_State = State::Loading;
    m_Due = m_Now + kLoadSeconds;
}

void WebRewardedVideo::Show() {
    if (m_State != State::Loaded) {
        return;
    }
    m_State = State::Showing;
    m_Due = m_Now + kVideoSeconds;
    m_ShownSecond = -1;
    WebBridge::ShowAdOverlay(kVideoSeconds);
    Raise(Kind::Opening);
}

void WebRewardedVideo::Pump(double now) {
    m_Now = now;
    if (m_State == State::Loading && m_Now >= m_Due) {
        m_State = State::Loaded;
        Raise(Kind::Loaded);
    } else if (m_State == State::Showing) {
        const double left = std::max(0.0, m_Due - m_Now);
        // Rounded up, so the last part of a second still counts as 1: 4.2 seconds left give 5, 0.3
        // give 1. The overlay is updated when this number changes, not on each frame.
        const int second = static_cast<int>(std::ceil(left));
        if (second != m_ShownSecond) {
            m_ShownSecond = second;
            WebBridge::ShowAdOverlay(left);
        }
        if (left <= 0.0) {
            Close(true);
        }
    }
}

void WebRewardedVideo::CloseEarly() {
    if (m_State == State::Showing) {
        Close(false);
    }
}

// The reward is raised before the close, so by the time a closed handler runs, the reward handlers
// have already been called.
void WebRewardedVideo::Close(bool rewarded) {
    m_State = State::Empty;
    WebBridge::ShowAdOverlay(-1.0);
    if (rewarded) {
        Raise(Kind::Rewarded);
    }
    Raise(Kind::Closed);
}

RewardedVideoAd::HandlerId WebRewardedVideo::Add(Kind kind, Handler h, FailHandler f) {
    const HandlerId id = m_NextId++;
    m_Handlers.push_back({id, kind, std::move(h), std::move(f)});
    return id;
}

void WebRewardedVideo::Raise(Kind kind) {
    // A handler may add or remove handlers: call a copy.
    const std::vector<Entry> handlers = m_Handlers;
    // A handler removed during this round is still called from the copy; one added during it waits
    // for the next event.
    for (const Entry& e : handlers) {
        if (e.kind != kind) {
            continue;
        }
        if (kind == Kind::Failed) {
            if (e.fail) {
                e.fail("No fill");
            }
        } else if (e.handler) {
            e.handler();
        }
    }
}

RewardedVideoAd::HandlerId WebRewardedVideo::AddLoaded(Handler h) {
    return Add(Kind::Loaded, std::move(h));
}
RewardedVideoAd::HandlerId WebRewardedVideo::AddFailedToLoad(FailHandler h) {
    return Add(Kind::Failed, {}, std::move(h));
}
RewardedVideoAd::HandlerId WebRewardedVideo::AddOpening(Handler h) {
    return Add(Kind::Opening, std::move(h));
}
RewardedVideoAd::HandlerId WebRewardedVideo::AddRewarded(Handler h) {
    return Add(Kind::Rewarded, std::move(h));
}
RewardedVideoAd::HandlerId WebRewardedVideo::AddClosed(Handler h) {
    return Add(Kind::Closed, std::move(h));
}

void WebRewardedVideo::RemoveHandler(HandlerId id) {
    std::erase_if(m_Handlers, [id](const Entry& e) { return e.id == id; });
}

}  // namespace engine
