#pragma once

#include "platform/data/DataNode.h"
#include "platform/data/JsonValue.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// A parsed data file: its name (as refusals show it) and its value tree.
///   DataFile f = DataFile::Parse("data/player.json", text);
///   float range = f.Root().Object("dash").Float("range");
class DataFile {
public:
    /// Throws DataError (a JsonParseError for bad JSON) naming fileName.
    static DataFile Parse(std::string fileName, std::string_view text);

    const std::string& Name() const;
    /// The top-level value (usually an object).
    DataNode Root() const;
    const JsonValue& Tree() const;

private:
    struct Document {
        std::string name;
        JsonValue root;
    };
    std::shared_ptr<const Document> m_Doc;
};

}  // namespace engine
