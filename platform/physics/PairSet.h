#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A flat set of collider pair keys (open addressing, linear probing). Key 0 is the empty
/// slot, so keys must be non-zero. Clearing keeps the table, so a warm set never allocates,
/// and wipes only the slots in use, so one crowded step leaves later clears as cheap.
class PairSet {
public:
    PairSet();

    /// Two registration numbers as one key, the lower one in the high half: sorting keys
    /// sorts pairs by their first collider, then their second.
    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
        const std::uint32_t lo = a < b ? a : b;
        const std::uint32_t hi = a < b ? b : a;
        return (static_cast<std::uint64_t>(lo) << 32) | hi;
    }

    /// False when the key was already there.
    bool Insert(std::uint64_t key) {
        // Keep the table at most half full so probes stay short.
        if ((m_Size + 1) * 2 > m_Slots.size()) {
            Grow();
        }
        const std::size_t i = Slot(key);
        if (m_Slots[i] == key) {
            return false;
        }
        m_Slots[i] = key;
        m_Used[m_Size] = static_cast<std::uint32_t>(i);
        ++m_Size;
        return true;
    }
    bool Contains(std::uint64_t key) const { return m_Size != 0 && m_Slots[Slot(key)] == key; }
    void Clear();
    /// Room for this many keys without growing.
    void Reserve(std::size_t keys) {
        while (keys * 2 > m_Slots.size()) {
            Grow();
        }
    }
    std::size_t Size() const { return m_Size; }

private:
    std::size_t Slot(std::uint64_t key) const {
        // Fibonacci hashing: the multiply spreads both ids over the top bits.
        std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> m_Shift);
        while (m_Slots[i] != 0 && m_Slots[i] != key) {
            i = (i + 1) & m_Mask;
        }
        return i;
    }
    void Grow();

    std::vector<std::uint64_t> m_Slots;
    // The slots holding a key, in the order they were filled; room for half the table.
    std::vector<std::uint32_t> m_Used;
    std::size_t m_Mask = 0;
    unsigned m_Shift = 64;
    std::size_t m_Size = 0;
};

}  // namespace engine
