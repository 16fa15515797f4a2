#pragma once

#include <cstdint>

namespace engine {

/// The private random source of a visual effect. Effects never draw from the game's
/// seeded Random, so what they look like can never change how a run plays.
class VisualRandom {
public:
    explicit VisualRandom(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        // splitmix64 spreads close seeds apart; the state must not be zero.
        std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        m_State = (z ^ (z >> 31)) | 1u;
    }

    std::uint32_t NextU32() {
        // xorshift64*
        m_State ^= m_State >> 12;
        m_State ^= m_State << 25;
        m_State ^= m_State >> 27;
        return static_cast<std::uint32_t>((m_State * 0x2545F4914F6CDD1Dull) >> 32);
    }

    /// Float in [0, 1).
    float Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }
    /// Float in [min, max).
    float Range(float min, float max) { return min + (max - min) * Value(); }

private:
    std::uint64_t m_State = 1;
};

}  // namespace engine
