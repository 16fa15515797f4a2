/*
 * Sets up, empties and doubles the hash table that the header's inline lookups probe; slot count,
 * mask and shift must change together.
 */
#include "platform/physics/PairSet.h"

#include <algorithm>

namespace engine {
namespace {

constexpr unsigned kInitialBits = 10;

}  // namespace

PairSet::PairSet()
    : m_Slots(std::size_t{1} << kInitialBits, 0),
      m_Used(std::size_t{1} << (kInitialBits - 1), 0),
      m_Mask((std::size_t{1} << kInitialBits) - 1),
      m_Shift(64 - kInitialBits) {}

void PairSet::Clear() {
    // A table grown by a crowded step may be far larger than the keys now in it.
    if (m_Size * 4 < m_Slots.size()) {
        // With 1024 slots, up to 255 keys are wiped one by one; from 256 the whole table is
        // filled.
        for (std::size_t k = 0; k < m_Size; ++k) {
            m_Slots[m_Used[k]] = 0;
        }
    } else if (m_Size != 0) {
        std::fill(m_Slots.begin(), m_Slots.end(), 0);
    }
    m_Size = 0;
}

void PairSet::Grow() {
    std::vector<std::uint64_t> old(m_Slots.size() * 2, 0);
    old.swap(m_Slots);
    m_Used.assign(m_Slots.size() / 2, 0);
    m_Mask = m_Slots.size() - 1;
    // The doubled table takes one more hash bit (1024 slots shift by 54, 2048 by 53), set before
    // Slot places keys again.
    --m_Shift;
    m_Size = 0;
    for (const std::uint64_t k : old) {
        if (k != 0) {
            const std::size_t i = Slot(k);
            m_Slots[i] = k;
            m_Used[m_Size] = static_cast<std::uint32_t>(i);
            ++m_Size;
        }
    }
}

}  // namespace engine
