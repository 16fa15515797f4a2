#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {

/// The game's resource store: read-only assets that come with the data, looked up by
/// name (a catalogue asset, a clip list). The game fills it at start-up; a name that
/// was never added, or an asset of another type, reads as none.
class Resources {
public:
    template <class T>
    static void Add(const std::string& name, T asset) {
        Map()[name] = std::make_shared<const T>(std::move(asset));
    }

    template <class T>
    static std::shared_ptr<const T> Load(const std::string& name) {
        const auto it = Map().find(name);
        if (it == Map().end()) {
            return nullptr;
        }
        const auto* held = std::any_cast<std::shared_ptr<const T>>(&it->second);
        return held ? *held : nullptr;
    }

    static void Remove(const std::string& name) { Map().erase(name); }
    static void Clear() { Map().clear(); }

private:
    static std::map<std::string, std::any>& Map() {
        static std::map<std::string, std::any> map;
        return map;
    }
};

}  // namespace engine
