#pragma once

#include "platform/desktop/StoreError.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The desktop profile store: one SQLite database file per profile.
///
/// Every value is cached in memory at open, so reads never touch the disk. Each write
/// goes to the cache and is committed to the file at once (write-ahead log, one
/// transaction per write), so a completed write survives a kill of the process at any
/// moment; Flush() makes the file durable against a crash of the machine too.
///
/// While open, the store holds an exclusive lock on `<file>.lock` and on the database
/// file itself, so every name of the file (symlinks, hard links) shares it: a second
/// running instance gets StoreLockedError and touches nothing. A file that cannot be
/// written is refused with StoreError rather than played without saving. A file that is not a
/// readable store (not SQLite, truncated, another layout) is never written over: it is moved aside
/// to `<file>.corrupt-<UTC time>` with its -wal/-shm/-journal files, a message naming both paths
/// goes to the log, and a fresh store starts. The path ":memory:" keeps nothing. Main thread only.
class SqliteStore : public KeyValueStore {
public:
    struct Options {
        /// Receives the one-line messages about moved-aside files and failed writes;
        /// stderr when empty.
        std::function<void(const std::string&)> log;
        /// UTC ticks for the name of a moved-aside file; the machine's clock when empty.
        std::function<std::int64_t()> utcNowTicks;
    };

    /// Opens or creates the store (and its folder). Throws StoreLockedError when
    /// another instance holds it, StoreError when it cannot be opened at all.
    explicit SqliteStore(const std::string& path);
    SqliteStore(const std::string& path, Options options);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const override;
    float GetFloat(const std::string& key, float fallback = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const override;

    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    /// Copies the log into the database file and syncs both to the disk.
    void Flush() override;
    std::vector<StoredEntry> Entries() const override;
    /// Every value it reads comes from its in-memory copy, so that copy's revision.
    std::uint64_t Revision() const override { return m_Cache.Revision(); }

    const std::string& Path() const { return m_Path; }
    bool InMemory() const;
    /// Where an unreadable file was moved at open; empty when none was.
    const std::string& MovedAsidePath() const { return m_MovedAside; }
    /// Writes the database refused since open (full disk, I/O error); the values
    /// stay in the cache for this session.
    int FailedWrites() const { return m_FailedWrites; }

    /// The open database, for the other tables of the profile (the reminders).
    sqlite3* Connection() const { return m_Db; }
    /// Says something on the store's log.
    void Log(const std::string& message) const;

    /// Layout version kept in the file (PRAGMA user_version).
    static constexpr int kSchemaVersion = 1;
    /// Marks the file as a Dashfall profile (PRAGMA application_id, "DSHF").
    static constexpr std::int32_t kApplicationId = 0x44534846;

private:
    enum class OpenOutcome { Ready, Unreadable };

    void AcquireLock();
    void LockFile();
    void UnlockFile();
    std::string ReadOnlyMessage() const;
    OpenOutcome TryOpen(std::string& reason);
    void MoveAside(const std::string& reason);
    void CloseDatabase();
    void Write(const std::string& key, const StoredValue& value);
    void ReportFailedWrite(const std::string& what);

    std::string m_Path;
    Options m_Options;
    int m_LockFd = -1;
    int m_FileFd = -1;  // the database file itself, locked by its identity
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Upsert = nullptr;
    sqlite3_stmt* m_Delete = nullptr;
    MemoryStore m_Cache;
    std::string m_MovedAside;
    std::set<std::string> m_CompanionsAtOpen;  // "-wal", "-shm", "-journal" found at open
    int m_FailedWrites = 0;
    bool m_DirectorySynced = false;
};

}  // namespace engine
