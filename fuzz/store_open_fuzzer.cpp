// The save store's open path on a hostile file: the input becomes the save, which is
// opened, read, written once and closed. A readable store, a moved-aside file or a
// StoreError are the expected outcomes; a crash or any other exception is a finding.

#include "platform/desktop/SqliteStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where there is such a folder: every run syncs the file to the disk.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "dashfall-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    Folder() = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(Folder(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const std::string path = Folder() + "/profile.db";
    for (const auto& e : fs::directory_iterator(Folder())) {
        std::error_code ec;
        fs::remove_all(e.path(), ec);
    }
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::SqliteStore::Options quiet;
    quiet.log = [](const std::string&) {};
    quiet.utcNowTicks = [] { return std::int64_t{639'000'000'000'000'000}; };
    try {
        engine::SqliteStore store(path, quiet);
        std::size_t count = 0;
        for (const auto& entry : store.Entries()) {
            count += entry.key.size();
        }
        store.SetInt("GAMES_COUNT", store.GetInt("GAMES_COUNT") + 1);
        store.SetString("k", std::to_string(count));
        store.Flush();
    } catch (const engine::StoreError&) {
    }
    return 0;
}
