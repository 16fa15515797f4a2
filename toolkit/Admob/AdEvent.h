#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Talbrook::Admob {

/// An argument-less multicast event of a placement (opening, closed, rewarded).
/// A handler is a member function of a listener, known by the pair (listener, member),
/// so that it can take itself off again when it runs:
///   video->OnAdRewarded.Add<&ShieldButton::GetShield>(this);
///   video->OnAdRewarded.Remove<&ShieldButton::GetShield>(this);
/// Adding a handler that is already there does nothing: a reward handler attached twice
/// (a second press while a video is shown, a video closed without reward and offered
/// again) still runs once per reward. Raise calls, in the order added, the handlers
/// present when the raise began. Main thread only.
class AdEvent {
public:
    template <auto Member, class T>
    void Add(T* listener) {
        AddKeyed(listener, MemberKey<Member>(), [listener] { (listener->*Member)(); });
    }
    template <auto Member, class T>
    void Remove(T* listener) {
        RemoveKeyed(listener, MemberKey<Member>());
    }
    template <auto Member, class T>
    bool Contains(T* listener) const {
        return Find(listener, MemberKey<Member>()) >= 0;
    }

    /// A plain function as the one handler of owner (tests, scene wiring).
    void Add(const void* owner, std::function<void()> handler) {
        AddKeyed(owner, nullptr, std::move(handler));
    }
    void Remove(const void* owner) { RemoveKeyed(owner, nullptr); }
    bool Contains(const void* owner) const { return Find(owner, nullptr) >= 0; }

    /// Removes every handler of a listener, whatever its member.
    void RemoveAll(const void* listener) {
        if (!m_Handlers) {
            return;
        }
        auto next = std::make_shared<List>();
        for (const Entry& e : *m_Handlers) {
            if (e.listener != listener) {
                next->push_back(e);
            }
        }
        Publish(std::move(next));
    }
    void Clear() { m_Handlers.reset(); }

    bool HasListeners() const { return m_Handlers != nullptr; }
    std::size_t Count() const { return m_Handlers ? m_Handlers->size() : 0; }

    /// Does nothing when nobody listens.
    void Raise() const {
        const std::shared_ptr<const List> snapshot = m_Handlers;
        if (!snapshot) {
            return;
        }
        for (const Entry& e : *snapshot) {
            e.handler();
        }
    }

private:
    struct Entry {
        const void* listener;
        const void* member;
        std::function<void()> handler;
    };
    using List = std::vector<Entry>;

    // One distinct address per member function, so (listener, member) names a handler.
    template <auto Member>
    static const void* MemberKey() {
        static const char key = 0;
        return &key;
    }

    long Find(const void* listener, const void* member) const {
        if (!m_Handlers) {
            return -1;
        }
        for (std::size_t i = 0; i < m_Handlers->size(); ++i) {
            const Entry& e = (*m_Handlers)[i];
            if (e.listener == listener && e.member == member) {
                return static_cast<long>(i);
            }
        }
        return -1;
    }
    void AddKeyed(const void* listener, const void* member, std::function<void()> handler) {
        if (!handler || Find(listener, member) >= 0) {
            return;
        }
        auto next = std::make_shared<List>(m_Handlers ? *m_Handlers : List{});
        next->push_back(Entry{listener, member, std::move(handler)});
        Publish(std::move(next));
    }
    void RemoveKeyed(const void* listener, const void* member) {
        const long at = Find(listener, member);
        if (at < 0) {
            return;
        }
        auto next = std::make_shared<List>(*m_Handlers);
        next->erase(next->begin() + at);
        Publish(std::move(next));
    }
    void Publish(std::shared_ptr<List> next) {
        m_Handlers = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
    }

    std::shared_ptr<const List> m_Handlers;
};

}  // namespace Talbrook::Admob
