#pragma once

// The data files of the source tree, held in memory with edits, for loader tests that
// refuse one bad field at a time.

#include "platform/data/Json.h"
#include "run/DataFileReader.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dashfall::testsupport {

/// A file of the source tree's data folder, or nothing.
inline std::optional<std::string> ReadSourceDataFile(const std::string& relativePath) {
    std::ifstream in(std::string(DASHFALL_DATA_DIR) + "/" + relativePath, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// One step of a field path: a key, or an index in brackets ("waves[2].count"). A plain
/// number step ("waves.2.count") also indexes an array.
struct JsonPathStep {
    std::string key;
    int index = -1;
};

inline std::vector<JsonPathStep> ParseJsonPath(const std::string& path) {
    std::vector<JsonPathStep> steps;
    std::string key;
    auto flush = [&] {
        if (!key.empty()) {
            steps.push_back({key, -1});
        }
        key.clear();
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '.') {
            flush();
        } else if (c == '[') {
            flush();
            const std::size_t close = path.find(']', i);
            steps.push_back({{}, std::stoi(path.substr(i + 1, close - i - 1))});
            i = close;
        } else {
            key += c;
        }
    }
    flush();
    return steps;
}

/// A copy of v with the value at the path replaced, or removed when replacement is empty;
/// a missing last key is added.
inline engine::JsonValue EditedJson(const engine::JsonValue& v,
                                    const std::vector<JsonPathStep>& steps, std::size_t at,
                                    const std::optional<engine::JsonValue>& replacement) {
    const JsonPathStep& step = steps[at];
    const bool last = at + 1 == steps.size();
    if (v.IsArray()) {
        const std::size_t index =
            step.index >= 0 ? static_cast<std::size_t>(step.index) : std::stoul(step.key);
        engine::JsonValue out = engine::JsonValue::MakeArray();
        for (std::size_t i = 0; i < v.Items().size(); ++i) {
            if (i != index) {
                out.Push(v.Items()[i]);
            } else if (!last) {
                out.Push(EditedJson(v.Items()[i], steps, at + 1, replacement));
            } else if (replacement) {
                out.Push(*replacement);
            }
        }
        return out;
    }
    engine::JsonValue out = engine::JsonValue::MakeObject();
    bool found = false;
    for (const engine::JsonMember& m : v.Members()) {
        if (m.key != step.key) {
            out.Set(m.key, m.value);
            continue;
        }
        found = true;
        if (!last) {
            out.Set(m.key, EditedJson(m.value, steps, at + 1, replacement));
        } else if (replacement) {
            out.Set(m.key, *replacement);
        }
    }
    if (!found && last && replacement) {
        out.Set(step.key, *replacement);
    }
    return out;
}

/// The named files of the source tree's data folder, with edits.
class EditedDataFiles {
public:
    explicit EditedDataFiles(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            m_Files[name] = ReadSourceDataFile(name);
        }
    }
    /// Replaces (or, without a value, removes) the field at path of file.
    void Set(const std::string& file, const std::string& path,
             std::optional<engine::JsonValue> value) {
        const engine::JsonValue tree = engine::Json::Parse(*m_Files.at(file), file);
        m_Files[file] = engine::JsonWriter::Write(EditedJson(tree, ParseJsonPath(path), 0, value));
    }
    void Remove(const std::string& file) { m_Files[file].reset(); }
    void SetText(const std::string& file, std::optional<std::string> text) {
        m_Files[file] = std::move(text);
    }

    DataFileReader Reader() const {
        return [this](const std::string& relativePath) -> std::optional<std::string> {
            auto it = m_Files.find(relativePath);
            return it == m_Files.end() ? std::nullopt : it->second;
        };
    }

private:
    std::map<std::string, std::optional<std::string>> m_Files;
};

}  // namespace dashfall::testsupport
