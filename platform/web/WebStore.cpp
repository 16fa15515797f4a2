/*
 * Keeps typed values in a map that answers all reads; browser storage is read once, in the
 * constructor, and afterwards only written. The setters share Write, which puts the encoded text
 * in storage, then updates the map and takes a fresh revision. Encode and Decode must stay a
 * matching pair, because saved text outlives the program that wrote it.
 */
#include "platform/web/WebStore.h"

#include "platform/web/WebBridge.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

WebStore::WebStore(bool persistent) : m_Persistent(persistent) {
    if (!m_Persistent) {
        return;
    }
    for (const auto& [key, text] : WebBridge::StorageEntries()) {
        StoredValue value;
        if (Decode(text, value)) {
            m_Values[key] = std::move(value);
        } else {
            // Left in storage untouched: a newer build may know what it is.
            WebBridge::Warn("store: saved key '" + key + "' holds an unreadable value; ignored");
        }
    }
}

std::string WebStore::Encode(const StoredValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return "i" + std::to_string(*i);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        char buf[32];
        // Nine significant digits bring a finite float back exactly: 0.1f is stored as
        // "f0.100000001", which strtof reads as the same float.
        std::snprintf(buf, sizeof buf, "f%.9g", static_cast<double>(*f));
        return buf;
    }
    return "s" + std::get<std::string>(value);
}

bool WebStore::Decode(const std::string& text, StoredValue& out) {
    if (text.empty()) {
        return false;
    }
    const std::string body = text.substr(1);
    if (text[0] == 's') {
        out = body;
        return true;
    }
    // An empty string is validly stored as "s" alone, but a number needs digits: for an empty body
    // strtoll would stop at the terminator at once and pass for 0.
    if (body.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    if (text[0] == 'i') {
        const long long v = std::strtoll(body.c_str(), &end, 10);
        // "i7x" fails because parsing stops at the x. "i2147483648" fits a long long but not 32
        // bits, and errno catches what overflows even the long long.
        if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) {
            return false;
        }
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (text[0] == 'f') {
        const float v = std::strtof(body.c_str(), &end);
        // errno is not consulted here: strtof may set it for very small floats, which Encode can
        // write.
        if (*end != '\0') {
            return false;
        }
        out = v;
        return true;
    }
    return false;
}

std::int32_t WebStore::GetInt(const std::string& key, std::int32_t fallback) const {
    const auto it = m_Values.find(key);
    // A value of another kind counts as absent and is not converted: a key set with SetInt gives
    // GetFloat its fallback, though HasKey is true.
    const auto* v = it == m_Values.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float WebStore::GetFloat(const std::string& key, float fallback) const {
    const auto it = m_Values.find(key);
    const auto* v = it == m_Values.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string WebStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = m_Values.find(key);
    const auto* v = it == m_Values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void WebStore::Write(const std::string& key, StoredValue value) {
    if (m_Persistent) {
        // Must come before the map takes the value: the move below may leave it empty.
        WebBridge::StorageSet(key, Encode(value));
    }
    m_Values[key] = std::move(value);
    m_Revision = FreshRevision();
}

void WebStore::SetInt(const std::string& key, std::int32_t value) {
    Write(key, value);
}

void WebStore::SetFloat(const std::string& key, float value) {
    Write(key, value);
}

void WebStore::SetString(const std::string& key, const std::string& value) {
    Write(key, value);
}

bool WebStore::HasKey(const std::string& key) const {
    return m_Values.count(key) != 0;
}

void WebStore::DeleteKey(const std::string& key) {
    // Deleting an absent key leaves both the revision and storage as they were.
    if (m_Values.erase(key) == 0) {
        return;
    }
    m_Revision = FreshRevision();
    if (m_Persistent) {
        WebBridge::StorageRemove(key);
    }
}

void WebStore::Flush() {
    // Every write is already in storage; the browser keeps it from here.
}

std::vector<StoredEntry> WebStore::Entries() const {
    std::vector<StoredEntry> out;
    out.reserve(m_Values.size());
    for (const auto& [k, v] : m_Values) {
        out.push_back({k, v});
    }
    return out;
}

}  // namespace engine
