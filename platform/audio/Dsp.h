#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

/// Small building blocks of the synth: oscillators on a phase in cycles [0, 1),
/// envelopes, seeded noise and filters. Everything at 44100 Hz.
namespace engine::dsp {

constexpr float kRate = 44100.0f;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;
constexpr float kInvRate = 1.0f / kRate;

/// Fractional part of a phase; cheaper than floor on plain x86-64.
inline float Wrap(float phase) {
    phase -= static_cast<float>(static_cast<int>(phase));
    return phase < 0.0f ? phase + 1.0f : phase;
}

/// 2 to the power x, to about 1e-4: plenty for envelopes and glides, and several times
/// cheaper than the library's.
inline float FastExp2(float x) {
    x = x > -126.0f ? (x < 126.0f ? x : 126.0f) : -126.0f;  // not-a-number goes to -126
    int whole = static_cast<int>(x);
    if (x < static_cast<float>(whole)) {
        --whole;
    }
    const float f = x - static_cast<float>(whole);
    const float p =
        1.0f + f * (0.6931472f +
                    f * (0.2402265f + f * (0.05550411f + f * (0.009618129f + f * 0.001333355f))));
    const std::uint32_t bits = static_cast<std::uint32_t>(whole + 127) << 23;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return p * scale;
}

/// e to the power x, as FastExp2.
inline float FastExp(float x) {
    return FastExp2(x * 1.44269504f);
}

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline float Midi(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

/// Sine of a phase in cycles, from a table: minutes of sound are made at start-up.
inline float Sine(float phase) {
    static constexpr int kSize = 4096;
    static const std::array<float, kSize + 1> table = [] {
        std::array<float, kSize + 1> t{};
        for (int i = 0; i <= kSize; ++i) {
            t[i] = static_cast<float>(std::sin(6.283185307179586 * i / kSize));
        }
        return t;
    }();
    const float x = Wrap(phase) * kSize;
    const int whole = static_cast<int>(x);
    const float f = x - static_cast<float>(whole);
    const int i = whole & (kSize - 1);  // a phase that rounds up to 1.0 reads entry 0
    return table[i] + (table[i + 1] - table[i]) * f;
}

/// Band-limiting correction at a saw or square edge (dt = frequency / rate).
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

inline float Saw(float phase, float dt) {
    return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
}
/// A pulse of the given duty cycle, with its offset removed so it swings around zero.
inline float Pulse(float phase, float dt, float width) {
    const float shifted = Wrap(phase + 1.0f - width);
    return (phase < width ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(shifted, dt) -
           (2.0f * width - 1.0f);
}
inline float Square(float phase, float dt) {
    return Pulse(phase, dt, 0.5f);
}
inline float Triangle(float phase) {
    return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
}

/// A phase accumulator in cycles.
struct Phase {
    float value = 0.0f;
    /// Returns the phase before the step, then moves on by freq / rate.
    float Next(float freq, float invRate = kInvRate) {
        const float current = value;
        value = Wrap(value + freq * invRate);
        return current;
    }
};

/// Seeded white noise in [-1, 1): xorshift, so every start-up makes the same clips.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_State(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t NextU32() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    float Next() { return static_cast<float>(NextU32() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
    /// Uniform in [lo, hi].
    float Range(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(NextU32() >> 8) / 16777215.0f;
    }

private:
    std::uint32_t m_State;
};

/// One-pole low-pass (and high-pass as its complement).
struct OnePole {
    float z = 0.0f;
    float a = 1.0f;
    void SetCutoff(float hz, float rate = kRate) {
        const float w = kTwoPi * hz / rate;
        a = w / (1.0f + w);
    }
    float Low(float x) {
        z += a * (x - z);
        return z;
    }
    float High(float x) { return x - Low(x); }
};

/// State-variable filter (topology-preserving form): stable under fast cutoff sweeps.
struct Svf {
    float ic1 = 0.0f;
    float ic2 = 0.0f;
    float g = 0.0f;
    float k = 1.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float low = 0.0f;
    float band = 0.0f;
    float high = 0.0f;

    /// q of about 0.7 is flat; higher rings at the cutoff.
    void Set(float hz, float q, float rate = kRate) {
        const float limited = std::min(std::max(hz, 10.0f), rate * 0.45f);
        g = std::tan(kPi * limited / rate);
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void Process(float x) {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
};

/// An exponential fall from 1 made by one multiplication per sample.
class Falling {
public:
    Falling(float tau, float rate = kRate) : m_Factor(std::exp(-1.0f / (tau * rate))) {}
    /// The value now, then one sample on.
    float Next() {
        const float now = m_Value;
        m_Value *= m_Factor;
        return now;
    }

private:
    float m_Value = 1.0f;
    float m_Factor;
};

/// Linear attack then exponential decay; `decay` is the time to fall to about 37 %.
inline float AttackDecay(float t, float attack, float decay) {
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t < attack) {
        return t / attack;
    }
    return FastExp(-(t - attack) / decay);
}

/// Attack, hold at 1 until `length`, then a linear release.
inline float AttackRelease(float t, float attack, float length, float release) {
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t < attack) {
        return t / attack;
    }
    if (t < length) {
        return 1.0f;
    }
    return t < length + release ? 1.0f - (t - length) / release : 0.0f;
}

/// Exponential glide from `from` to `to` over `time` seconds (held after).
inline float Glide(float t, float from, float to, float time) {
    const float u = t <= 0.0f ? 0.0f : (t >= time ? 1.0f : t / time);
    return from * FastExp2(u * std::log2(to / from));
}

/// Gentle saturation for grit: a rational curve close to tanh, within [-1, 1].
inline float Drive(float x, float amount) {
    const float y = x * amount;
    if (y >= 3.0f) {
        return 1.0f;
    }
    if (y <= -3.0f) {
        return -1.0f;
    }
    const float y2 = y * y;
    return y * (27.0f + y2) / (27.0f + 9.0f * y2);
}

}  // namespace engine::dsp
