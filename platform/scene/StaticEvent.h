#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// A typed static event: a listener list that outlives scenes.
/// Raise calls, in subscription order, the listeners subscribed when the raise began;
/// subscribing or unsubscribing during a raise counts from the next raise.
template <class... Args>
class StaticEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener on behalf of owner (usually the subscribing component).
    void Subscribe(const void* owner, Listener listener) {
        auto next = std::make_shared<List>(m_Listeners ? *m_Listeners : List{});
        next->push_back(Entry{owner, std::move(listener)});
        m_Listeners = std::move(next);
    }

    /// Removes every listener of owner.
    void Unsubscribe(const void* owner) {
        if (!m_Listeners) {
            return;
        }
        auto next = std::make_shared<List>();
        for (const Entry& e : *m_Listeners) {
            if (e.owner != owner) {
                next->push_back(e);
            }
        }
        m_Listeners = next->empty() ? nullptr : std::move(next);
    }

    /// Does nothing when nobody listens.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = m_Listeners;
        if (!snapshot) {
            return;
        }
        for (const Entry& e : *snapshot) {
            e.listener(args...);
        }
    }

    bool HasListeners() const { return m_Listeners != nullptr; }
    std::size_t ListenerCount() const { return m_Listeners ? m_Listeners->size() : 0; }
    void Clear() { m_Listeners.reset(); }

private:
    struct Entry {
        const void* owner;
        Listener listener;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> m_Listeners;
};

}  // namespace engine
