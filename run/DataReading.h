#pragma once

#include "enemies/EnemyScriptable.h"
#include "platform/data/DataFile.h"
#include "platform/data/DataNode.h"
#include "run/DataFileReader.h"
#include "run/Look.h"

#include <array>
#include <string>
#include <string_view>

namespace dashfall {

// Readers every game data file shares: the file itself, colours, looks, enemy tuning.

/// The file as the data folder holds it; refusals name it as it lies in the source tree
/// ("data/pool.json: file not found").
engine::DataFile ReadDataFile(const DataFileReader& read, std::string_view relativePath);

/// 3 or 4 channels from 0 to 1; a left-out alpha is 1.
std::array<float, 4> ReadRgba(const engine::DataNode& node, std::string_view key);

/// "sprite", "color" and "scale" of an object that may hold other fields too.
Look ReadLookFields(const engine::DataNode& node);
/// An object holding just a look.
Look ReadLook(const engine::DataNode& node);
Look ReadLook(const engine::DataNode& parent, std::string_view key);

/// "life", "value" and "damage", which every enemy's tuning has; the caller lists them as
/// known fields.
void ReadEnemyScriptable(const engine::DataNode& node, EnemyScriptable& out);

}  // namespace dashfall
