#pragma once

#include <map>
#include <memory>
#include <string>

namespace Talbrook::Admob {

/// The game's resource store as the ad wrapper sees it: read-only assets by name. The
/// application puts the assets of its data files here at start-up; the default-ads and
/// test-device assets load themselves from it on first use.
class AdmobResources {
public:
    template <class T>
    static void Add(const std::string& name, T asset) {
        Shelf<T>()[name] = std::make_shared<const T>(std::move(asset));
    }
    /// The asset of that name and type, or null.
    template <class T>
    static std::shared_ptr<const T> Load(const std::string& name) {
        const auto& shelf = Shelf<T>();
        const auto it = shelf.find(name);
        return it == shelf.end() ? nullptr : it->second;
    }
    template <class T>
    static void Remove(const std::string& name) {
        Shelf<T>().erase(name);
    }

private:
    template <class T>
    static std::map<std::string, std::shared_ptr<const T>>& Shelf() {
        static std::map<std::string, std::shared_ptr<const T>> shelf;
        return shelf;
    }
};

}  // namespace Talbrook::Admob
