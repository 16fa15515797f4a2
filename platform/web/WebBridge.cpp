/*
 * Connects the C++ code to the browser through small JavaScript functions declared with EM_JS. The
 * WebBridge methods pass C strings and numbers to them; storage, reminders, the ad overlay and the
 * wake lock go on to a global script object that the page must provide, while logging and the
 * clock use browser calls directly.
 */
#include "platform/web/WebBridge.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

// clang-format off
EM_JS(char*, dfjs_storage_entries, (), {
    const text = Dashfall.storageEntries();
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// Pointers refer to WebAssembly memory, so UTF8ToString copies each text into a JavaScript string
// first.
EM_JS(void, dfjs_storage_set, (const char* key, const char* text), {
    Dashfall.storageSet(UTF8ToString(key), UTF8ToString(text));
});
EM_JS(void, dfjs_storage_remove, (const char* key), {
    Dashfall.storageRemove(UTF8ToString(key));
});
EM_JS(void, dfjs_console, (int level, const char* line), {
    const text = UTF8ToString(line);
    if (level === 0) console.debug(text); else if (level === 1) console.info(text); else console.warn(text);
});
// Wall-clock time since the Unix epoch; it can jump when the device clock is changed.
EM_JS(double, dfjs_now, (), { return Date.now(); });
EM_JS(void, dfjs_reminder, (int id, double delayMs, const char* title, const char* message), {
    Dashfall.scheduleReminder(id, delayMs, UTF8ToString(title), UTF8ToString(message));
});
EM_JS(void, dfjs_ad_overlay, (double secondsLeft), { Dashfall.adOverlay(secondsLeft); });
EM_JS(void, dfjs_wake_lock, (int on), { Dashfall.keepScreenOn(!!on); });
// clang-format on

namespace engine {

std::vector<std::pair<std::string, std::string>> WebBridge::StorageEntries() {
    std::vector<std::pair<std::string, std::string>> out;
    char* text = dfjs_storage_entries();
    // With exceptions turned off here, malformed text gives a discarded value, which is not an
    // object, so the result is an empty list.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    // The script side allocated this buffer with _malloc, and this function owns it; parsing has
    // finished with it by now.
    std::free(text);
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            if (v.is_string()) {
                out.emplace_back(k, v.get<std::string>());
            }
        }
    }
    return out;
}

void WebBridge::StorageSet(const std::string& key, const std::string& text) {
    // Passed as C strings, so a key or text ends at its first zero byte.
    dfjs_storage_set(key.c_str(), text.c_str());
}

void WebBridge::StorageRemove(const std::string& key) {
    dfjs_storage_remove(key.c_str());
}

void WebBridge::Debug(const std::string& line) {
    dfjs_console(0, line.c_str());
}

void WebBridge::Info(const std::string& line) {
    dfjs_console(1, line.c_str());
}

void WebBridge::Warn(const std::string& line) {
    dfjs_console(2, line.c_str());
}

double WebBridge::NowMilliseconds() {
    return dfjs_now();
}

void WebBridge::ScheduleReminder(int id, double delayMs, const std::string& title,
                                 const std::string& message) {
    dfjs_reminder(id, delayMs, title.c_str(), message.c_str());
}

void WebBridge::ShowAdOverlay(double secondsLeft) {
    dfjs_ad_overlay(secondsLeft);
}

void WebBridge::KeepScreenOn(bool on) {
    dfjs_wake_lock(on ? 1 : 0);
}

}  // namespace engine
