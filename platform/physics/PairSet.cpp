#include "platform/physics/PairSet.h"

#include <algorithm>

namespace engine {
namespace {

constexpr unsigned kInitialBits = 10;

}  // namespace

PairSet::PairSet()
    : m_Slots(std::size_t{1} << kInitialBits, 0),
      m_Mask((std::size_t{1} << kInitialBits) - 1),
      m_Shift(64 - kInitialBits) {}

void PairSet::Clear() {
    if (m_Size != 0) {
        std::fill(m_Slots.begin(), m_Slots.end(), 0);
        m_Size = 0;
    }
}

void PairSet::Grow() {
    std::vector<std::uint64_t> old(m_Slots.size() * 2, 0);
    old.swap(m_Slots);
    m_Mask = m_Slots.size() - 1;
    --m_Shift;
    m_Size = 0;
    for (const std::uint64_t k : old) {
        if (k != 0) {
            m_Slots[Slot(k)] = k;
            ++m_Size;
        }
    }
}

}  // namespace engine
