// The behaviour every store shares, run on each backend: the in-memory one, SQLite
// in memory, and an SQLite file that is closed and reopened between writing and
// reading (so that the table checks what the file kept, not the cache).

#include "platform/desktop/SqliteStore.h"
#include "platform/store/MemoryStore.h"
#include "tests/desktop/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>

using namespace engine;

namespace {

enum class Backend { Memory, SqliteInMemory, SqliteFileReopened };

// Runs each test once per backend. Tests write through m_Store and, where persistence matters,
// read through Reopened(), which closes and reopens the file backend and hands back the same
// object for the other two.
class KeyValueStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { m_Store = Open(); }

    // The two in-memory backends start empty on every call. The file backend uses the same path
    // each time, so a second call within a test finds what the first store wrote.
    std::unique_ptr<KeyValueStore> Open() {
        switch (GetParam()) {
            case Backend::Memory:
                return std::make_unique<MemoryStore>();
            case Backend::SqliteInMemory:
                return std::make_unique<SqliteStore>(":memory:");
            case Backend::SqliteFileReopened:
                return std::make_unique<SqliteStore>(m_Folder / "profile.db");
        }
        // Reached only for a value outside the enum; m_Store would then be null.
        return nullptr;
    }

    /// What a later launch reads: the same object for the in-memory stores.
    KeyValueStore& Reopened() {
        if (GetParam() == Backend::SqliteFileReopened) {
            // The old store must be gone before the new one opens the file. Assigning the result
            // of Open() directly would build the second store while the first still had the
            // database open. References taken from the old store end here.
            m_Store.reset();
            m_Store = Open();
        }
        return *m_Store;
    }

    // Declared before m_Store so that it is destroyed after it: the database is closed before its
    // folder object goes away.
    ScratchFolder m_Folder;
    std::unique_ptr<KeyValueStore> m_Store;
};

enum class Kind { Int, Float, String };

// One value to store; the name doubles as the key, so names must be unique within the table. The
// written kind must match the alternative held by the value, since the checks read it with
// std::get, which throws on a mismatch.
struct KindCase {
    const char* name;
    Kind written;
    StoredValue value;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Covers the ends of each type's range and the values a text or SQL round trip could lose. The
// explicit length 3 keeps "a\0b" whole, where a plain literal would stop after "a".
const KindCase kKindCases[] = {
    {"int", Kind::Int, std::int32_t{42}},
    {"int zero", Kind::Int, std::int32_t{0}},
    {"int min", Kind::Int, std::numeric_limits<std::int32_t>::min()},
    {"int max", Kind::Int, std::numeric_limits<std::int32_t>::max()},
    {"float", Kind::Float, 2.5f},
    {"float tenth", Kind::Float, 0.1f},
    {"float negative zero", Kind::Float, -0.0f},
    {"float max", Kind::Float, std::numeric_limits<float>::max()},
    {"float denormal", Kind::Float, std::numeric_limits<float>::denorm_min()},
    {"float infinity", Kind::Float, -kInf},
    {"float nan", Kind::Float, kNaN},
    {"text", Kind::String, std::string("638712864000000000")},
    {"text empty", Kind::String, std::string()},
    {"text utf8", Kind::String, std::string("Daten \xE2\x9C\x93 \xF0\x9F\x9A\x80")},
    {"text not utf8", Kind::String, std::string("\xFF\xFE bytes")},
    {"text with nul", Kind::String, std::string("a\0b", 3)},
    {"text long", Kind::String, std::string(100'000, 'x')},
};

// Picks the setter from the alternative the variant holds, so the stored kind follows from the
// type of the table's value and not from KindCase::written.
void Write(KeyValueStore& store, const std::string& key, const StoredValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        store.SetInt(key, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        store.SetFloat(key, *f);
    } else {
        store.SetString(key, std::get<std::string>(value));
    }
}

// Floats compare by bits, so that -0 and NaN are told apart from 0 and garbage.
bool SameFloat(float a, float b) {
    // NaN is unequal even to itself, so two NaNs are accepted first. Zero and negative zero
    // compare equal, so the sign is checked as well: for 0 and -0, a == b holds but the signs
    // differ, and the result is false.
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

TEST_P(KeyValueStoreTest, EachKindReadsBackAndOtherKindsGiveTheFallback) {
    // Everything is written before anything is read, so the file backend is reopened once with all
    // the kinds side by side.
    for (const auto& c : kKindCases) {
        Write(*m_Store, c.name, c.value);
    }
    KeyValueStore& store = Reopened();
    for (const auto& c : kKindCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(store.HasKey(c.name));
        switch (c.written) {
            case Kind::Int:
                // The fallbacks -9, 1.5 and "fb" occur nowhere in the table, so getting one back
                // proves that the value was not found as that kind. For the key "int", GetInt
                // gives 42 while GetFloat gives 1.5 and GetString gives "fb".
                EXPECT_EQ(store.GetInt(c.name, -9), std::get<std::int32_t>(c.value));
                EXPECT_EQ(store.GetFloat(c.name, 1.5f), 1.5f);
                EXPECT_EQ(store.GetString(c.name, "fb"), "fb");
                break;
            case Kind::Float:
                EXPECT_TRUE(SameFloat(store.GetFloat(c.name, 1.5f), std::get<float>(c.value)))
                    << store.GetFloat(c.name, 1.5f);
                EXPECT_EQ(store.GetInt(c.name, -9), -9);
                EXPECT_EQ(store.GetString(c.name, "fb"), "fb");
                break;
            case Kind::String:
                EXPECT_EQ(store.GetString(c.name, "fb"), std::get<std::string>(c.value));
                EXPECT_EQ(store.GetInt(c.name, -9), -9);
                EXPECT_EQ(store.GetFloat(c.name, 1.5f), 1.5f);
                break;
        }
    }
}

TEST_P(KeyValueStoreTest, AbsentKeyGivesTheFallbackOrZero) {
    KeyValueStore& store = *m_Store;
    EXPECT_FALSE(store.HasKey("DataCurrency"));
    EXPECT_EQ(store.GetInt("DataCurrency"), 0);
    EXPECT_EQ(store.GetFloat("GAME_PLAY_TIME_COUNT"), 0.0f);
    EXPECT_EQ(store.GetString("DOUBLE_REWARD_EXPIRATION_DATE"), "");
    EXPECT_EQ(store.GetInt("Tutorial", 1), 1);
    EXPECT_EQ(store.GetFloat("SparkChanceToSpawn", 0.3f), 0.3f);
    EXPECT_EQ(store.GetString("x", "fallback"), "fallback");
    // Asking with a fallback must not store the fallback: the lookups above leave no entry behind.
    EXPECT_TRUE(store.Entries().empty());
}

TEST_P(KeyValueStoreTest, RewritingAKeyReplacesItsKind) {
    m_Store->SetInt("Sound", 1);
    m_Store->SetString("Sound", "on");
    m_Store->SetFloat("Music", 0.5f);
    m_Store->SetInt("Music", 0);
    KeyValueStore& store = Reopened();
    // A key has one slot whatever its kind. The text replaced the integer 1, so asking for an
    // integer gives the fallback 7, and four writes leave two entries.
    EXPECT_EQ(store.GetInt("Sound", 7), 7);
    EXPECT_EQ(store.GetString("Sound"), "on");
    EXPECT_EQ(store.GetFloat("Music", 9.0f), 9.0f);
    EXPECT_EQ(store.GetInt("Music", 1), 0);
    EXPECT_EQ(store.Entries().size(), 2u);
}

TEST_P(KeyValueStoreTest, DeleteKeyRemovesOnlyThatKeyAndIgnoresAbsentOnes) {
    m_Store->SetInt("Damagelevel", 3);
    m_Store->SetInt("Damagelock", 1);
    m_Store->DeleteKey("Damagelevel");
    m_Store->DeleteKey("never-written");
    KeyValueStore& store = Reopened();
    EXPECT_FALSE(store.HasKey("Damagelevel"));
    EXPECT_EQ(store.GetInt("Damagelevel", -1), -1);
    EXPECT_TRUE(store.HasKey("Damagelock"));

    store.SetInt("Damagelevel", 4);
    // Deleting a key does not bar it from being written again. On the file backend this call
    // destroys the object that the reference above points to, so that reference must not be used
    // afterwards.
    EXPECT_EQ(Reopened().GetInt("Damagelevel"), 4);
}

TEST_P(KeyValueStoreTest, EntriesAreSortedByKeyBytes) {
    const std::vector<std::string> written = {"b", "MilestoneLock10", "a",  "MilestoneLock2", "",
                                              "B", "\xC3\xA9",        "a b"};
    for (std::size_t i = 0; i < written.size(); ++i) {
        // The value is the position in the written list, which lets the loop below tie each entry
        // back to its key after sorting.
        m_Store->SetInt(written[i], static_cast<std::int32_t>(i));
    }
    const auto entries = Reopened().Entries();
    std::vector<std::string> keys;
    for (const auto& e : entries) {
        keys.push_back(e.key);
        // Each entry carries its own value.
        const auto at = std::find(written.begin(), written.end(), e.key) - written.begin();
        EXPECT_EQ(std::get<std::int32_t>(e.value), at) << e.key;
    }
    // Order is by unsigned byte, not by number or language: "MilestoneLock10" comes before
    // "MilestoneLock2" because '1' is less than '2', capitals come before small letters, and a
    // prefix comes before the longer key. The byte 0xC3 goes last; compared as a signed char it
    // would be negative and come before the letters.
    const std::vector<std::string> expected = {"",    "B", "MilestoneLock10", "MilestoneLock2", "a",
                                               "a b", "b", "\xC3\xA9"};
    EXPECT_EQ(keys, expected);
}

TEST_P(KeyValueStoreTest, KeysAreTakenLetterForLetter) {
    m_Store->SetInt("Sparklevel", 1);
    m_Store->SetInt("SparkLevel", 2);
    // Differs from the first key only by a trailing space, which must be neither trimmed nor
    // ignored.
    m_Store->SetInt("Sparklevel ", 3);
    // Quotes and a semicolon have to reach the database as part of the key, not as SQL text.
    m_Store->SetInt("it's \"quoted\"; DROP TABLE kv", 4);
    KeyValueStore& store = Reopened();
    EXPECT_EQ(store.GetInt("Sparklevel"), 1);
    EXPECT_EQ(store.GetInt("SparkLevel"), 2);
    EXPECT_EQ(store.GetInt("Sparklevel "), 3);
    EXPECT_EQ(store.GetInt("it's \"quoted\"; DROP TABLE kv"), 4);
}

TEST_P(KeyValueStoreTest, FlushKeepsValuesReadable) {
    m_Store->SetInt("Sound", 0);
    m_Store->Flush();
    // Written after a flush, so the store must go on accepting changes and keep the later ones
    // too.
    m_Store->SetInt("Music", 0);
    m_Store->Flush();
    KeyValueStore& store = Reopened();
    EXPECT_EQ(store.GetInt("Sound", 1), 0);
    EXPECT_EQ(store.GetInt("Music", 1), 0);
}

// Readers keep values for as long as the revision stays: every change must give one
// that no store had before (a store made later at the same address included), and reads
// must leave it.
TEST_P(KeyValueStoreTest, EveryChangeGivesARevisionNoStoreHadBefore) {
    // Collects each revision met so far. Inserting a repeated one gives false in .second, so every
    // check compares with the whole history and not just with the previous value.
    std::set<std::uint64_t> seen{m_Store->Revision()};
    const MemoryStore other;
    EXPECT_TRUE(seen.insert(other.Revision()).second) << "a second store";
    struct Step {
        const char* name;
        bool changes;
        std::function<void(KeyValueStore&)> run;
    };
    // The steps run in order on the same store. Writing the same integer twice still counts as a
    // change, so a store may not skip the new revision when the value is equal.
    const Step steps[] = {
        {"int", true, [](KeyValueStore& s) { s.SetInt("Sound", 0); }},
        {"same int again", true, [](KeyValueStore& s) { s.SetInt("Sound", 0); }},
        {"float", true, [](KeyValueStore& s) { s.SetFloat("Sound", 0.5f); }},
        {"text", true, [](KeyValueStore& s) { s.SetString("Music", "on"); }},
        {"delete", true, [](KeyValueStore& s) { s.DeleteKey("Sound"); }},
        {"reads", false,
         [](KeyValueStore& s) {
             (void)s.GetInt("Music", 1);
             (void)s.GetFloat("Music");
             (void)s.GetString("Music");
             (void)s.HasKey("Music");
             (void)s.Entries();
         }},
        {"flush", false, [](KeyValueStore& s) { s.Flush(); }},
    };
    for (const Step& step : steps) {
        const std::uint64_t before = m_Store->Revision();
        step.run(*m_Store);
        if (step.changes) {
            EXPECT_TRUE(seen.insert(m_Store->Revision()).second) << step.name;
        } else {
            EXPECT_EQ(m_Store->Revision(), before) << step.name;
        }
    }
    // Freed before the next store is made, so the new one may get the same address. A counter that
    // started afresh in each store would repeat a revision here, and a reader comparing address
    // and revision would keep stale values.
    m_Store.reset();
    m_Store = Open();
    EXPECT_TRUE(seen.insert(m_Store->Revision()).second) << "opened again";
}

INSTANTIATE_TEST_SUITE_P(Backends, KeyValueStoreTest,
                         ::testing::Values(Backend::Memory, Backend::SqliteInMemory,
                                           Backend::SqliteFileReopened),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             // GoogleTest builds the test name from this text, so each result must
                             // be unique and made of letters, digits or underscores.
                             switch (info.param) {
                                 case Backend::Memory:
                                     return "MemoryStore";
                                 case Backend::SqliteInMemory:
                                     return "SqliteInMemory";
                                 case Backend::SqliteFileReopened:
                                     return "SqliteFileReopened";
                             }
                             return "Unknown";
                         });

}  // namespace
