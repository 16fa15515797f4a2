#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// A listener list of an interface element (a button's clicks, a slider's changes).
/// Invoke calls, in the order added, the listeners present when the call began; adding
/// or removing during a call counts from the next one.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; the returned id removes it again.
    int AddListener(Listener listener) {
        auto next = std::make_shared<List>(m_List ? *m_List : List{});
        next->push_back(Entry{++m_NextId, std::move(listener)});
        m_List = std::move(next);
        return m_NextId;
    }
    void RemoveListener(int id) {
        if (!m_List) {
            return;
        }
        auto next = std::make_shared<List>();
        for (const Entry& e : *m_List) {
            if (e.id != id) {
                next->push_back(e);
            }
        }
        m_List = next->empty() ? nullptr : std::move(next);
    }
    void RemoveAllListeners() { m_List.reset(); }
    std::size_t ListenerCount() const { return m_List ? m_List->size() : 0; }

    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = m_List;
        if (!snapshot) {
            return;
        }
        for (const Entry& e : *snapshot) {
            if (e.listener) {
                e.listener(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> m_List;
    int m_NextId = 0;
};

}  // namespace engine
