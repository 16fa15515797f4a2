#pragma once

#include "platform/services/Advertising.h"
#include "platform/services/Analytics.h"
#include "platform/services/Clock.h"
#include "platform/services/Notifications.h"
#include "platform/store/KeyValueStore.h"

#include <string>

namespace engine {

/// Opens a web link (store pages of the cross-promotion tiles).
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void OpenURL(const std::string& url) = 0;
};

/// The services the game reaches outside the engine. The application installs them
/// before the first frame; tests install local stand-ins. The registry does not own
/// what is installed, except the stand-ins of InstallDefaults. Each getter stops the
/// program with a message naming the service when it was not installed.
class Services {
public:
    static KeyValueStore& Store();
    static Clock& Time();
    static Analytics& Events();
    static Advertising& Ads();
    static Notifications& Reminders();
    static LinkOpener& Links();

    /// Installs all six at once; a null argument leaves that service uninstalled.
    static void Install(KeyValueStore* store, Clock* clock, Analytics* analytics, Advertising* ads,
                        Notifications* notifications, LinkOpener* links);
    /// Install one service, replacing the one there (null uninstalls it).
    static void InstallStore(KeyValueStore* store);
    static void InstallClock(Clock* clock);
    static void InstallAnalytics(Analytics* analytics);
    static void InstallAds(Advertising* ads);
    static void InstallReminders(Notifications* notifications);
    static void InstallLinks(LinkOpener* links);

    /// Installs in-memory stand-ins for anything not installed (tests, headless tools):
    /// MemoryStore, ManualClock, RecordingAnalytics, OfflineAdvertising,
    /// RecordingNotifications, RecordingLinkOpener. Fresh ones after each Reset.
    static void InstallDefaults();
    /// Uninstalls everything and destroys the stand-ins.
    static void Reset();

    /// True when that service is installed.
    static bool HasStore();
    static bool HasAds();
};

}  // namespace engine
