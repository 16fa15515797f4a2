#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The calls from the game into the page's script (site/app.js, object `Dashfall`).
/// Everything the browser does for the backend goes through here, so the rest of the
/// backend is plain C++.
class WebBridge {
public:
    /// Saved keys (without their prefix) and their stored texts.
    static std::vector<std::pair<std::string, std::string>> StorageEntries();
    static void StorageSet(const std::string& key, const std::string& text);
    static void StorageRemove(const std::string& key);

    /// console.debug, console.info and console.warn.
    static void Debug(const std::string& line);
    static void Info(const std::string& line);
    static void Warn(const std::string& line);

    /// Milliseconds since the Unix epoch, UTC.
    static double NowMilliseconds();

    /// A reminder delayMs from now, through the Notification permission or at the next visit.
    static void ScheduleReminder(int id, double delayMs, const std::string& title,
                                 const std::string& message);

    /// The rewarded-video stand-in's overlay: seconds left, or hidden when negative.
    static void ShowAdOverlay(double secondsLeft);

    /// Keeps the screen on while a run is played.
    static void KeepScreenOn(bool on);
};

}  // namespace engine
