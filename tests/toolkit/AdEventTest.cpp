/*
 * Checks how an AdEvent keeps its handlers and calls them in the order they were added. A handler
 * is either a listener with a member function named at compile time, or a callable kept under an
 * owner's address. Each test raises the event and compares what the handlers recorded.
 */
#include "toolkit/Admob/AdEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Talbrook::Admob {
namespace {

// seen must be set before a handler runs; event is needed by RewardOnce alone and stays null in
// the first test.
struct Listener {
    std::vector<std::string>* seen = nullptr;
    AdEvent* event = nullptr;
    void Reward() { seen->push_back("reward"); }
    void Other() { seen->push_back("other"); }
    void RewardOnce() {
        seen->push_back("once");
        event->Remove<&Listener::RewardOnce>(this);
    }
};

TEST(AdEventTest, AHandlerIsAListenerAndItsMemberAndIsAddedOnce) {
    std::vector<std::string> seen;
    Listener a{&seen};
    Listener b{&seen};
    AdEvent event;
    event.Add<&Listener::Reward>(&a);
    event.Add<&Listener::Reward>(&a);
    event.Add<&Listener::Other>(&a);
    event.Add<&Listener::Reward>(&b);
    EXPECT_EQ(event.Count(), 3u);
    event.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"reward", "other", "reward"}));

    event.Remove<&Listener::Reward>(&a);
    EXPECT_FALSE(event.Contains<&Listener::Reward>(&a));
    EXPECT_TRUE(event.Contains<&Listener::Other>(&a));
    EXPECT_TRUE(event.Contains<&Listener::Reward>(&b));
    event.RemoveAll(&a);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(AdEventTest, AHandlerThatRemovesItselfRunsOnceAndTheRaiseGoesOn) {
    std::vector<std::string> seen;
    AdEvent event;
    Listener a{&seen, &event};
    Listener b{&seen, &event};
    // RewardOnce changes the list in the middle of the raise, and b, added after it, must still be
    // called in that same raise.
    event.Add<&Listener::RewardOnce>(&a);
    event.Add<&Listener::Reward>(&b);
    event.Raise();
    event.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"once", "reward", "reward"}));
}

TEST(AdEventTest, HandlersAddedDuringARaiseCountFromTheNext) {
    AdEvent event;
    int late = 0;
    event.Add(&event, [&] { event.Add(&late, [&] { ++late; }); });
    event.Raise();
    EXPECT_EQ(late, 0);
    // The outer handler runs again here, but what it adds has to wait, so late is 1.
    event.Raise();
    EXPECT_EQ(late, 1);
}

TEST(AdEventTest, RaisingWithNobodyListeningDoesNothing) {
    AdEvent event;
    EXPECT_FALSE(event.HasListeners());
    event.Raise();
    int n = 0;
    event.Add(&n, [&] { ++n; });
    event.Remove(&n);
    EXPECT_FALSE(event.HasListeners());
    event.Raise();
    EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace Talbrook::Admob
