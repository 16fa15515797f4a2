// The profile store against other processes: a writer killed with SIGKILL at any
// moment, and a second instance while one is running.

#include "platform/desktop/SqliteStore.h"
#include "tests/desktop/ChildProcess.h"
#include "tests/desktop/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace engine;

namespace {

const std::string kTools = DASHFALL_TEST_TOOLS_DIR;

// The value store_kill_child gives key "k<i>".
StoredValue ExpectedValue(long long i) {
    // The type changes with i, so neighbouring keys cover three kinds of value: 3 gives the int
    // 21, 4 gives the float 4.25 and 5 gives the text "value-5". The value depends on i alone, so
    // writing a key again in a later round can't change what is expected.
    switch (i % 3) {
        case 0:
            return static_cast<std::int32_t>(i * 7);
        case 1:
            return static_cast<float>(i) + 0.25f;
        default:
            return "value-" + std::to_string(i);
    }
}

// An empty result means the key is absent, which the caller reports as a lost write rather than a
// wrong value.
std::optional<StoredValue> Find(const std::vector<StoredEntry>& entries, const std::string& key) {
    for (const auto& e : entries) {
        if (e.key == key) {
            return e.value;
        }
    }
    return std::nullopt;
}

SqliteStore::Options Collect(std::vector<std::string>& messages) {
    SqliteStore::Options o;
    // The lambda keeps a reference, so the vector must outlive the store; callers declare it
    // first.
    o.log = [&messages](const std::string& m) { messages.push_back(m); };
    return o;
}

// One point at which the writer is killed. A positive linesBeforeKill waits for that many reported
// writes, then pauses, so the kill lands somewhere in the writes that follow.
struct KillMoment {
    const char* name;
    int linesBeforeKill;  // -1: kill at once, maybe before the store is even open
    int pauseMicroseconds;
};

TEST(SqliteStoreKillTest, EveryReportedWriteSurvivesSigkill) {
    const KillMoment moments[] = {
        {"at start", -1, 0},
        {"while opening", -1, 3000},
        {"after the first write", 1, 0},
        {"early", 7, 0},
        {"mid run", 300, 0},
        {"late", 3000, 0},
        {"late after a pause", 1500, 2000},
    };
    ScratchFolder folder;
    const std::string path = folder / "profile-default.db";
    // First key index for the next writer. All rounds share one database, so later rounds also
    // open what earlier kills left behind.
    long long next = 0;
    // Highest reported multiple of ten over all rounds, or -1 while there is none.
    long long lastCounter = -1;
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        std::vector<long long> reported;
        {
            ChildProcess child({kTools + "/store_kill_child", path, std::to_string(next), "0"});
            std::string line;
            if (moment.linesBeforeKill < 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(moment.pauseMicroseconds));
            } else {
                // ReadLine returning false ends the loop too, so a writer that dies early leads to
                // a failed check below instead of an endless wait.
                while (static_cast<int>(reported.size()) < moment.linesBeforeKill &&
                       child.ReadLine(line)) {
                    reported.push_back(std::stoll(line));
                }
                std::this_thread::sleep_for(std::chrono::microseconds(moment.pauseMicroseconds));
            }
            child.Kill();
            // Lines already in the pipe were printed after their write returned: they count.
            while (child.ReadLine(line)) {
                reported.push_back(std::stoll(line));
            }
            const int status = child.Wait();
            // A writer that finished or failed by itself would prove nothing about being killed,
            // so the signal is checked first.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the writer ended by itself with status " << status;
        }
        // The two rounds with -1 may die before reporting anything, so they have no minimum.
        if (moment.linesBeforeKill > 0) {
            ASSERT_GE(static_cast<int>(reported.size()), moment.linesBeforeKill);
        }

        std::vector<std::string> messages;
        SqliteStore store(path, Collect(messages));
        // Opening must recover the file left by the kill without moving it aside and without
        // logging.
        EXPECT_TRUE(store.MovedAsidePath().empty()) << "a killed writer left an unreadable file";
        EXPECT_TRUE(messages.empty());
        const auto entries = store.Entries();
        for (const long long i : reported) {
            const auto value = Find(entries, "k" + std::to_string(i));
            ASSERT_TRUE(value.has_value()) << "reported write k" << i << " was lost";
            EXPECT_EQ(*value, ExpectedValue(i)) << "k" << i;
            // Only multiples of ten are compared with "counter". If the reports end at 37,
            // lastCounter is 30, and a stored 30 or 40 both pass.
            if (i % 10 == 0) {
                lastCounter = std::max(lastCounter, i);
            }
        }
        // The overwritten key holds the last reported write or one that finished after it.
        if (lastCounter >= 0) {
            EXPECT_GE(store.GetInt("counter", -1), lastCounter);
        }
        if (!reported.empty()) {
            // Reports ending at 306 make the next writer start at 307. That key may already be
            // stored if the kill came before its line was printed; it is then written again with
            // the same value. With no reports the start stays where it was.
            next = reported.back() + 1;
        }
    }
}

TEST(SqliteStoreLockTest, AStoreHeldByAnotherProcessIsRefusedAndLeftUntouched) {
    ScratchFolder folder;
    const std::string path = folder / "profile-default.db";
    {
        // The inner scope closes this store, so its lock is gone before the holder process asks
        // for it.
        SqliteStore store(path);
        store.SetInt("DataCurrency", 300);
        store.Flush();
    }
    ChildProcess holder({kTools + "/store_lock_holder", path});
    std::string line;
    // Waiting for this line makes the order certain: the holder has the lock before the second
    // open is tried.
    ASSERT_TRUE(holder.ReadLine(line));
    ASSERT_EQ(line, "locked");

    // Taken while the holder has the store open, so files that its own opening created are already
    // in the list, and a difference later can only come from the refused open.
    const auto filesBefore = folder.Files();
    const std::string bytesBefore = ScratchFolder::Read(path);
    std::vector<std::string> messages;
    try {
        SqliteStore second(path, Collect(messages));
        FAIL() << "a second instance opened a locked store";
    } catch (const StoreLockedError& e) {
        const std::string what = e.what();
        // The message has to name the path and say that it is in use, since it is what tells the
        // player why the game won't start.
        EXPECT_NE(what.find(path), std::string::npos) << what;
        EXPECT_NE(what.find("in use"), std::string::npos) << what;
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(folder.Files(), filesBefore);
    EXPECT_EQ(ScratchFolder::Read(path), bytesBefore);

    // Closing its stdin lets the holder finish. Wait comes before the reopen, so the lock is
    // released by then, and the value from before must still be there.
    holder.CloseStdin();
    const int status = holder.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    SqliteStore after(path);
    EXPECT_EQ(after.GetInt("DataCurrency"), 300);
}

TEST(SqliteStoreLockTest, TheHolderToolExitsWithTwoWhenTheStoreIsLocked) {
    ScratchFolder folder;
    const std::string path = folder / "profile-default.db";
    // The roles are swapped here: this process keeps the lock until the test ends, and the tool
    // reports the refusal through its exit code.
    SqliteStore mine(path);
    ChildProcess second({kTools + "/store_lock_holder", path});
    const int status = second.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}

}  // namespace
