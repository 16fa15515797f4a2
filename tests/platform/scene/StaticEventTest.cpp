/*
 * Checks the order in which a StaticEvent calls its listeners and when changes to the list take
 * effect. Listeners log their name and the raised value, so "b1" means that b heard Raise(1).
 * Subscriptions are removed by owner address.
 */
#include "platform/scene/StaticEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::StaticEvent;
using Strings = std::vector<std::string>;

struct Listeners {
    StaticEvent<int> event;
    Strings log;
    // Only the addresses count, as keys; the values are never read.
    int a = 0, b = 0, c = 0;  // owners
    void Add(const int* owner, const std::string& name) {
        event.Subscribe(owner, [this, name](int v) { log.push_back(name + std::to_string(v)); });
    }
};

TEST(StaticEventTest, RaiseCallsListenersInSubscriptionOrder) {
    Listeners l;
    // Deliberately not alphabetical, so sorting by name or owner address would fail.
    l.Add(&l.b, "b");
    l.Add(&l.a, "a");
    l.Add(&l.c, "c");
    l.event.Raise(1);
    EXPECT_EQ(l.log, (Strings{"b1", "a1", "c1"}));
}

TEST(StaticEventTest, WithoutListenersRaiseDoesNothing) {
    StaticEvent<int> event;
    EXPECT_FALSE(event.HasListeners());
    event.Raise(1);
    int owner = 0;
    event.Subscribe(&owner, [](int) {});
    event.Unsubscribe(&owner);
    EXPECT_FALSE(event.HasListeners());
    event.Raise(2);
}

TEST(StaticEventTest, UnsubscribingDuringARaiseCountsFromTheNextRaise) {
    Listeners l;
    // a removes itself and c; both are still called in this raise, neither in the next.
    l.event.Subscribe(&l.a, [&l](int v) {
        l.log.push_back("a" + std::to_string(v));
        // The next statement still uses the captured reference after this listener has removed
        // itself, so the running callable has to outlive its own removal.
        l.event.Unsubscribe(&l.a);
        l.event.Unsubscribe(&l.c);
    });
    l.Add(&l.b, "b");
    l.Add(&l.c, "c");
    l.event.Raise(1);
    l.event.Raise(2);
    EXPECT_EQ(l.log, (Strings{"a1", "b1", "c1", "b2"}));
}

TEST(StaticEventTest, SubscribingDuringARaiseCountsFromTheNextRaise) {
    Listeners l;
    l.event.Subscribe(&l.a, [&l](int v) {
        l.log.push_back("a" + std::to_string(v));
        // Without this check Raise(2) would subscribe b a second time.
        if (v == 1) {
            l.Add(&l.b, "b");
        }
    });
    l.event.Raise(1);
    l.event.Raise(2);
    EXPECT_EQ(l.log, (Strings{"a1", "a2", "b2"}));
}

TEST(StaticEventTest, UnsubscribeRemovesEveryListenerOfThatOwnerOnly) {
    Listeners l;
    // "a" and "A" share one owner, so a single Unsubscribe must drop both.
    l.Add(&l.a, "a");
    l.Add(&l.b, "b");
    l.Add(&l.a, "A");
    l.event.Unsubscribe(&l.a);
    EXPECT_EQ(l.event.ListenerCount(), 1u);
    l.event.Raise(1);
    EXPECT_EQ(l.log, (Strings{"b1"}));
}

}  // namespace
