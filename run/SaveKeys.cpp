/*
 * Implements the typed save keys on top of one key-value store. Reads pass the store a fallback
 * for an absent key, and writes go to the store first and are then flushed if the key asks for it.
 * Flags remember their last read until the store changes, and dates are parsed from text, with a
 * bad text reading as the fallback. The functions at the end put together keys whose names depend
 * on a slot, a wave or an object.
 */
#include "run/SaveKeys.h"

#include "platform/services/Services.h"
#include "toolkit/PlayerPrefsExtensions.h"

#include <cstdio>
#include <set>
#include <utility>

namespace dashfall {

namespace {

// Asked for at each use instead of being kept, so keys follow whichever store the services give at
// that moment.
engine::KeyValueStore& Store() {
    return engine::Services::Store();
}

// Must be called after the value is set, or the flush would miss it.
void AfterWrite(KeyFlush flush) {
    if (flush == KeyFlush::AtOnce) {
        Store().Flush();
    }
}

// A bad date is reported once per key and text, not at every read of it.
void LogBadDateOnce(const std::string& key, const std::string& text, const std::string& why) {
    // Kept until the program ends. The same key with a different bad text is a new pair and is
    // reported again.
    static std::set<std::pair<std::string, std::string>> reported;
    if (reported.emplace(key, text).second) {
        std::fprintf(stderr, "key '%s': %s; reading it as its fallback\n", key.c_str(),
                     why.c_str());
    }
}

std::string Compose(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a);
    s.append(b);
    return s;
}

}  // namespace

std::int32_t IntKey::Get() const {
    return Store().GetInt(m_Name, m_Fallback);
}
void IntKey::Set(std::int32_t value) const {
    Store().SetInt(m_Name, value);
    AfterWrite(m_Flush);
}
bool IntKey::Exists() const {
    return Store().HasKey(m_Name);
}

float FloatKey::Get() const {
    return Store().GetFloat(m_Name, m_Fallback);
}
void FloatKey::Set(float value) const {
    Store().SetFloat(m_Name, value);
    AfterWrite(m_Flush);
}
bool FloatKey::Exists() const {
    return Store().HasKey(m_Name);
}

float SuppliedFloatKey::Get(float fallback) const {
    return Store().GetFloat(m_Name, fallback);
}
void SuppliedFloatKey::Set(float value) const {
    Store().SetFloat(m_Name, value);
    AfterWrite(m_Flush);
}
bool SuppliedFloatKey::Exists() const {
    return Store().HasKey(m_Name);
}

// The remembered value holds only for the same store at the same revision, so this relies on the
// revision changing with every write, including writes made through another key object of the same
// name. m_ReadFrom starts null and matches no store, which forces the first read.
std::int32_t FlagKey::Raw() const {
    const engine::KeyValueStore& store = Store();
    const std::uint64_t revision = store.Revision();
    if (&store != m_ReadFrom || revision != m_ReadAt) {
        m_Read = store.GetInt(m_Name, m_Fallback);
        m_ReadFrom = &store;
        m_ReadAt = revision;
    }
    return m_Read;
}
void FlagKey::Set(bool on) const {
    Store().SetInt(m_Name, on ? 1 : 0);
    AfterWrite(m_Flush);
}
bool FlagKey::Exists() const {
    return Store().HasKey(m_Name);
}

bool BoolKey::Get() const {
    return Talbrook::PlayerPrefsExtensions::GetBool(m_Name, m_Fallback);
}
void BoolKey::Set(bool value) const {
    Talbrook::PlayerPrefsExtensions::SetBool(m_Name, value);
    AfterWrite(m_Flush);
}
bool BoolKey::Exists() const {
    return Store().HasKey(m_Name);
}

SavedDate DateKey::Get() const {
    // Tested first so that an absent date gives the fallback without being logged as a fault.
    if (!Store().HasKey(m_Name)) {
        return m_Fallback;
    }
    // An integer or float under a date key reads as the empty text and so as a fault.
    const std::string text = Store().GetString(m_Name);
    const ParsedDate parsed = SavedDate::Parse(text);
    if (!parsed.Ok()) {
        LogBadDateOnce(m_Name, text, parsed.message);
        return m_Fallback;
    }
    return parsed.date;
}

void DateKey::Set(SavedDate date) const {
    // WithKind changes the mark and not the ticks: a UTC date saved under an Unspecified key still
    // compares equal when read back.
    Store().SetString(m_Name, date.WithKind(m_WriteKind).ToText());
    AfterWrite(m_Flush);
}

bool DateKey::Exists() const {
    return Store().HasKey(m_Name);
}

IntKey SaveKeys::SlotLevel(std::string_view slotKeyName) {
    return IntKey(Compose(slotKeyName, LEVEL_SUFFIX), 0);
}

FlagKey SaveKeys::SlotLock(std::string_view slotKeyName) {
    // Each call makes a new key whose remembered value starts empty, so frequent readers should
    // hold on to the returned one.
    return FlagKey(Compose(slotKeyName, LOCK_SUFFIX), false);
}

FlagKey SaveKeys::SlotLockPanel(std::string_view slotKeyName) {
    return FlagKey(Compose(slotKeyName, LOCK_PANEL_SUFFIX), true);
}

FlagKey SaveKeys::MilestoneLock(std::int32_t wave) {
    return FlagKey(Compose(MILESTONE_LOCK_PREFIX, std::to_string(wave)), true);
}

IntKey SaveKeys::Splash(std::string_view videoObjectName) {
    // The object's name is the whole key, so renaming the object starts a fresh key.
    return IntKey(std::string(videoObjectName), 0, KeyFlush::AtOnce);
}

}  // namespace dashfall
