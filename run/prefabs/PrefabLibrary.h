#pragma once

#include "platform/scene/Prefab.h"
#include "run/GameData.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dashfall {

class GenericObjectPooling;

/// Every object template of the run by its pool tag. Effects come from the effect list
/// of the data; each enemy kind adds its own builder here.
class PrefabLibrary {
public:
    static PrefabLibrary FromData(const GameData& data);

    /// Adds a template under a tag (a later one of the same tag replaces it).
    void Add(std::string tag, engine::Prefab prefab);
    /// The template of that tag, or null.
    const engine::Prefab* Find(std::string_view tag) const;

    /// Stocks the pool with the data's items and growth templates; tags without a
    /// template are skipped (the data loader refuses them first).
    void FillPool(GenericObjectPooling& pool, const GameData::Pool& stock) const;

private:
    std::vector<std::pair<std::string, engine::Prefab>> m_Prefabs;
};

}  // namespace dashfall
