#pragma once

#include "run/SavedDate.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace dashfall {

/// How a key's value is kept in the store.
enum class KeyKind : std::uint8_t { Integer, Float, Flag, Bool, Date };

/// Whether writes to a key are persisted at once.
enum class KeyFlush : std::uint8_t { Lazy, AtOnce };

/// How a reader of a flag decides it is on.
enum class FlagTest : std::uint8_t { EqualsOne, NonZero };

/// An integer key with the value an absent key stands for.
class IntKey {
public:
    IntKey(std::string name, std::int32_t fallback, KeyFlush flush = KeyFlush::Lazy)
        : m_Name(std::move(name)), m_Fallback(fallback), m_Flush(flush) {}

    const std::string& Name() const { return m_Name; }
    std::int32_t Fallback() const { return m_Fallback; }
    std::int32_t Get() const;
    void Set(std::int32_t value) const;
    bool Exists() const;

private:
    std::string m_Name;
    std::int32_t m_Fallback;
    KeyFlush m_Flush;
};

/// A float key with a fixed fallback.
class FloatKey {
public:
    FloatKey(std::string name, float fallback, KeyFlush flush = KeyFlush::Lazy)
        : m_Name(std::move(name)), m_Fallback(fallback), m_Flush(flush) {}

    const std::string& Name() const { return m_Name; }
    float Fallback() const { return m_Fallback; }
    float Get() const;
    void Set(float value) const;
    bool Exists() const;

private:
    std::string m_Name;
    float m_Fallback;
    KeyFlush m_Flush;
};

/// A float key whose fallback each reader supplies (the value it was configured with).
class SuppliedFloatKey {
public:
    explicit SuppliedFloatKey(std::string name, KeyFlush flush = KeyFlush::Lazy)
        : m_Name(std::move(name)), m_Flush(flush) {}

    const std::string& Name() const { return m_Name; }
    float Get(float fallback) const;
    void Set(float value) const;
    bool Exists() const;

private:
    std::string m_Name;
    KeyFlush m_Flush;
};

/// A flag: an integer written as 1 or 0. Readers test it for 1, or for != 0 where the
/// key says so; a reader that tests differently from the key's own test asks explicitly.
class FlagKey {
public:
    FlagKey(std::string name, bool fallback, FlagTest test = FlagTest::EqualsOne,
            KeyFlush flush = KeyFlush::Lazy)
        : m_Name(std::move(name)), m_Fallback(fallback ? 1 : 0), m_Test(test), m_Flush(flush) {}

    const std::string& Name() const { return m_Name; }
    std::int32_t Fallback() const { return m_Fallback; }
    FlagTest Test() const { return m_Test; }
    /// On by the key's own test.
    bool IsOn() const { return m_Test == FlagTest::EqualsOne ? EqualsOne() : NonZero(); }
    bool EqualsOne() const { return Raw() == 1; }
    bool NonZero() const { return Raw() != 0; }
    /// The stored integer (the fallback as 1 or 0 when absent).
    std::int32_t Raw() const;
    void Set(bool on) const;
    bool Exists() const;

private:
    std::string m_Name;
    std::int32_t m_Fallback;
    FlagTest m_Test;
    KeyFlush m_Flush;
    // The last value read, and the store and revision it was read at: sound settings are
    // asked for every shot.
    mutable const engine::KeyValueStore* m_ReadFrom = nullptr;
    mutable std::uint64_t m_ReadAt = 0;
    mutable std::int32_t m_Read = 0;
};

/// A toolkit bool: written as 1 or 0, true exactly when it reads 1.
class BoolKey {
public:
    BoolKey(std::string name, bool fallback, KeyFlush flush = KeyFlush::Lazy)
        : m_Name(std::move(name)), m_Fallback(fallback), m_Flush(flush) {}

    const std::string& Name() const { return m_Name; }
    bool Fallback() const { return m_Fallback; }
    bool Get() const;
    void Set(bool value) const;
    bool Exists() const;

private:
    std::string m_Name;
    bool m_Fallback;
    KeyFlush m_Flush;
};

/// A saved date: the decimal text of the date kind. A text that does not read as a date
/// reads as the fallback, and the fault is logged once per key and text.
class DateKey {
public:
    DateKey(std::string name, SavedDate fallback, DateKind writeKind,
            KeyFlush flush = KeyFlush::AtOnce)
        : m_Name(std::move(name)), m_Fallback(fallback), m_WriteKind(writeKind), m_Flush(flush) {}

    const std::string& Name() const { return m_Name; }
    SavedDate Fallback() const { return m_Fallback; }
    /// The kind the writer marks the date with.
    DateKind WriteKind() const { return m_WriteKind; }
    SavedDate Get() const;
    /// Writes the instant marked with WriteKind().
    void Set(SavedDate date) const;
    bool Exists() const;

private:
    std::string m_Name;
    SavedDate m_Fallback;
    DateKind m_WriteKind;
    KeyFlush m_Flush;
};

/// Every key the game keeps in the store, with its kind and the value an absent key
/// stands for. Readers and writers go through these instead of spelling keys.
/// The constants are namespace-scope objects: do not use them from static initialisers.
class SaveKeys {
public:
    // Currency and play counters.
    static inline const IntKey DataCurrency{"DataCurrency", 0};
    static inline const IntKey GAMES_COUNT{"GAMES_COUNT", 0};
    /// Seconds of game time.
    static inline const FloatKey GAME_PLAY_TIME_COUNT{"GAME_PLAY_TIME_COUNT", 0.0f};
    static inline const IntKey SESSION_COUNT{"SESSION_COUNT", 0};

    // Upgrades.
    static inline const IntKey PlayerLife{"PlayerLife", 0};
    static inline const FlagKey DamageIsOn{"DamageIsOn", false};
    static inline const FloatKey PlayerExtraDamage{"PlayerExtraDamage", 0.0f};
    static inline const IntKey CurrentUpgradeLevelExtraDamage{"CurrentUpgradeLevelExtraDamage", 0};
    static inline const FlagKey HyperStrikeIsOn{"HyperStrikeIsOn", false};
    /// Seconds without a dash until the charge is ready.
    static inline const FloatKey HyperStrikeTimeToActivate{"HyperStrikeTimeToActivate", 0.0f};
    static inline const FloatKey HyperStrikeMaxDamageCapacity{"HyperStrikeMaxDamageCapacity", 0.0f};
    static inline const IntKey CurrentUpgradeLevelHyperStrike{"CurrentUpgradeLevelHyperStrike", 0};
    /// The player tests it for != 0 (NonZero); the upgrade details for 1.
    static inline const FlagKey SparkIsOn{"SparkIsOn", false};
    /// 0 to 1; absent -> the player's configured chance.
    static inline const SuppliedFloatKey SparkChanceToSpawn{"SparkChanceToSpawn"};
    /// Seconds; absent -> the spark's configured value.
    static inline const SuppliedFloatKey SparkLifeTime{"SparkLifeTime"};
    /// Absent -> the bolt's configured value.
    static inline const SuppliedFloatKey SparkDamage{"SparkDamage"};
    /// Seconds between bolts; absent -> the bolt's configured value.
    static inline const SuppliedFloatKey SparkFireRate{"SparkFireRate"};
    static inline const IntKey CurrentUpgradeLevelSpark{"CurrentUpgradeLevelSpark", 0};
    /// The player tests it for != 0 (NonZero); the upgrade details for 1.
    static inline const FlagKey CyberExplosionIsOn{"CyberExplosionIsOn", false};
    /// 0 to 1; absent -> the spark chance the player has just read.
    static inline const SuppliedFloatKey CyberExplosionChanceToSpawn{"CyberExplosionChanceToSpawn"};
    static inline const FloatKey CyberExplosionDamage{"CyberExplosionDamage", 0.0f};
    static inline const IntKey CurrentUpgradeLevelCyberExplosion{
        "CurrentUpgradeLevelCyberExplosion", 0};

    // Upgrade slots of the upgrade screen: key name + suffix.
    static constexpr std::string_view SLOT_EXTRA_LIFE = "ExtraLife";
    static constexpr std::string_view SLOT_DAMAGE = "Damage";
    static constexpr std::string_view SLOT_HYPER_STRIKE = "HyperStrike";
    static constexpr std::string_view SLOT_SPARK = "Spark";
    static constexpr std::string_view SLOT_CYBER_EXPLOSION = "CyberExplosion";
    static constexpr std::string_view LEVEL_SUFFIX = "level";
    static constexpr std::string_view LOCK_SUFFIX = "lock";
    static constexpr std::string_view LOCK_PANEL_SUFFIX = "lockPanel";
    /// Levels of the slot's upgrade bought ("Sparklevel").
    static IntKey SlotLevel(std::string_view slotKeyName);
    /// The slot's upgrade is at its last level ("Damagelock").
    static FlagKey SlotLock(std::string_view slotKeyName);
    /// The slot is still covered by its unlock panel ("CyberExplosionlockPanel"); absent -> 1.
    static FlagKey SlotLockPanel(std::string_view slotKeyName);

    // Shield.
    static inline const FlagKey HaveShield{"HaveShield", false};

    // Progress, checkpoints and tutorial.
    /// Percent 0 to 100.
    static inline const FloatKey MaxProgressAchieved{"MaxProgressAchieved", 0.0f};
    static constexpr std::string_view MILESTONE_LOCK_PREFIX = "MilestoneLock";
    /// The checkpoint at that 1-based wave is still locked ("MilestoneLock12"); absent -> 1.
    static FlagKey MilestoneLock(std::int32_t wave);
    static inline const FlagKey MilestoneLockFirstCheckPoint{"MilestoneLockFirstCheckPoint", true,
                                                             FlagTest::NonZero};
    static inline const IntKey ButtonInfoPrice{"ButtonInfoPrice", 0};
    /// 1-based wave the next run starts at; 0 when no checkpoint is being started.
    static inline const IntKey ButtonInfoStartWave{"ButtonInfoStartWave", 0};
    /// Written by the progress reset only; nothing reads it.
    static inline const IntKey BonusLevel{"BonusLevel", 0};
    static inline const FlagKey Tutorial{"Tutorial", true};

    // Sound settings; every write is flushed at once.
    static inline const FlagKey Sound{"Sound", true, FlagTest::NonZero, KeyFlush::AtOnce};
    static inline const FlagKey Music{"Music", true, FlagTest::NonZero, KeyFlush::AtOnce};

    // Double reward; every write is flushed at once.
    static inline const DateKey DOUBLE_REWARD_EXPIRATION_DATE{
        "DOUBLE_REWARD_EXPIRATION_DATE", SavedDate::EpochStart(), DateKind::Unspecified};
    static inline const DateKey DOUBLE_REWARD_BONUS_EXPIRATION_DATE{
        "DOUBLE_REWARD_BONUS_EXPIRATION_DATE", SavedDate::EpochStart(), DateKind::Utc};
    static inline const BoolKey DOUBLE_REWARD_BONUS_SHOWN{"DOUBLE_REWARD_BONUS_SHOWN", false,
                                                          KeyFlush::AtOnce};

    // The toolkit's sound channel controller; not flushed.
    static inline const BoolKey GLOBAL_MUSIC_MUTE{"GLOBAL_MUSIC_MUTE", false};
    static inline const BoolKey GLOBAL_SOUND_MUTE{"GLOBAL_SOUND_MUTE", false};
    /// Absent -> the controller's configured volume (1 unless configured).
    static inline const SuppliedFloatKey GLOBAL_MUSIC_VOLUME{"GLOBAL_MUSIC_VOLUME"};
    static inline const SuppliedFloatKey GLOBAL_SOUND_VOLUME{"GLOBAL_SOUND_VOLUME"};

    /// The splash key, named after the splash video's object: integer 1, flushed at once;
    /// later only its existence is tested.
    static IntKey Splash(std::string_view videoObjectName);
};

}  // namespace dashfall
