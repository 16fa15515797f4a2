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
/// before the first frame; tests install local stand-ins. Each getter asserts that
/// its service was installed.
class Services {
public:
    static KeyValueStore& Store();
    static Clock& Time();
    static Analytics& Events();
    static Advertising& Ads();
    static Notifications& Reminders();
    static LinkOpener& Links();

    static void Install(KeyValueStore* store, Clock* clock, Analytics* analytics, Advertising* ads,
                        Notifications* notifications, LinkOpener* links);
    /// Installs in-memory stand-ins for anything not installed (tests, headless tools).
    static void InstallDefaults();
    static void Reset();
};

}  // namespace engine
