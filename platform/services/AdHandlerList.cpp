/*
 * Stores ad event callbacks under integer ids drawn from one counter. Failure handlers take a
 * message, so they sit in a second map, and an id lives in just one of the two. To raise an event,
 * a caller can take a snapshot from Ids and fetch each handler by id, which tolerates removals in
 * between.
 */
#include "platform/services/AdHandlerList.h"

namespace engine {

RewardedVideoAd::HandlerId AdHandlerList::Add(Event event, RewardedVideoAd::Handler handler) {
    if (event == Event::FailedToLoad) {
        return AddFailed([h = std::move(handler)](const std::string&) {
            // Calling an empty std::function throws, so an empty handler is turned into one that
            // does nothing.
            if (h) {
                h();
            }
        });
    }
    // Shared with AddFailed, which keeps ids distinct across both maps.
    const RewardedVideoAd::HandlerId id = m_NextId++;
    m_Handlers.emplace(id, Entry{event, std::move(handler)});
    return id;
}

RewardedVideoAd::HandlerId AdHandlerList::AddFailed(RewardedVideoAd::FailHandler handler) {
    const RewardedVideoAd::HandlerId id = m_NextId++;
    m_FailHandlers.emplace(id, std::move(handler));
    return id;
}

bool AdHandlerList::Remove(RewardedVideoAd::HandlerId id) {
    return m_Handlers.erase(id) > 0 || m_FailHandlers.erase(id) > 0;
}

bool AdHandlerList::Contains(RewardedVideoAd::HandlerId id) const {
    return m_Handlers.contains(id) || m_FailHandlers.contains(id);
}

std::vector<RewardedVideoAd::HandlerId> AdHandlerList::Ids(Event event) const {
    std::vector<RewardedVideoAd::HandlerId> ids;
    if (event == Event::FailedToLoad) {
        for (const auto& [id, handler] : m_FailHandlers) {
            ids.push_back(id);
        }
        return ids;
    }
    for (const auto& [id, entry] : m_Handlers) {
        if (entry.event == event) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Returns a copy, so the handler can remove its own entry while it runs. Failure ids come back
// empty here, even those registered through Add; FindFailed serves them.
RewardedVideoAd::Handler AdHandlerList::Find(RewardedVideoAd::HandlerId id) const {
    const auto it = m_Handlers.find(id);
    return it == m_Handlers.end() ? RewardedVideoAd::Handler{} : it->second.handler;
}

RewardedVideoAd::FailHandler AdHandlerList::FindFailed(RewardedVideoAd::HandlerId id) const {
    const auto it = m_FailHandlers.find(id);
    return it == m_FailHandlers.end() ? RewardedVideoAd::FailHandler{} : it->second;
}

}  // namespace engine
