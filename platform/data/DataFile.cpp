/*
 * Parses JSON text into one shared document that the nodes taken from it keep alive; a file
 * without a document reads as an empty name and null values.
 */
#include "platform/data/DataFile.h"

#include "platform/data/Json.h"

namespace engine {

DataFile DataFile::Parse(std::string fileName, std::string_view text) {
    auto doc = std::make_shared<Document>();
    // Runs before the move below, since errors need fileName.
    doc->root = Json::Parse(text, fileName);
    doc->name = std::move(fileName);
    DataFile f;
    f.m_Doc = std::move(doc);
    return f;
}

const std::string& DataFile::Name() const {
    static const std::string kNone;
    return m_Doc ? m_Doc->name : kNone;
}

DataNode DataFile::Root() const {
    if (!m_Doc) {
        return DataNode();
    }
    return DataNode(m_Doc, &m_Doc->root, m_Doc->name, {});
}

const JsonValue& DataFile::Tree() const {
    static const JsonValue kNull;
    return m_Doc ? m_Doc->root : kNull;
}

}  // namespace engine
