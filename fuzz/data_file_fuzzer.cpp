// The data loader on hostile text: the first byte picks which file of the data folder the
// rest replaces (ads.json included); every other file is the shipped one. A refusal is
// the expected outcome; a crash, a hang or any other exception is a finding.

#include "platform/desktop/AdsConfig.h"
#include "run/GameData.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace {

std::map<std::string, std::string>& Shipped() {
    static std::map<std::string, std::string> files;
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const std::string& name : dashfall::GameData::FileNames()) {
        std::ifstream in(std::string(DASHFALL_DATA_DIR) + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        Shipped()[name] = text.str();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto& names = dashfall::GameData::FileNames();
    const std::size_t which = data[0] % (names.size() + 1);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (which == names.size()) {
        try {
            engine::AdsConfig::Parse(text, "data/ads.json");
        } catch (const engine::AdsConfigError&) {
        }
        return 0;
    }
    const std::string& replaced = names[which];
    const dashfall::GameDataLoadResult loaded =
        dashfall::GameData::Load([&](const std::string& name) -> std::optional<std::string> {
            if (name == replaced) {
                return text;
            }
            const auto it = Shipped().find(name);
            return it == Shipped().end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    // A refusal names the file it refuses.
    if (!loaded.data && loaded.error.find("data/") == std::string::npos) {
        __builtin_trap();
    }
    return 0;
}
