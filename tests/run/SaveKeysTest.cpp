/*
 * Checks the saved-game keys against an in-memory store that stands in for the platform's. Tests
 * write raw values under a literal key text and read them back through SaveKeys, or write through
 * SaveKeys and inspect the store, so both the key texts and the stored forms are pinned down. The
 * fixture installs its own store before each test, which means a test begins with no saved keys
 * and none of them depends on another. Besides values, the tests cover which writes flush the
 * store and how date keys treat text that is no date.
 */
#include "run/SaveKeys.h"

#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "run/DoubleRewardTimer.h"
#include "toolkit/PlayerPrefsExtensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dashfall {
namespace {

// A memory store that counts flushes, so a test can tell a write that was only made from one that
// was also pushed out.
class CountingStore : public engine::MemoryStore {
public:
    // Counts and does nothing else; the base class's Flush is not called.
    void Flush() override { ++flushes; }
    int flushes = 0;
};

// Puts the counting store behind the process-wide services for one test. GoogleTest builds a new
// fixture object per test, so both the stored keys and the flush count start from nothing.
class SaveKeysTest : public ::testing::Test {
protected:
    // Services are global, so whatever an earlier test installed is dropped first. The test's
    // store goes in before the defaults, and it has to remain the store in use afterwards: the
    // tests compare what SaveKeys does with what this very object holds.
    void SetUp() override {
        engine::Services::Reset();
        engine::Services::InstallStore(&store);
        engine::Services::InstallDefaults();
    }
    // Runs before the fixture's members are destroyed, so the services let go of the store while
    // its address is still valid.
    void TearDown() override { engine::Services::Reset(); }

    // Installed by address, so it must outlive its use by the services; TearDown ends that use.
    CountingStore store;
};

// One expectation about an empty store. The check is a function rather than a bool so that the
// read happens inside the loop, and the text names the row if it fails.
struct FreshRead {
    const char* what;
    std::function<bool()> holds;
};

// With no key stored, a read gives the key's own default, and that default is not the same for all
// flags: the tutorial, checkpoint locks, slot panels, sound and music read as on, while upgrades,
// the shield and the mutes read as off. Changing a default changes what a new player sees.
TEST_F(SaveKeysTest, AFreshInstallationReadsAsANewPlayer) {
    const std::vector<FreshRead> table = {
        {"Data 0", [] { return SaveKeys::DataCurrency.Get() == 0; }},
        {"no games", [] { return SaveKeys::GAMES_COUNT.Get() == 0; }},
        {"no play time", [] { return SaveKeys::GAME_PLAY_TIME_COUNT.Get() == 0.0f; }},
        {"no sessions", [] { return SaveKeys::SESSION_COUNT.Get() == 0; }},
        {"tutorial pending", [] { return SaveKeys::Tutorial.IsOn(); }},
        {"first checkpoint still locked",
         [] { return SaveKeys::MilestoneLockFirstCheckPoint.IsOn(); }},
        {"checkpoint 5 locked", [] { return SaveKeys::MilestoneLock(5).IsOn(); }},
        {"checkpoint 40 locked", [] { return SaveKeys::MilestoneLock(40).IsOn(); }},
        {"sound on", [] { return SaveKeys::Sound.IsOn(); }},
        {"music on", [] { return SaveKeys::Music.IsOn(); }},
        {"extra-life panel shown", [] { return SaveKeys::SlotLockPanel("ExtraLife").IsOn(); }},
        {"damage panel shown", [] { return SaveKeys::SlotLockPanel("Damage").IsOn(); }},
        {"hyper-strike panel shown", [] { return SaveKeys::SlotLockPanel("HyperStrike").IsOn(); }},
        {"spark panel shown", [] { return SaveKeys::SlotLockPanel("Spark").IsOn(); }},
        {"cyber panel shown", [] { return SaveKeys::SlotLockPanel("CyberExplosion").IsOn(); }},
        {"no slot level", [] { return SaveKeys::SlotLevel("Spark").Get() == 0; }},
        {"no slot at its last level", [] { return !SaveKeys::SlotLock("Damage").IsOn(); }},
        {"no extra life", [] { return SaveKeys::PlayerLife.Get() == 0; }},
        {"no damage upgrade", [] { return !SaveKeys::DamageIsOn.IsOn(); }},
        {"no hyper strike", [] { return !SaveKeys::HyperStrikeIsOn.IsOn(); }},
        {"no spark", [] { return !SaveKeys::SparkIsOn.NonZero(); }},
        {"no cyber explosion", [] { return !SaveKeys::CyberExplosionIsOn.NonZero(); }},
        {"no tiers",
         [] {
             // The four tiers share one row, so a failure here does not say which of them was not
             // 0.
             return SaveKeys::CurrentUpgradeLevelExtraDamage.Get() == 0 &&
                    SaveKeys::CurrentUpgradeLevelHyperStrike.Get() == 0 &&
                    SaveKeys::CurrentUpgradeLevelSpark.Get() == 0 &&
                    SaveKeys::CurrentUpgradeLevelCyberExplosion.Get() == 0;
         }},
        {"no shield", [] { return !SaveKeys::HaveShield.IsOn(); }},
        {"no progress", [] { return SaveKeys::MaxProgressAchieved.Get() == 0.0f; }},
        {"no checkpoint being started", [] { return SaveKeys::ButtonInfoStartWave.Get() == 0; }},
        {"no checkpoint price", [] { return SaveKeys::ButtonInfoPrice.Get() == 0; }},
        {"double reward inactive", [] { return !DoubleRewardTimer::IsActive(); }},
        {"double reward at the epoch",
         [] { return SaveKeys::DOUBLE_REWARD_EXPIRATION_DATE.Get() == SavedDate::EpochStart(); }},
        {"bonus not shown", [] { return !SaveKeys::DOUBLE_REWARD_BONUS_SHOWN.Get(); }},
        {"channels not muted",
         [] { return !SaveKeys::GLOBAL_MUSIC_MUTE.Get() && !SaveKeys::GLOBAL_SOUND_MUTE.Get(); }},
        {"channel volume from the controller",
         [] { return SaveKeys::GLOBAL_MUSIC_VOLUME.Get(0.7f) == 0.7f; }},
        {"spark chance from the player",
         [] { return SaveKeys::SparkChanceToSpawn.Get(0.3f) == 0.3f; }},
    };
    // All the reads are done before the size check that follows, so a getter that stored its
    // default on the way would be caught there.
    for (const FreshRead& row : table) {
        EXPECT_TRUE(row.holds()) << row.what;
    }
    // Reading writes nothing.
    EXPECT_EQ(store.Size(), 0u);
}

// The text is what finds a value in a player's existing save. A renamed key would read as absent
// and fall back to its default, so these literals must not simply be updated to follow a renamed
// constant.
TEST_F(SaveKeysTest, KeysHaveTheirExactTexts) {
    // Slot keys are the slot name followed directly by a lower-case suffix: "Spark" and "level"
    // give "Sparklevel", "CyberExplosion" and "lockPanel" give "CyberExplosionlockPanel".
    // Milestone keys append the plain number without padding, so 5 gives "MilestoneLock5" and 12
    // gives "MilestoneLock12".
    const std::vector<std::pair<std::string, std::string>> table = {
        {SaveKeys::DataCurrency.Name(), "DataCurrency"},
        {SaveKeys::GAMES_COUNT.Name(), "GAMES_COUNT"},
        {SaveKeys::GAME_PLAY_TIME_COUNT.Name(), "GAME_PLAY_TIME_COUNT"},
        {SaveKeys::SESSION_COUNT.Name(), "SESSION_COUNT"},
        {SaveKeys::CurrentUpgradeLevelCyberExplosion.Name(), "CurrentUpgradeLevelCyberExplosion"},
        {SaveKeys::CyberExplosionChanceToSpawn.Name(), "CyberExplosionChanceToSpawn"},
        {SaveKeys::SlotLevel(SaveKeys::SLOT_SPARK).Name(), "Sparklevel"},
        {SaveKeys::SlotLock(SaveKeys::SLOT_DAMAGE).Name(), "Damagelock"},
        {SaveKeys::SlotLockPanel(SaveKeys::SLOT_CYBER_EXPLOSION).Name(), "CyberExplosionlockPanel"},
        {SaveKeys::SlotLevel(SaveKeys::SLOT_EXTRA_LIFE).Name(), "ExtraLifelevel"},
        {SaveKeys::SlotLock(SaveKeys::SLOT_HYPER_STRIKE).Name(), "HyperStrikelock"},
        {SaveKeys::MilestoneLock(12).Name(), "MilestoneLock12"},
        {SaveKeys::MilestoneLock(5).Name(), "MilestoneLock5"},
        {SaveKeys::MilestoneLockFirstCheckPoint.Name(), "MilestoneLockFirstCheckPoint"},
        {SaveKeys::DOUBLE_REWARD_EXPIRATION_DATE.Name(), "DOUBLE_REWARD_EXPIRATION_DATE"},
        {SaveKeys::DOUBLE_REWARD_BONUS_EXPIRATION_DATE.Name(),
         "DOUBLE_REWARD_BONUS_EXPIRATION_DATE"},
        {SaveKeys::Splash("IntroVideo").Name(), "IntroVideo"},
    };
    for (const auto& [got, want] : table) {
        EXPECT_EQ(got, want);
    }
}

// Flags are stored as integers and follow one of two rules. Some are on only for exactly 1, others
// for anything but 0, and IsOn applies the rule that belongs to its key.
TEST_F(SaveKeysTest, FlagsTestForOneOrForNonZeroAsTheirReadersDo) {
    struct Row {
        std::int32_t stored;
        bool equalsOne;
        bool nonZero;
    };
    // 0 and 1 give the same answer under both rules; 2 and -1 are the values that tell them apart.
    // A stored 2 leaves Tutorial off but Music on.
    const std::vector<Row> table = {
        {0, false, false}, {1, true, true}, {2, false, true}, {-1, false, true}};
    for (const Row& r : table) {
        // Written straight to the store, because a bool setter could not produce 2 or -1.
        store.SetInt("SparkIsOn", r.stored);
        EXPECT_EQ(SaveKeys::SparkIsOn.EqualsOne(), r.equalsOne) << r.stored;
        EXPECT_EQ(SaveKeys::SparkIsOn.NonZero(), r.nonZero) << r.stored;
        // For this key IsOn agrees with EqualsOne, so a stored 2 is non-zero and yet not on.
        EXPECT_EQ(SaveKeys::SparkIsOn.IsOn(), r.equalsOne) << "upgrade details test for 1";
        EXPECT_EQ(Talbrook::PlayerPrefsExtensions::GetBool("SparkIsOn"), r.equalsOne)
            << "the toolkit's bool reads only 1 as true";
        store.SetInt("Music", r.stored);
        EXPECT_EQ(SaveKeys::Music.IsOn(), r.nonZero) << "music is on unless 0";
        store.SetInt("MilestoneLockFirstCheckPoint", r.stored);
        EXPECT_EQ(SaveKeys::MilestoneLockFirstCheckPoint.IsOn(), r.nonZero);
        store.SetInt("Tutorial", r.stored);
        EXPECT_EQ(SaveKeys::Tutorial.IsOn(), r.equalsOne);
    }
}

// Each setter must store the number type its readers ask for. The fallback -9 differs from the
// expected values, so a key that is missing or held as another kind shows up as -9 instead of
// passing by accident.
TEST_F(SaveKeysTest, WritesUseTheKindOfTheKey) {
    SaveKeys::HaveShield.Set(true);
    SaveKeys::PlayerExtraDamage.Set(2.5f);
    SaveKeys::DataCurrency.Set(-40);
    SaveKeys::DOUBLE_REWARD_BONUS_SHOWN.Set(true);
    EXPECT_EQ(store.GetInt("HaveShield", -9), 1);
    // 2.5 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(store.GetFloat("PlayerExtraDamage", -9.0f), 2.5f);
    EXPECT_EQ(store.GetInt("DataCurrency", -9), -40);
    EXPECT_TRUE(Talbrook::PlayerPrefsExtensions::GetBool("DOUBLE_REWARD_BONUS_SHOWN"));
    // Switching off stores a real 0 and does not remove the key: a removed key would read as -9 on
    // the next line.
    SaveKeys::HaveShield.Set(false);
    EXPECT_EQ(store.GetInt("HaveShield", -9), 0);
}

// Splits the keys into those whose setter leaves flushing to someone else and those that flush by
// themselves. Code that writes the first sort must not count on the value having been flushed.
TEST_F(SaveKeysTest, OnlySoundMusicDoubleRewardAndSplashWritesFlush) {
    SaveKeys::DataCurrency.Set(5);
    SaveKeys::Tutorial.Set(false);
    SaveKeys::SparkDamage.Set(3.0f);
    SaveKeys::GLOBAL_MUSIC_MUTE.Set(true);
    SaveKeys::GLOBAL_SOUND_VOLUME.Set(0.5f);
    SaveKeys::MilestoneLock(10).Set(false);
    EXPECT_EQ(store.flushes, 0);

    // Held as functions so that they run one at a time in the loop, with the counter checked after
    // each.
    const std::vector<std::function<void()>> flushed = {
        [] { SaveKeys::Sound.Set(false); },
        [] { SaveKeys::Music.Set(true); },
        [] { SaveKeys::DOUBLE_REWARD_EXPIRATION_DATE.Set(SavedDate::EpochStart()); },
        [] { SaveKeys::DOUBLE_REWARD_BONUS_EXPIRATION_DATE.Set(SavedDate::EpochStart()); },
        [] { SaveKeys::DOUBLE_REWARD_BONUS_SHOWN.Set(true); },
        [] { SaveKeys::Splash("IntroVideo").Set(1); },
    };
    // The counter is never reset, so after write i the total must be i + 1: 1 after the first, 6
    // after the last. A setter that flushed twice or not at all fails at its own index.
    for (std::size_t i = 0; i < flushed.size(); ++i) {
        flushed[i]();
        EXPECT_EQ(store.flushes, static_cast<int>(i + 1)) << "write " << i;
    }
}

// The key decides the stored kind, not the date handed to it. Each key is given the kind it does
// not store: the expiry gets a UTC date and stores Unspecified, the bonus gets an Unspecified date
// and stores UTC. The ticks pass through unchanged, with no shift between time zones.
TEST_F(SaveKeysTest, DatesAreWrittenWithTheKindTheirWriterGives) {
    const SavedDate when = SavedDate::FromCivil(2030, 6, 1, 12, 0, 0, DateKind::Utc);
    SaveKeys::DOUBLE_REWARD_EXPIRATION_DATE.Set(when);
    SaveKeys::DOUBLE_REWARD_BONUS_EXPIRATION_DATE.Set(when.WithKind(DateKind::Unspecified));

    const ParsedDate expiry = SavedDate::Parse(store.GetString("DOUBLE_REWARD_EXPIRATION_DATE"));
    const ParsedDate bonus =
        SavedDate::Parse(store.GetString("DOUBLE_REWARD_BONUS_EXPIRATION_DATE"));
    ASSERT_TRUE(expiry.Ok());
    ASSERT_TRUE(bonus.Ok());
    EXPECT_EQ(expiry.date.Kind(), DateKind::Unspecified);
    EXPECT_EQ(bonus.date.Kind(), DateKind::Utc);
    EXPECT_EQ(expiry.date.Ticks(), when.Ticks());
    EXPECT_EQ(bonus.date.Ticks(), when.Ticks());
    // Unspecified leaves the two kind bits at 0, so the stored text is the bare tick count.
    EXPECT_EQ(store.GetString("DOUBLE_REWARD_EXPIRATION_DATE"), std::to_string(when.Ticks()));
}

// A text that cannot be parsed must read like an absent key, giving the epoch, so a damaged save
// shows an expired reward and not an arbitrary date.
TEST_F(SaveKeysTest, ABadStoredDateReadsAsItsFallback) {
    // The cases fail at different points: no text, no digits, digits with a tail, a 20-digit
    // number too large for 64 bits, and a number whose kind bits are invalid.
    const std::vector<std::string> bad = {"", "soon", "12x", "99999999999999999999",
                                          "-1"};  // -1 has kind bits 3
    for (const std::string& text : bad) {
        store.SetString("DOUBLE_REWARD_EXPIRATION_DATE", text);
        EXPECT_EQ(SaveKeys::DOUBLE_REWARD_EXPIRATION_DATE.Get(), SavedDate::EpochStart()) << text;
        // Read again: still the fallback (the fault is only logged the first time).
        EXPECT_EQ(SaveKeys::DOUBLE_REWARD_EXPIRATION_DATE.Get(), SavedDate::EpochStart()) << text;
    }
}

// A date key may be read very often, so a fault is logged for its first read and then kept quiet.
// The text in the log is what tells one fault from another.
TEST_F(SaveKeysTest, ABadStoredDateIsReportedOnce) {
    // The log remembers texts for the whole process: a text of its own for every run of
    // this test (--gtest_repeat).
    static int runs = 0;
    const std::string text = "next tuesday " + std::to_string(++runs);
    store.SetString("DOUBLE_REWARD_BONUS_EXPIRATION_DATE", text);
    ::testing::internal::CaptureStderr();
    // Five reads of the same bad text, of which one may reach the log.
    for (int i = 0; i < 5; ++i) {
        SaveKeys::DOUBLE_REWARD_BONUS_EXPIRATION_DATE.Get();
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    const std::string line = "DOUBLE_REWARD_BONUS_EXPIRATION_DATE";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // Searches again from just past the first hit, so a second mention of the key anywhere in the
    // log fails. The assertion before it has to come first: adding 1 to npos would wrap to 0 and
    // search from the start.
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "once: " << log;
    EXPECT_NE(log.find("'" + text + "'"), std::string::npos) << log;
}

TEST_F(SaveKeysTest, ANumberUnderADateKeyIsNoDate) {
    // The store gives a number read as text its fallback, the empty text: no date.
    store.SetInt("DOUBLE_REWARD_EXPIRATION_DATE", 7);
    // The key does exist here, but holds an integer. The result is the same epoch an absent key
    // gives, not a date of 7 ticks.
    EXPECT_EQ(SaveKeys::DOUBLE_REWARD_EXPIRATION_DATE.Get(), SavedDate::EpochStart());
}

}  // namespace
}  // namespace dashfall
