/*
 * Gives a test its own directory under the system temp path and deletes the tree when the object
 * goes out of scope. The constructor makes the directory, operator/ builds full paths inside it,
 * and the static helpers read and write whole files as raw bytes. A store opened inside should be
 * declared after the folder, so that it closes before the tree is removed.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

/// A fresh folder for one test, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dashfall-test-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs the writable buffer of
        // pattern, which holds the real name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_Path = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    // A copy would remove the same directory a second time, perhaps while the other object still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string operator/(const std::string& name) const { return (m_Path / name).string(); }
    const std::filesystem::path& Path() const { return m_Path; }

    /// Names of the files in the folder, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_Path)) {
            names.push_back(e.path().filename().string());
        }
        // Directory iteration has no fixed order; sorting lets two listings be compared with ==.
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Read(const std::string& path) {
        // A file that can't be opened reads as an empty string, the same as an empty file.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

private:
    std::filesystem::path m_Path;
};
