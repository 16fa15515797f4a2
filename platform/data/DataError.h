#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

/// A data file that cannot be used: bad JSON, or a field missing or of the wrong kind.
/// The message names the file and the field path, e.g.
/// `data/player.json: field "dash.range": expected a number`. Thrown only while data
/// loads; the app turns it into exit code 2.
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string field, std::string problem)
        : std::runtime_error(Compose(file, field, problem)),
          m_File(std::move(file)),
          m_Field(std::move(field)),
          m_Problem(std::move(problem)) {}

    const std::string& file() const { return m_File; }
    /// The field path ("dash.range", "waves[3].count"); empty for the file as a whole.
    const std::string& field() const { return m_Field; }
    const std::string& problem() const { return m_Problem; }

private:
    static std::string Compose(const std::string& file, const std::string& field,
                               const std::string& problem) {
        std::string m = file.empty() ? std::string("(data)") : file;
        m += ": ";
        if (!field.empty()) {
            m += "field \"" + field + "\": ";
        }
        m += problem;
        return m;
    }

    std::string m_File;
    std::string m_Field;
    std::string m_Problem;
};

/// Text that is not valid JSON, with the 1-based line and column of the fault; the
/// message reads `data/player.json:3:14: expected ',' or '}'`.
class JsonParseError : public DataError {
public:
    JsonParseError(std::string file, int line, int column, std::string problem)
        : DataError(file + ":" + std::to_string(line) + ":" + std::to_string(column), {},
                    std::move(problem)),
          m_SourceName(std::move(file)),
          m_Line(line),
          m_Column(column) {}

    const std::string& sourceName() const { return m_SourceName; }
    int line() const { return m_Line; }
    int column() const { return m_Column; }

private:
    std::string m_SourceName;
    int m_Line;
    int m_Column;
};

}  // namespace engine
