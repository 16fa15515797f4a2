/*
 * Runs the profile store on real files in a scratch folder and checks what survives closing, what
 * is refused and what is moved aside. The fixture opens stores with a fixed clock and collects
 * their log lines, so names and messages can be compared exactly. An open store holds a lock on
 * its file, so tests close one, by scope or reset(), before they open the path again. Several
 * tests prepare or damage the file through plain SQLite or raw bytes and then look at what the
 * next open makes of it.
 */
#include "platform/desktop/SqliteStore.h"

#include "platform/desktop/StorePaths.h"
#include "platform/services/UtcTime.h"
#include "tests/desktop/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {

namespace fs = std::filesystem;

// 2026-12-22 18:44:00 UTC: the moment every moved-aside file in these tests is named after.
const std::int64_t kCorruptAt = UtcTime::ToTicks({2026, 12, 22, 18, 44, 0});

class SqliteStoreTest : public ::testing::Test {
protected:
    // The log callback writes to the fixture's messages, and the clock returns one fixed moment,
    // which makes the names of moved-aside files predictable. The callback holds this, so a store
    // must not outlive the fixture.
    SqliteStore::Options Quiet() {
        SqliteStore::Options o;
        o.log = [this](const std::string& m) { messages.push_back(m); };
        o.utcNowTicks = [] { return kCorruptAt; };
        return o;
    }
    // The caller owns the store. Used as a temporary, as in Open(path)->SetInt(...), it closes
    // again at the end of that statement.
    std::unique_ptr<SqliteStore> Open(const std::string& path) {
        return std::make_unique<SqliteStore>(path, Quiet());
    }
    // Runs SQL on a file with plain SQLite, as another program would.
    static void RawSql(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        // SQLite allocates the error text, so it goes back through sqlite3_free, which accepts
        // null when there was no error.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    ScratchFolder folder;
    // Built from folder, which therefore has to be declared before it.
    std::string path = folder / "profile-default.db";
    std::vector<std::string> messages;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopenWithoutAFlush) {
    {
        auto store = Open(path);
        store->SetInt("DataCurrency", 1250);
        store->SetFloat("GAME_PLAY_TIME_COUNT", 61.5f);
        store->SetString("DOUBLE_REWARD_EXPIRATION_DATE", "638712864000000000");
        // A key that is set and then deleted shows that removals last across a reopen just as
        // values do.
        store->SetInt("Tutorial", 1);
        store->DeleteKey("Tutorial");
    }
    auto store = Open(path);
    EXPECT_EQ(store->GetInt("DataCurrency"), 1250);
    // 61.5 has an exact binary form, so comparing floats with == is sound here.
    EXPECT_EQ(store->GetFloat("GAME_PLAY_TIME_COUNT"), 61.5f);
    EXPECT_EQ(store->GetString("DOUBLE_REWARD_EXPIRATION_DATE"), "638712864000000000");
    EXPECT_FALSE(store->HasKey("Tutorial"));
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(SqliteStoreTest, FlushFoldsTheLogIntoTheDatabaseFile) {
    auto store = Open(path);
    for (int i = 0; i < 50; ++i) {
        store->SetInt("k" + std::to_string(i), i);
    }
    // Shows that the writes are in the log first; otherwise the zero size after Flush could pass
    // without Flush doing anything.
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    store->Flush();
    EXPECT_EQ(fs::file_size(path + "-wal"), 0u);
    EXPECT_EQ(store->FailedWrites(), 0);
}

TEST_F(SqliteStoreTest, InMemoryKeepsNothingAndLeavesNoFiles) {
    const auto cwd = fs::current_path();
    // A store that took ":memory:" for a file name would create it in the current directory.
    // Making the scratch folder current lets the file listing at the end catch that.
    fs::current_path(folder.Path());
    {
        SqliteStore store(":memory:", Quiet());
        store.SetInt("DataCurrency", 5);
        store.Flush();
        EXPECT_TRUE(store.InMemory());
    }
    SqliteStore again(":memory:", Quiet());
    // Restored once the second store is open, because the current directory belongs to the whole
    // process and later tests share it.
    fs::current_path(cwd);
    EXPECT_FALSE(again.HasKey("DataCurrency"));
    EXPECT_TRUE(folder.Files().empty());
}

TEST_F(SqliteStoreTest, CreatesMissingFolders) {
    // None of the folders a, b and dashfall exists yet, so the open has to create the whole chain.
    const std::string deep = folder / "a/b/dashfall/profile-default.db";
    {
        auto store = Open(deep);
        store->SetInt("SESSION_COUNT", 2);
    }
    EXPECT_EQ(Open(deep)->GetInt("SESSION_COUNT"), 2);
}

TEST_F(SqliteStoreTest, ZeroLengthFileIsAFreshStoreNotACorruptOne) {
    // SQLite itself treats an empty file as a new database, so there is nothing to preserve and no
    // reason to move it.
    ScratchFolder::Write(path, "");
    auto store = Open(path);
    EXPECT_TRUE(store->MovedAsidePath().empty());
    store->SetInt("x", 1);
    // Closes the store and gives up its lock; the open on the next line would be refused
    // otherwise.
    store.reset();
    EXPECT_EQ(Open(path)->GetInt("x"), 1);
}

TEST_F(SqliteStoreTest, AFolderInPlaceOfTheFileIsAnErrorAndIsLeftAlone) {
    // Puts a folder where the database file should be. The file inside it proves afterwards that
    // the folder's contents were not touched.
    fs::create_directories(path);
    ScratchFolder::Write(path + "/keep.txt", "mine");
    EXPECT_THROW(Open(path), StoreError);
    EXPECT_EQ(ScratchFolder::Read(path + "/keep.txt"), "mine");
    // No name with the moved-aside suffix may appear: a folder is reported as an error, not
    // handled like a broken file.
    for (const auto& name : folder.Files()) {
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }
}

TEST_F(SqliteStoreTest, ASecondOpenInTheSameProcessIsRefused) {
    auto first = Open(path);
    first->SetInt("DataCurrency", 10);
    // The lock also works between two stores of one process, and the failed attempt must leave the
    // first store usable.
    EXPECT_THROW(Open(path), StoreLockedError);
    EXPECT_EQ(first->GetInt("DataCurrency"), 10);
    first.reset();
    EXPECT_EQ(Open(path)->GetInt("DataCurrency"), 10);
}

// Every name of one file shares its lock: a second game through a symlink or a hard
// link would otherwise play on and lose its progress when the first one saves.
TEST_F(SqliteStoreTest, AnotherNameOfTheSameFileIsRefusedToo) {
    auto first = Open(path);
    first->SetInt("DataCurrency", 10);
    const std::string symlinked = folder / "link.db";
    const std::string hardLinked = folder / "hard.db";
    fs::create_symlink(path, symlinked);
    fs::create_hard_link(path, hardLinked);
    // Here the last part of the path is an ordinary name and the link sits in the folder above it,
    // so checking only the file itself for a link would miss this case.
    const std::string viaFolderLink = folder / "alias/profile-default.db";
    fs::create_directory_symlink(folder.Path(), folder / "alias");
    for (const std::string& other : {symlinked, hardLinked, viaFolderLink}) {
        try {
            Open(other);
            ADD_FAILURE() << other << " opened while " << path << " is in use";
        } catch (const StoreLockedError& e) {
            // The message names the path the caller asked for, not the one it leads to.
            EXPECT_NE(std::string(e.what()).find(other), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(first->GetInt("DataCurrency"), 10);
    first.reset();
    // Once the first store is closed, the hard link opens normally and shows the same data.
    EXPECT_EQ(Open(hardLinked)->GetInt("DataCurrency"), 10);
}

TEST_F(SqliteStoreTest, AStoreStartedAfterAMoveAsideIsLockedAgain) {
    // The text is moved aside and a new file takes its name. The lock has to cover that new file
    // too, which the second open through a link checks.
    ScratchFolder::Write(path, "not a database at all, but someone's notes");
    auto store = Open(path);
    ASSERT_FALSE(store->MovedAsidePath().empty());
    const std::string symlinked = folder / "link.db";
    fs::create_symlink(path, symlinked);
    EXPECT_THROW(Open(symlinked), StoreLockedError);
}

// A save the player may not write is refused before anything plays, not played
// through with nothing saved. Root may write any file, so the open runs as nobody.
TEST_F(SqliteStoreTest, AReadOnlyFileIsRefusedNamingTheFileAndWhatToDo) {
    {
        auto store = Open(path);
        store->SetInt("DataCurrency", 77);
    }
    // The folder and the lock file stay the player's own; only the save is read-only.
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(StorePaths::LockPathFor(path), fs::perms::all);
    // The log files may not exist after a clean close, so errors from changing their permissions
    // are ignored.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        fs::permissions(path + suffix,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, ec);
    }
    const std::string before = ScratchFolder::Read(path);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // Dropping root can't be undone within a process, so it happens in a child. The parent keeps
    // the rights it needs to read the files and clean up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        // The group is changed first, because a process that has given up root may no longer
        // change it. Exit code 3 marks a failed switch.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        // Sent unchanged if the constructor doesn't throw, and the checks on the message then fail
        // in the parent. Assertions made in the child would not count in the parent's results.
        std::string what = "opened";
        try {
            // The child's log lines would be lost with its copy of the fixture, so they are
            // dropped; only the exception text matters.
            SqliteStore store(path, SqliteStore::Options{[](const std::string&) {}, {}});
        } catch (const StoreLockedError&) {
            what = "locked";
        } catch (const StoreError& e) {
            what = e.what();
        }
        // Leaving with _exit skips destructors. A normal return would run the child's copy of the
        // fixture's cleanup on the folder the parent still uses.
        const auto written = ::write(pipeFds[1], what.data(), what.size());
        ::_exit(written < 0 ? 4 : 0);
    }
    ::close(pipeFds[1]);
    std::string what;
    char buffer[512];
    // read returns 0 only when no write end is open any more, which is why the parent closed its
    // own copy first. The bytes carry no terminator, so they are appended by count.
    for (ssize_t n = 0; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        what.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked before the text, so a failed user switch (3) or a failed write (4) isn't mistaken
    // for a wrong message.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(what.find(path), std::string::npos) << what;
    EXPECT_NE(what.find("read-only"), std::string::npos) << what;
    EXPECT_NE(what.find("chmod u+w"), std::string::npos) << what;
    // The message has to fit on one line.
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    EXPECT_EQ(ScratchFolder::Read(path), before);
    for (const auto& name : folder.Files()) {
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }
}

TEST_F(SqliteStoreTest, HandEditedRowsAreReadSafely) {
    // Creates the file with its kv table and closes it at the end of the statement, so the inserts
    // below have a table to go into.
    Open(path)->SetInt("seed", 1);
    RawSql(path,
           "INSERT INTO kv VALUES ('big', 'int', 99999999999, NULL, NULL);"
           "INSERT INTO kv VALUES ('small', 'int', -99999999999, NULL, NULL);"
           "INSERT INTO kv VALUES ('odd', 'blob', 1, NULL, NULL);"
           "INSERT INTO kv VALUES ('nulltext', 'text', NULL, NULL, NULL);");
    auto store = Open(path);
    // Numbers outside 32 bits are held at the nearest limit rather than cut: 99999999999 reads as
    // 2147483647, and its negative as -2147483648.
    EXPECT_EQ(store->GetInt("big"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->GetInt("small"), std::numeric_limits<std::int32_t>::min());
    // A row of unknown kind is skipped and is the source of the one logged message; the clamped
    // numbers are not reported.
    EXPECT_FALSE(store->HasKey("odd"));
    EXPECT_TRUE(store->HasKey("nulltext"));
    // The key exists, so its NULL text reads as an empty string and the fallback "fb" is not used.
    EXPECT_EQ(store->GetString("nulltext", "fb"), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("unknown kind"), std::string::npos);
    EXPECT_TRUE(store->MovedAsidePath().empty());
}

TEST_F(SqliteStoreTest, AFailedWriteIsCountedLoggedOnceWithItsKeyAndStillReadsBack) {
    Open(path)->SetInt("seed", 1);
    // Another program makes every write of the store fail.
    RawSql(path,
           "CREATE TRIGGER refuse_insert BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, "
           "'refused'); END;"
           "CREATE TRIGGER refuse_update BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, "
           "'refused'); END;");
    auto store = Open(path);
    ASSERT_EQ(store->FailedWrites(), 0);
    // Leaves only what the failing write logs for the count below.
    messages.clear();
    store->SetInt("DataCurrency", 250);
    EXPECT_EQ(store->FailedWrites(), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("DataCurrency"), std::string::npos) << messages[0];
    // The trigger kept the row out of the database, so 250 rather than the fallback -1 shows that
    // reads are answered from the store's values in memory.
    EXPECT_EQ(store->GetInt("DataCurrency", -1), 250) << "the session keeps the value";
}

// Files that are not a readable store: each is moved aside whole, never written over.
struct UnreadableCase {
    const char* name;
    // Must leave a file at the given path and have its own store or connection closed on return,
    // because the test opens that path next.
    std::function<void(const std::string& path)> make;
};

// Writes a real store whose size grows with keys: 400 of them hold 80,000 bytes of text. The
// letter repeats after 26 keys, so key27 is 200 times 'b'.
void MakeValidStore(const std::string& path, int keys) {
    SqliteStore store(path);
    for (int i = 0; i < keys; ++i) {
        store.SetString("key" + std::to_string(i),
                        std::string(200, static_cast<char>('a' + i % 26)));
    }
    // Moves the data from the log into the database file, the part that callers cut short or
    // alter.
    store.Flush();
}

const UnreadableCase kUnreadable[] = {
    {"garbage",
     [](const std::string& p) {
         std::string bytes;
         for (int i = 0; i < 8192; ++i) {
             // Gives the same bytes on every run: the first is 13, the second (7919 + 13) % 251 =
             // 151. The largest product, 8191 * 7919, is about 65 million and stays well within an
             // int.
             bytes += static_cast<char>((i * 7919 + 13) % 251);
         }
         ScratchFolder::Write(p, bytes);
     }},
    {"text file", [](const std::string& p) { ScratchFolder::Write(p, "DataCurrency=100\n"); }},
    {"half a header", [](const std::string& p) { ScratchFolder::Write(p, "SQLite format 3"); }},
    {"truncated",
     [](const std::string& p) {
         MakeValidStore(p, 400);
         // The header at the start survives and the rest of the pages are missing, so a check of
         // the header alone would accept this file.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"another program's database",
     [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // A sound SQLite file with someone else's table: being able to open it is not enough for
         // it to count as a store.
         sqlite3_exec(db,
                      "CREATE TABLE settings (name TEXT, value TEXT);"
                      "INSERT INTO settings VALUES ('volume', '3');",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    {"kv table of another layout",
     [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // The table has the expected name but only two columns, while rows of the store's own kv
         // table have five.
         sqlite3_exec(db,
                      "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT);"
                      "INSERT INTO kv VALUES ('DataCurrency', '100');",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    {"another application id",
     [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // The database has no tables; the foreign id alone has to be enough for it to be set
         // aside.
         sqlite3_exec(db, "PRAGMA application_id = 1234;", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    {"newer layout",
     [](const std::string& p) {
         MakeValidStore(p, 1);
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // The content is a valid store, but its version number is higher than the one this store
         // writes, so it is kept whole instead of being read by older rules.
         sqlite3_exec(db, "PRAGMA user_version = 99;", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

TEST_F(SqliteStoreTest, UnreadableFilesAreMovedAsideAndAFreshStoreStarts) {
    for (const auto& c : kUnreadable) {
        SCOPED_TRACE(c.name);
        // The clock is fixed, so each case would produce the same moved-aside name; a folder per
        // case keeps them from colliding.
        ScratchFolder scratch;
        const std::string p = scratch / "profile-default.db";
        c.make(p);
        // Read before the open, which replaces the file at this path.
        const std::string original = ScratchFolder::Read(p);
        messages.clear();

        auto store = Open(p);
        const std::string aside = p + ".corrupt-20261222T184400Z";
        EXPECT_EQ(store->MovedAsidePath(), aside);
        // Compared whole but not printed: the files are binary.
        const std::string kept = ScratchFolder::Read(aside);
        EXPECT_TRUE(kept == original) << "the old file must be kept byte for byte (" << kept.size()
                                      << " bytes kept of " << original.size() << ")";
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(p), std::string::npos) << messages[0];
        // The single message has to give both names, so that the player can find the old file.
        EXPECT_NE(messages[0].find(aside), std::string::npos) << messages[0];

        EXPECT_TRUE(store->Entries().empty());
        store->SetInt("DataCurrency", 7);
        store.reset();
        auto reopened = Open(p);
        EXPECT_EQ(reopened->GetInt("DataCurrency"), 7);
        // The second open finds a valid store: the replacement isn't itself taken for a broken
        // file.
        EXPECT_TRUE(reopened->MovedAsidePath().empty());
    }
}

TEST_F(SqliteStoreTest, TheLogFilesGoAsideWithTheirDatabase) {
    ScratchFolder::Write(path, std::string(4096, '\x5A'));
    // The log and index belong to the broken database. Left in place they would sit beside the new
    // one under the names SQLite looks for, so they must move under the matching new name.
    ScratchFolder::Write(path + "-wal", "old log");
    ScratchFolder::Write(path + "-shm", "old index");
    auto store = Open(path);
    const std::string aside = store->MovedAsidePath();
    EXPECT_EQ(ScratchFolder::Read(aside + "-wal"), "old log");
    EXPECT_EQ(ScratchFolder::Read(aside + "-shm"), "old index");
    store->SetInt("x", 1);
    store.reset();
    EXPECT_EQ(Open(path)->GetInt("x"), 1);
}

TEST_F(SqliteStoreTest, ASecondCorruptionInTheSameSecondDoesNotOverwriteTheFirst) {
    ScratchFolder::Write(path, "first broken file");
    // Moves the first broken file aside, leaves a fresh store in its place and closes it. The next
    // write then replaces that store with other unreadable text.
    Open(path).reset();
    ScratchFolder::Write(path, "second broken file");
    auto store = Open(path);
    EXPECT_EQ(ScratchFolder::Read(path + ".corrupt-20261222T184400Z"), "first broken file");
    // The name for this second is already taken, so a counter starting at 2 is added and both
    // files remain.
    EXPECT_EQ(store->MovedAsidePath(), path + ".corrupt-20261222T184400Z-2");
    EXPECT_EQ(ScratchFolder::Read(store->MovedAsidePath()), "second broken file");
}

TEST_F(SqliteStoreTest, CorruptNameUsesTheCompactUtcForm) {
    // Only the name is computed, so the folder /p need not exist.
    EXPECT_EQ(StorePaths::CorruptPathFor("/p/profile-default.db", kCorruptAt),
              "/p/profile-default.db.corrupt-20261222T184400Z");
}

}  // namespace
