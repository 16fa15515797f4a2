#pragma once

#include "platform/services/Advertising.h"

#include <map>
#include <vector>

namespace engine {

/// The handlers added to a rewarded-video object, by event. Ids are unique across
/// the five events, so one RemoveHandler serves them all. Not synchronised: a
/// threaded SDK guards it with its own lock.
class AdHandlerList {
public:
    enum class Event { Loaded, FailedToLoad, Opening, Rewarded, Closed };

    RewardedVideoAd::HandlerId Add(Event event, RewardedVideoAd::Handler handler);
    RewardedVideoAd::HandlerId AddFailed(RewardedVideoAd::FailHandler handler);
    /// False when the id is not (or no longer) registered.
    bool Remove(RewardedVideoAd::HandlerId id);
    bool Contains(RewardedVideoAd::HandlerId id) const;

    /// Ids registered for an event now, in the order they were added.
    std::vector<RewardedVideoAd::HandlerId> Ids(Event event) const;
    /// The handler of an id, or an empty function when it is gone or of another event.
    RewardedVideoAd::Handler Find(RewardedVideoAd::HandlerId id) const;
    RewardedVideoAd::FailHandler FindFailed(RewardedVideoAd::HandlerId id) const;

    std::size_t Count(Event event) const { return Ids(event).size(); }
    std::size_t Size() const { return m_Handlers.size() + m_FailHandlers.size(); }

private:
    struct Entry {
        Event event;
        RewardedVideoAd::Handler handler;
    };
    // Ids grow, so map order is the order of adding.
    std::map<RewardedVideoAd::HandlerId, Entry> m_Handlers;
    std::map<RewardedVideoAd::HandlerId, RewardedVideoAd::FailHandler> m_FailHandlers;
    RewardedVideoAd::HandlerId m_NextId = 1;
};

}  // namespace engine
