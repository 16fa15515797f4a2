#include "platform/desktop/SqliteStore.h"

#include "platform/desktop/StorePaths.h"
#include "platform/desktop/SystemClock.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateKv =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, int_value INTEGER, "
    "float_value REAL, text_value TEXT)";
constexpr const char* kCreateNotifications =
    "CREATE TABLE notifications (id INTEGER PRIMARY KEY, due_ticks INTEGER NOT NULL, "
    "scheduled_ticks INTEGER NOT NULL, title TEXT NOT NULL, message TEXT NOT NULL, "
    "color INTEGER NOT NULL, sound INTEGER NOT NULL, vibrate INTEGER NOT NULL, "
    "lights INTEGER NOT NULL, big_icon TEXT NOT NULL, sound_name TEXT NOT NULL, "
    "channel TEXT NOT NULL, actions TEXT NOT NULL)";
const std::vector<std::string> kKvColumns = {"key", "kind", "int_value", "float_value",
                                             "text_value"};
const std::vector<std::string> kNotificationColumns = {
    "id",      "due_ticks", "scheduled_ticks", "title",      "message", "color",  "sound",
    "vibrate", "lights",    "big_icon",        "sound_name", "channel", "actions"};

// The files SQLite keeps beside a database; they belong with it when it is moved.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindText = "text";

// Result codes that mean the file itself is not a readable store, as opposed to a
// store we may not open (permissions, a full disk) which must be left alone.
bool MeansUnreadable(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || code == SQLITE_IOERR_SHORT_READ;
}

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        m_Rc = sqlite3_prepare_v2(db, sql, -1, &m_Stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_Stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// SQLITE_ROW, SQLITE_DONE or the error.
    int Step() { return m_Rc == SQLITE_OK ? sqlite3_step(m_Stmt) : m_Rc; }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Stmt, column));
        return text ? std::string(text,
                                  static_cast<std::size_t>(sqlite3_column_bytes(m_Stmt, column)))
                    : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_Stmt, column); }
    sqlite3_stmt* Get() const { return m_Stmt; }

private:
    sqlite3_stmt* m_Stmt = nullptr;
    int m_Rc = SQLITE_OK;
};

// The column names of a table, in order; empty when there is no such table.
int TableColumns(sqlite3* db, const std::string& table, std::vector<std::string>& columns) {
    const std::string sql = "PRAGMA table_info(\"" + table + "\")";
    Statement st(db, sql.c_str());
    int rc = SQLITE_OK;
    columns.clear();
    while ((rc = st.Step()) == SQLITE_ROW) {
        columns.push_back(st.Text(1));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int PragmaInt(sqlite3* db, const char* sql, std::int64_t& value) {
    Statement st(db, sql);
    const int rc = st.Step();
    if (rc == SQLITE_ROW) {
        value = st.Int(0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& n : names) {
        joined += (joined.empty() ? "" : ", ") + n;
    }
    return joined;
}

// Floats keep their exact bits in int_value: SQLite turns -0.0 into 0 and NaN into
// NULL in a REAL column. float_value is there for people reading the file, and is
// used when a hand-made row has no bits.
float ReadFloat(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 2) != SQLITE_NULL) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(row, 2)));
    }
    if (sqlite3_column_type(row, 3) == SQLITE_NULL) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return static_cast<float>(sqlite3_column_double(row, 3));
}

// Why the file cannot be an SQLite database at all, or "" when it may be one (a missing
// or empty file is a new store).
std::string HeaderProblem(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size == 0) {
        return {};
    }
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    char header[100] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return {};  // SQLite will say why it cannot be opened
    }
    const std::size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (std::memcmp(header, kMagic, std::min<std::size_t>(got, sizeof kMagic)) != 0) {
        return "not an SQLite database";
    }
    if (got < sizeof header) {
        return "shorter than a database header (" + std::to_string(got) + " bytes)";
    }
    return {};
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path) : SqliteStore(path, Options{}) {}

SqliteStore::SqliteStore(const std::string& path, Options options)
    : m_Path(path), m_Options(std::move(options)) {
    try {
        if (!InMemory()) {
            const fs::path parent = fs::path(m_Path).parent_path();
            std::error_code ec;
            if (!parent.empty()) {
                fs::create_directories(parent, ec);
            }
            if (ec) {
                throw StoreError("cannot create the folder " + parent.string() +
                                 " for the profile store: " + ec.message());
            }
            AcquireLock();
            LockFile();
            for (const char* suffix : kCompanions) {
                if (Exists(m_Path + suffix)) {
                    m_CompanionsAtOpen.insert(suffix);
                }
            }
        }
        std::string reason;
        if (TryOpen(reason) == OpenOutcome::Unreadable) {
            MoveAside(reason);
            if (TryOpen(reason) == OpenOutcome::Unreadable) {
                throw StoreError("cannot start a fresh profile store at " + m_Path + ": " + reason);
            }
        }
    } catch (...) {
        CloseDatabase();
        UnlockFile();
        if (m_LockFd >= 0) {
            ::close(m_LockFd);
            m_LockFd = -1;
        }
        throw;
    }
}

SqliteStore::~SqliteStore() {
    CloseDatabase();
    UnlockFile();
    if (m_LockFd >= 0) {
        // Closing the descriptor releases the lock; the lock file itself stays, since
        // removing it could let two instances hold locks on different files.
        ::close(m_LockFd);
    }
}

bool SqliteStore::InMemory() const {
    return StorePaths::IsInMemory(m_Path);
}

void SqliteStore::Log(const std::string& message) const {
    if (m_Options.log) {
        m_Options.log(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

void SqliteStore::AcquireLock() {
    const std::string lockPath = StorePaths::LockPathFor(m_Path);
    m_LockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_LockFd < 0) {
        throw StoreError("cannot open the lock file " + lockPath + ": " + std::strerror(errno));
    }
    if (::flock(m_LockFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(m_LockFd);
        m_LockFd = -1;
        if (error == EWOULDBLOCK) {
            throw StoreLockedError("the profile store " + m_Path +
                                   " is in use by another running Dashfall (lock file " + lockPath +
                                   " is held); close the other one first");
        }
        throw StoreError("cannot lock " + lockPath + ": " + std::strerror(error));
    }
}

void SqliteStore::LockFile() {
    // The lock file above is found by the path's text; another name of the same file (a
    // symlink, a hard link) would find another one. A lock on the database file itself
    // is shared by every name. SQLite's own locks are fcntl locks, which flock does not
    // touch; this descriptor is only closed once SQLite has let go of the file, since
    // closing any descriptor of a file drops the process's fcntl locks on it.
    m_FileFd = ::open(m_Path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (m_FileFd < 0) {
        const int error = errno;
        if ((error == EACCES || error == EPERM || error == EROFS) && Exists(m_Path)) {
            throw StoreError(ReadOnlyMessage());
        }
        throw StoreError("cannot open the profile store " + m_Path + ": " + std::strerror(error));
    }
    struct stat st {};
    if (::fstat(m_FileFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        UnlockFile();
        throw StoreError("cannot open the profile store " + m_Path + ": not a regular file");
    }
    if (::flock(m_FileFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        UnlockFile();
        if (error == EWOULDBLOCK) {
            throw StoreLockedError("the profile store " + m_Path +
                                   " is in use by another running Dashfall (under this or "
                                   "another name of the same file); close the other one first");
        }
        throw StoreError("cannot lock " + m_Path + ": " + std::strerror(error));
    }
}

void SqliteStore::UnlockFile() {
    if (m_FileFd >= 0) {
        ::close(m_FileFd);
        m_FileFd = -1;
    }
}

std::string SqliteStore::ReadOnlyMessage() const {
    return "the profile store " + m_Path +
           " is read-only, so nothing would be saved; make it writable (chmod u+w " + m_Path +
           ") or choose another file with --store";
}

SqliteStore::OpenOutcome SqliteStore::TryOpen(std::string& reason) {
    // A file that does not even start like a database is refused before SQLite sees it:
    // SQLite would take a stale -wal beside it for its own and delete it on close.
    if (!InMemory()) {
        reason = HeaderProblem(m_Path);
        if (!reason.empty()) {
            return OpenOutcome::Unreadable;
        }
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(m_Path.c_str(), &m_Db, flags, nullptr);
    if (m_Db) {
        sqlite3_extended_result_codes(m_Db, 1);
        // Until the file is known to be ours, closing must not fold a log into it.
        sqlite3_db_config(m_Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    // Any failure below: unreadable files are reported to the caller, anything else is
    // a store we may not use, and the file is left exactly as it was.
    const auto fail = [&](int code, const std::string& step) {
        const std::string message = m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(code);
        CloseDatabase();
        if (MeansUnreadable(code)) {
            reason = message;
            return OpenOutcome::Unreadable;
        }
        throw StoreError("cannot open the profile store " + m_Path + " (" + step + "): " + message);
    };
    if (rc != SQLITE_OK) {
        return fail(rc, "open");
    }
    sqlite3_busy_timeout(m_Db, 2000);
    if (sqlite3_db_readonly(m_Db, "main") == 1) {
        CloseDatabase();
        throw StoreError(ReadOnlyMessage());
    }

    // Only reads until the file is known to be a store of ours.
    {
        Statement check(m_Db, "PRAGMA quick_check");
        rc = check.Step();
        if (rc != SQLITE_ROW) {
            return fail(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc, "check");
        }
        const std::string verdict = check.Text(0);
        if (verdict != "ok") {
            CloseDatabase();
            reason = "damaged: " + verdict;
            return OpenOutcome::Unreadable;
        }
    }

    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    if ((rc = PragmaInt(m_Db, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = PragmaInt(m_Db, "PRAGMA user_version", version)) != SQLITE_OK) {
        return fail(rc, "header");
    }
    std::vector<std::string> tables;
    {
        Statement list(m_Db,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite_%' ORDER BY name");
        while ((rc = list.Step()) == SQLITE_ROW) {
            tables.push_back(list.Text(0));
        }
        if (rc != SQLITE_DONE) {
            return fail(rc, "tables");
        }
    }

    const auto wrongSchema = [&](const std::string& why) {
        CloseDatabase();
        reason = "not a Dashfall profile: " + why;
        return OpenOutcome::Unreadable;
    };
    if (applicationId != 0 && applicationId != kApplicationId) {
        return wrongSchema("it belongs to another application (id " +
                           std::to_string(applicationId) + ")");
    }
    if (version > kSchemaVersion) {
        return wrongSchema("layout version " + std::to_string(version) + " is newer than " +
                           std::to_string(kSchemaVersion));
    }
    bool haveKv = false;
    bool haveNotifications = false;
    for (const auto& table : tables) {
        std::vector<std::string> columns;
        if ((rc = TableColumns(m_Db, table, columns)) != SQLITE_OK) {
            return fail(rc, "columns");
        }
        if (table == "kv") {
            if (columns != kKvColumns) {
                return wrongSchema("table kv has columns (" + Join(columns) + ")");
            }
            haveKv = true;
        } else if (table == "notifications") {
            if (columns != kNotificationColumns) {
                return wrongSchema("table notifications has columns (" + Join(columns) + ")");
            }
            haveNotifications = true;
        } else if (applicationId != kApplicationId) {
            // Someone else's database: never adopt it.
            return wrongSchema("unexpected table " + table);
        }
    }
    if (!tables.empty() && !haveKv) {
        return wrongSchema("no table kv");
    }

    // Ours, or new: from here on the file may be written.
    {
        Statement wal(m_Db, "PRAGMA journal_mode=WAL");
        rc = wal.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            return fail(rc, "journal");
        }
    }
    if (!haveKv || !haveNotifications || applicationId != kApplicationId ||
        version != kSchemaVersion) {
        std::string sql = "BEGIN IMMEDIATE;";
        sql += haveKv ? "" : std::string(kCreateKv) + ";";
        sql += haveNotifications ? "" : std::string(kCreateNotifications) + ";";
        sql += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
        sql += "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
        sql += "COMMIT;";
        rc = sqlite3_exec(m_Db, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc, "create");
        }
    }
    // With the write-ahead log, NORMAL commits reach the operating system before a
    // write returns, which is what a killed process needs; Flush adds the disk sync.
    rc = sqlite3_exec(m_Db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, "synchronous");
    }

    m_Cache.Clear();
    int unknownRows = 0;
    {
        Statement rows(m_Db, "SELECT key, kind, int_value, float_value, text_value FROM kv");
        while ((rc = rows.Step()) == SQLITE_ROW) {
            const std::string key = rows.Text(0);
            const std::string kind = rows.Text(1);
            if (kind == kKindInt) {
                // A value edited out of range by hand is held at the 32-bit limits.
                const std::int64_t v = rows.Int(2);
                constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
                constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
                m_Cache.Set(key, static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v)));
            } else if (kind == kKindFloat) {
                m_Cache.Set(key, ReadFloat(rows.Get()));
            } else if (kind == kKindText) {
                m_Cache.Set(key, rows.Text(4));
            } else {
                ++unknownRows;
            }
        }
        if (rc != SQLITE_DONE) {
            return fail(rc, "load");
        }
    }
    if (unknownRows > 0) {
        Log("dashfall: ignoring " + std::to_string(unknownRows) + " entries of unknown kind in " +
            m_Path);
    }

    rc = sqlite3_prepare_v2(m_Db,
                            "REPLACE INTO kv (key, kind, int_value, float_value, text_value) "
                            "VALUES (?1, ?2, ?3, ?4, ?5)",
                            -1, &m_Upsert, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(m_Db, "DELETE FROM kv WHERE key = ?1", -1, &m_Delete, nullptr);
    }
    if (rc != SQLITE_OK) {
        return fail(rc, "prepare");
    }
    sqlite3_db_config(m_Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenOutcome::Ready;
}

void SqliteStore::MoveAside(const std::string& reason) {
    CloseDatabase();
    const std::int64_t now =
        m_Options.utcNowTicks ? m_Options.utcNowTicks() : SystemClock::MachineUtcNowTicks();
    const std::string base = StorePaths::CorruptPathFor(m_Path, now);
    // Never overwrite an earlier moved-aside file, even one from the same second.
    std::string aside = base;
    const auto taken = [](const std::string& name) {
        return Exists(name) || std::any_of(std::begin(kCompanions), std::end(kCompanions),
                                           [&](const char* s) { return Exists(name + s); });
    };
    for (int n = 2; taken(aside); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    UnlockFile();
    if (std::rename(m_Path.c_str(), aside.c_str()) != 0) {
        throw StoreError("the profile store " + m_Path + " is not readable (" + reason +
                         ") and cannot be moved aside to " + aside + ": " + std::strerror(errno) +
                         "; it was left as it was");
    }
    for (const char* suffix : kCompanions) {
        const std::string from = m_Path + suffix;
        if (!Exists(from)) {
            continue;
        }
        const bool theirs = m_CompanionsAtOpen.contains(suffix);
        if (!theirs || std::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
            // Made by our look at the file, or impossible to move: either way the fresh
            // store must not pick up a log that belongs to the old file.
            std::error_code ec;
            fs::remove(from, ec);
        }
    }
    LockFile();
    m_MovedAside = aside;
    Log("dashfall: " + m_Path + " is not a readable profile store (" + reason + "); moved it to " +
        aside + " and started a fresh store");
}

void SqliteStore::CloseDatabase() {
    sqlite3_finalize(m_Upsert);
    sqlite3_finalize(m_Delete);
    m_Upsert = nullptr;
    m_Delete = nullptr;
    if (m_Db) {
        sqlite3_close_v2(m_Db);
        m_Db = nullptr;
    }
}

std::int32_t SqliteStore::GetInt(const std::string& key, std::int32_t fallback) const {
    return m_Cache.GetInt(key, fallback);
}

float SqliteStore::GetFloat(const std::string& key, float fallback) const {
    return m_Cache.GetFloat(key, fallback);
}

std::string SqliteStore::GetString(const std::string& key, const std::string& fallback) const {
    return m_Cache.GetString(key, fallback);
}

bool SqliteStore::HasKey(const std::string& key) const {
    return m_Cache.HasKey(key);
}

std::vector<StoredEntry> SqliteStore::Entries() const {
    return m_Cache.Entries();
}

void SqliteStore::SetInt(const std::string& key, std::int32_t value) {
    Write(key, value);
}

void SqliteStore::SetFloat(const std::string& key, float value) {
    Write(key, value);
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    Write(key, value);
}

void SqliteStore::Write(const std::string& key, const StoredValue& value) {
    m_Cache.Set(key, value);
    sqlite3_stmt* st = m_Upsert;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_text(st, 2, kKindInt, -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(st, 2, kKindFloat, -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 3, std::bit_cast<std::uint32_t>(*f));
        sqlite3_bind_double(st, 4, static_cast<double>(*f));
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(st, 2, kKindText, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
        ReportFailedWrite("write " + key);
    }
}

void SqliteStore::DeleteKey(const std::string& key) {
    m_Cache.DeleteKey(key);
    sqlite3_reset(m_Delete);
    sqlite3_bind_text(m_Delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(m_Delete);
    sqlite3_reset(m_Delete);
    if (rc != SQLITE_DONE) {
        ReportFailedWrite("delete " + key);
    }
}

void SqliteStore::ReportFailedWrite(const std::string& what) {
    ++m_FailedWrites;
    // The game plays on with the value in memory; say so a few times, not every frame.
    if (m_FailedWrites <= 3 || m_FailedWrites % 100 == 0) {
        Log("dashfall: could not " + what + " in the profile store " + m_Path + ": " +
            sqlite3_errmsg(m_Db) + " (" + std::to_string(m_FailedWrites) + " failed so far)");
    }
}

void SqliteStore::Flush() {
    if (InMemory()) {
        return;
    }
    // In NORMAL mode a checkpoint syncs the log before copying it and the database after.
    const int rc =
        sqlite3_wal_checkpoint_v2(m_Db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        ReportFailedWrite("flush");
        return;
    }
    if (!m_DirectorySynced) {
        // A file created in this session is only durable once its folder entry is.
        std::string parent = fs::path(m_Path).parent_path().string();
        if (parent.empty()) {
            parent = ".";
        }
        const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            m_DirectorySynced = ::fsync(dir) == 0;
            ::close(dir);
        }
    }
}

}  // namespace engine
