#include "platform/services/Services.h"

#include "platform/services/ManualClock.h"
#include "platform/services/OfflineAdvertising.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/services/RecordingNotifications.h"
#include "platform/store/MemoryStore.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine {
namespace {

struct Installed {
    KeyValueStore* store = nullptr;
    Clock* clock = nullptr;
    Analytics* analytics = nullptr;
    Advertising* ads = nullptr;
    Notifications* notifications = nullptr;
    LinkOpener* links = nullptr;
};

// The stand-ins InstallDefaults made, kept until Reset.
struct Defaults {
    std::unique_ptr<MemoryStore> store;
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<RecordingAnalytics> analytics;
    std::unique_ptr<OfflineAdvertising> ads;
    std::unique_ptr<RecordingNotifications> notifications;
    std::unique_ptr<RecordingLinkOpener> links;
};

Installed g_Installed;
Defaults g_Defaults;

// Turns an installed pointer into a reference, or prints the service's name and aborts. Getters
// therefore have no failure result to check; callers that can do without a store or ads ask
// HasStore or HasAds first.
template <typename T>
T& Require(T* service, const char* name) {
    // A missing service is a wiring fault of the program, not something to play on with.
    if (service == nullptr) {
        std::fprintf(stderr, "dashfall: the %s service was used before it was installed\n", name);
        std::abort();
    }
    return *service;
}

template <typename T, typename Base>
void Fill(Base*& slot, std::unique_ptr<T>& owned) {
    if (slot == nullptr) {
        owned = std::make_unique<T>();
        slot = owned.get();
    }
}

}  // namespace

KeyValueStore& Services::Store() {
    return Require(g_Installed.store, "key-value store");
}
Clock& Services::Time() {
    return Require(g_Installed.clock, "clock");
}
Analytics& Services::Events() {
    return Require(g_Installed.analytics, "analytics");
}
Advertising& Services::Ads() {
    return Require(g_Installed.ads, "advertising");
}
Notifications& Services::Reminders() {
    return Require(g_Installed.notifications, "local notification");
}
LinkOpener& Services::Links() {
    return Require(g_Installed.links, "link opener");
}

void Services::Install(KeyValueStore* store, Clock* clock, Analytics* analytics, Advertising* ads,
                       Notifications* notifications, LinkOpener* links) {
    g_Installed = Installed{store, clock, analytics, ads, notifications, links};
}

void Services::InstallStore(KeyValueStore* store) {
    g_Installed.store = store;
}
void Services::InstallClock(Clock* clock) {
    g_Installed.clock = clock;
}
void Services::InstallAnalytics(Analytics* analytics) {
    g_Installed.analytics = analytics;
}
void Services::InstallAds(Advertising* ads) {
    g_Installed.ads = ads;
}
void Services::InstallReminders(Notifications* notifications) {
    g_Installed.notifications = notifications;
}
void Services::InstallLinks(LinkOpener* links) {
    g_Installed.links = links;
}

void Services::InstallDefaults() {
    Fill(g_Installed.store, g_Defaults.store);
    Fill(g_Installed.clock, g_Defaults.clock);
    Fill(g_Installed.analytics, g_Defaults.analytics);
    Fill(g_Installed.ads, g_Defaults.ads);
    Fill(g_Installed.notifications, g_Defaults.notifications);
    Fill(g_Installed.links, g_Defaults.links);
}

void Services::Reset() {
    g_Installed = Installed{};
    g_Defaults = Defaults{};
}

bool Services::HasStore() {
    return g_Installed.store != nullptr;
}
bool Services::HasAds() {
    return g_Installed.ads != nullptr;
}

}  // namespace engine
