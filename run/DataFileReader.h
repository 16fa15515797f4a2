#pragma once

#include <functional>
#include <optional>
#include <string>

namespace dashfall {

/// Gives the text of a data file by its path relative to the data folder ("pool.json"),
/// or nothing when there is no such file. The desktop reads files; a browser build can
/// hand over texts it fetched or embedded.
using DataFileReader = std::function<std::optional<std::string>(const std::string& relativePath)>;

}  // namespace dashfall
