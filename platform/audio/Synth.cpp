/*
 * Synthesises sound clips from arithmetic, with no recorded audio. A mono recipe layers
 * oscillators, filtered noise and envelopes into a Sketch and hands its buffer back, while a
 * stereo recipe returns a MusicPiece score. The kRecipes table ties a clip name to its recipe and
 * its length in frames, so Synth::Deferred can describe a clip before a sample of it exists. When
 * samples are wanted, Synth::Samples runs the recipe and then Finish for levelling and the end
 * fade; for music, Synth::Source wraps the score in LevelledMusic, which does the same work block
 * by block. Noise is seeded from the clip's name, so a clip comes out the same each time.
 */
#include "platform/audio/Synth.h"

#include "platform/audio/ClipLevels.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/Dsp.h"
#include "platform/audio/MusicComposer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

using namespace dsp;
using Samples = std::vector<float>;

// Rounds to the nearest frame instead of cutting down, so a product that lands a hair under a
// whole number still gives the intended count: 0.34 s is 14994 frames, the figure Dash has in the
// table.
int FramesOf(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
// An exponential fall with time constant tau: 1 at t = 0, about 0.37 at t = tau, about 0.05 at
// three times tau. It is only meant for t from 0 up, since a negative t would give more than 1.
float Decay(float t, float tau) {
    return FastExp(-t / tau);
}

// A mono buffer that sounds are layered into, each from its own start time.
class Sketch {
public:
    // The buffer starts silent and its length is settled here. Add and AddHalf cut to it and never
    // grow it, so this number of seconds is what the clip's frame count in kRecipes must match.
    explicit Sketch(double seconds) : m_Data(FramesOf(seconds)) {}

    /// Adds f(t) over [start, start + duration), t counted from start.
    template <class F>
    void Add(double start, double duration, F&& f) {
        // The start must not be negative, because it becomes an index unchecked.
        const int first = FramesOf(start);
        // A layer that runs past the buffer is cut, and one that starts beyond the end gets a
        // negative count and adds nothing. In BossDeath the last blast starts at 1.0 s and would
        // ring 1.45 s, but the 2.3 s buffer keeps 1.3 s of it; the closing fade in Finish then
        // hides the cut.
        const int count = std::min(FramesOf(duration), static_cast<int>(m_Data.size()) - first);
        for (int i = 0; i < count; ++i) {
            // Frames are visited once each and in order. The functions passed in rely on that,
            // since they carry phases, filters and noise from one call to the next.
            m_Data[first + i] += f(static_cast<float>(i) / kRate);
        }
    }
    /// As Add, with f called at half the rate and the gaps interpolated: for dark sounds
    /// (rumbles, booms) that have nothing up where the full rate would matter.
    template <class F>
    void AddHalf(double start, double duration, F&& f) {
        const int first = FramesOf(start);
        const int count = std::min(FramesOf(duration), static_cast<int>(m_Data.size()) - first);
        // The first value is taken before the loop, so f runs once even when the layer turns out
        // empty. Any phase, filter or envelope inside f must be told it runs at half the rate, as
        // AddExplosion does with kHalf.
        float previous = f(0.0f);
        for (int i = 0; i + 1 < count; i += 2) {
            // Each pass looks one half-rate step ahead, writes the value it already had and then
            // the midpoint. For five frames f is called at frames 0, 2 and 4: the loop writes
            // frames 0 to 3, with 1 and 3 interpolated.
            const float next = f(static_cast<float>(i + 2) / kRate);
            m_Data[first + i] += previous;
            m_Data[first + i + 1] += 0.5f * (previous + next);
            previous = next;
        }
        // An odd count leaves one frame over, which takes the value already computed for it (frame
        // 4 of five). A negative count gives a remainder of 0 or -1 here, so nothing is written.
        if (count % 2 == 1) {
            m_Data[first + count - 1] += previous;
        }
    }
    // Covers the whole buffer by way of Add, so it mixes with the layers already there and does
    // not replace them. Turning the size into seconds and back rounds to the same frame count.
    template <class F>
    void Fill(F&& f) {
        Add(0.0, static_cast<double>(m_Data.size()) / kRate, std::forward<F>(f));
    }
    // Moves the buffer out, so it is the last call on a sketch; adding afterwards would need a new
    // one.
    Samples Take() { return std::move(m_Data); }

private:
    Samples m_Data;
};

// ---- Shared pieces ----

// Noise through a closing low-pass over a falling sine thump; size 0.3 (pop) to 2 (boss).
void AddExplosion(Sketch& sketch, double start, float size, float gain, Noise& noise) {
    // AddHalf calls the function below every second frame, so the filter, the envelopes and the
    // thump's phase step are all given this rate. With kRate they would run at half speed, an
    // octave low.
    constexpr float kHalf = kRate / 2.0f;
    // Size sets how long the blast lasts: 0.3 gives 0.515 s and 2 gives 1.45 s. The envelopes
    // below lengthen with it, except the thump's pitch drop, which keeps the same 0.05 s.
    const float length = 0.35f + 0.55f * size;
    Svf filter;
    Phase thump;
    Falling cutoff(0.06f + 0.08f * size, kHalf);
    Falling body(0.08f + 0.12f * size, kHalf);
    Falling pitch(0.05f, kHalf);
    Falling boom(0.06f + 0.1f * size, kHalf);
    // The thump grows with size only up to 1. Beyond that a bigger blast is longer and deeper in
    // its decay, without the thump drowning the noise.
    const float boomGain = std::min(size, 1.0f);
    int n = 0;
    sketch.AddHalf(start, length, [&, gain](float t) {
        // Advanced on every call although it is read once in sixteen, so that the envelope keeps
        // real time.
        const float c = cutoff.Next();
        // Filter coefficients are costly to work out, so they are renewed every 16 calls, under a
        // millisecond apart. Counting from 0 makes the very first call set the filter before it
        // processes anything. The cutoff runs from 4320 Hz at c = 1 down towards 120 Hz.
        if (n++ % 16 == 0) {
            filter.Set(120.0f + 4200.0f * c, 0.8f, kHalf);
        }
        filter.Process(noise.Next());
        const float attack = t < 0.002f ? t / 0.002f : 1.0f;
        const float rumble = filter.low * 1.8f * attack * body.Next();
        const float thud =
            Sine(thump.Next(35.0f + 110.0f * pitch.Next(), 1.0f / kHalf)) * boom.Next() * boomGain;
        // Brings the blast to zero over its last 20 ms, since the decays never quite reach it and
        // stopping short would click.
        const float tail = std::max(0.0f, std::min(1.0f, (length - t) / 0.02f));
        // Gain is applied after the drive, so a quieter blast keeps the same amount of distortion.
        return Drive(rumble + thud, 1.6f) * gain * tail;
    });
}

// A new wave needs a case in WithWave as well: the switch has no default, and without a match the
// note adds nothing.
enum class Wave { Sine, Triangle, Square, Pulse, Saw };

// Calls body with the oscillator of the wave, so the choice is made once per note.
template <class Body>
void WithWave(Wave wave, Body&& body) {
    // All the oscillators share the signature (phase, phase step), so the caller's generic body is
    // compiled once for each and the sample loop holds no switch. Sine and Triangle simply ignore
    // the step.
    switch (wave) {
        case Wave::Sine:
            body([](float phase, float) { return Sine(phase); });
            break;
        case Wave::Triangle:
            body([](float phase, float) { return Triangle(phase); });
            break;
        case Wave::Square:
            body([](float phase, float dt) { return Square(phase, dt); });
            break;
        case Wave::Pulse:
            body([](float phase, float dt) { return Pulse(phase, dt, 0.25f); });
            break;
        case Wave::Saw:
            body([](float phase, float dt) { return Saw(phase, dt); });
            break;
    }
}

// A short tone with a glide and a decay.
void AddBlip(Sketch& sketch, double start, float duration, Wave wave, float fromHz, float toHz,
             float glide, float decay, float gain) {
    // Both pitches and the glide time must be above zero, as they go through a division and a
    // logarithm. A steady tone passes the same pitch twice with a glide of 1.0: the ratio is then
    // 1, whereas a glide of zero would divide zero by zero. From 900 to 300 Hz in 0.1 s the ratio
    // is about 0.99975 for each of 4410 samples.
    WithWave(wave, [&](auto oscillator) {
        Phase phase;
        Falling fall(decay);
        // The glide as a fixed ratio per sample up to its end.
        const float ratio = FastExp2(std::log2(toHz / fromHz) / (glide * kRate));
        float f = fromHz;
        sketch.Add(start, duration, [&](float t) {
            // A 2 ms rise and a 4 ms fall keep the tone from clicking at either end, whatever the
            // decay has reached by then.
            const float edge = std::min(1.0f, std::min(t / 0.002f, (duration - t) / 0.004f));
            const float out = oscillator(phase.Next(f), f * kInvRate) * fall.Next() * edge * gain;
            // Moved on after use, so the first sample sounds at fromHz. Once the glide is over the
            // pitch is set to toHz outright, which drops the rounding error gathered by the
            // repeated multiplication.
            f = t < glide ? f * ratio : toHz;
            return out;
        });
    });
}

// A held note for little tunes: attack, hold, release.
void AddNote(Sketch& sketch, double start, float duration, Wave wave, float midi, float gain,
             float release = 0.05f) {
    // The note takes up duration plus release in the sketch, so leave room for both or the tail is
    // cut. The note number may be fractional, which ShieldFanfare uses to detune a second voice.
    WithWave(wave, [&](auto oscillator) {
        Phase phase;
        const float f = Midi(midi);
        const float dt = f * kInvRate;
        sketch.Add(start, duration + release, [&](float t) {
            return oscillator(phase.Next(f), dt) * AttackRelease(t, 0.004f, duration, release) *
                   gain;
        });
    });
}

// Metallic ring: a few inharmonic sine partials.
void AddRing(Sketch& sketch, double start, double duration, std::initializer_list<float> partials,
             float decay, float gain) {
    // Each partial is three quarters as loud as the one before and dies that much sooner, so the
    // high ones listed later fade first, as in struck metal. With a decay of 0.22 s the first
    // three use 0.22, 0.165 and about 0.124 s.
    float scale = 1.0f;
    for (float hz : partials) {
        Phase phase;
        Falling fall(decay * scale);
        const float g = gain * scale;
        // Phase and envelope are captured by reference, which holds because Add calls the function
        // before it returns. Each partial has its own pair, so none disturbs another's tuning.
        sketch.Add(start, duration, [&phase, &fall, hz, g](float t) {
            return Sine(phase.Next(hz)) * fall.Next() * std::min(t / 0.001f, 1.0f) * g;
        });
        scale *= 0.75f;
    }
}

// Band-passed noise whose centre sweeps: whooshes and swishes.
void AddSwish(Sketch& sketch, double start, float duration, float fromHz, float toHz, float q,
              float attack, float gain, Noise& noise) {
    Svf filter;
    int n = 0;
    sketch.Add(start, duration, [&, fromHz, toHz, q, attack, gain, duration](float t) {
        // The centre frequency moves in steps of 32 samples, fine enough to sound smooth and much
        // cheaper than setting the filter on each one.
        if (n++ % 32 == 0) {
            filter.Set(Glide(t, fromHz, toHz, duration), q);
        }
        filter.Process(noise.Next());
        // A straight rise to 1 at the attack time, then a straight fall to 0 at the end; squaring
        // it below makes both curves swell and die more naturally. The attack must be shorter than
        // the duration for the fall to exist. ReviveBlast uses 0.34 s of 0.36 s, a long rise that
        // drops away in 20 ms.
        const float env =
            t < attack ? t / attack : std::max(0.0f, 1.0f - (t - attack) / (duration - attack));
        return filter.band * env * env * gain;
    });
}

// ---- The player's machine ----

Samples Dash(Noise& noise) {
    Sketch s(0.34);
    Svf filter;
    Phase tone;
    int n = 0;
    s.Fill([&](float t) {
        if (n++ % 32 == 0) {
            // The filter opens from 500 to 5000 Hz in 0.1 s and closes over the remaining 0.24 s,
            // so the sweep ends exactly with the 0.34 s clip.
            const float sweep = t < 0.1f ? t / 0.1f : std::max(0.0f, 1.0f - (t - 0.1f) / 0.24f);
            filter.Set(500.0f + 4500.0f * sweep, 1.4f);
        }
        filter.Process(noise.Next());
        const float env = t < 0.05f ? t / 0.05f : Decay(t - 0.05f, 0.08f);
        return (filter.band * 1.5f + 0.25f * Sine(tone.Next(Glide(t, 300.0f, 1200.0f, 0.2f)))) *
               env;
    });
    return s.Take();
}

// An A major arpeggio, 70 ms a note, with a triangle an octave above each square. The last note is
// held and released longer than the others. The unused noise parameter is there because the table
// needs one signature for all mono recipes.
Samples ChargeReady(Noise&) {
    Sketch s(0.62);
    const std::array<float, 4> notes = {81, 85, 88, 93};
    for (int i = 0; i < 4; ++i) {
        const float hold = i == 3 ? 0.25f : 0.06f;
        AddNote(s, 0.07 * i, hold, Wave::Square, notes[i], 0.35f, i == 3 ? 0.2f : 0.01f);
        AddNote(s, 0.07 * i, hold, Wave::Triangle, notes[i] + 12.0f, 0.25f, i == 3 ? 0.2f : 0.01f);
    }
    return s.Take();
}

Samples PlayerHit(Noise& noise) {
    Sketch s(0.36);
    Phase saw;
    Phase buzz;
    OnePole lp;
    lp.SetCutoff(1500.0f);
    s.Fill([&](float t) {
        const float f = Glide(t, 220.0f, 70.0f, 0.25f);
        const float tone = Saw(saw.Next(f), f / kRate) * Decay(t, 0.1f);
        const float crunch = lp.Low(noise.Next()) * Decay(t, 0.05f) * 2.0f;
        const float zap = Square(buzz.Next(55.0f), 55.0f / kRate) * Decay(t, 0.08f) * 0.3f;
        // The three layers go through one drive together, so they distort against each other and
        // fuse into a single blow.
        return Drive(tone + crunch + zap, 3.0f) * 0.7f;
    });
    return s.Take();
}

Samples ShieldBreak(Noise& noise) {
    Sketch s(0.62);
    AddRing(s, 0.0, 0.62, {1850.0f, 2630.0f, 3310.0f, 4470.0f, 5230.0f}, 0.22f, 0.35f);
    OnePole hp;
    hp.SetCutoff(5000.0f);
    s.Fill([&](float t) {
        // Noise is drawn in separate statements in a fixed order. Moving a draw, or adding one,
        // changes the rest of the clip, since the generator's sequence is shared by all the
        // layers.
        const float burst = hp.High(noise.Next()) * Decay(t, 0.04f);
        // Glass shards: sparse clicks, thinning out as the ring dies.
        const float shard = noise.Next() > 0.9f + 0.15f * t ? 1.0f : 0.0f;
        return burst * 0.8f + hp.High(noise.Next()) * Decay(t, 0.2f) * shard * 0.8f;
    });
    return s.Take();
}

Samples PlayerDeath(Noise& noise) {
    Sketch s(1.35);
    Phase saw;
    Phase vibrato;
    OnePole lp;
    s.Add(0.0, 1.15, [&](float t) {
        const float f = Glide(t, 700.0f, 40.0f, 1.1f) * (1.0f + 0.03f * Sine(vibrato.Next(8.0f)));
        // The low-pass closes along with the falling pitch, from 3200 Hz towards 200 Hz, so the
        // voice grows duller as it sinks.
        lp.SetCutoff(200.0f + 3000.0f * Decay(t, 0.4f));
        const float env = std::min(t / 0.01f, 1.0f) * std::max(0.0f, 1.0f - t / 1.15f);
        return Drive(lp.Low(Saw(saw.Next(f), f / kRate)) * 1.5f, 2.0f) * env * 0.6f;
    });
    AddExplosion(s, 0.05, 1.2f, 0.8f, noise);
    return s.Take();
}

Samples ReviveBlast(Noise& noise) {
    Sketch s(0.95);
    Phase saw;
    OnePole lp;
    lp.SetCutoff(2500.0f);
    s.Add(0.0, 0.36, [&](float t) {
        const float f = Glide(t, 150.0f, 1200.0f, 0.35f);
        // The rise is loudest right at its end, 0.36 s, while the explosion begins at 0.35 s. That
        // 10 ms overlap covers the stop of the riser.
        return lp.Low(Saw(saw.Next(f), f / kRate)) * (t / 0.36f) * 0.5f;
    });
    AddSwish(s, 0.0, 0.36f, 300.0f, 6000.0f, 1.0f, 0.34f, 0.8f, noise);
    AddExplosion(s, 0.35, 0.9f, 0.9f, noise);
    return s.Take();
}

// ---- Hits, deaths and pay-outs ----

Samples EnemyHit(Noise& noise) {
    Sketch s(0.16);
    OnePole hp;
    hp.SetCutoff(3000.0f);
    s.Fill([&](float t) { return hp.High(noise.Next()) * Decay(t, 0.025f) * 0.9f; });
    AddBlip(s, 0.0, 0.12f, Wave::Square, 900.0f, 300.0f, 0.1f, 0.05f, 0.35f);
    AddBlip(s, 0.0, 0.1f, Wave::Sine, 160.0f, 60.0f, 0.08f, 0.05f, 0.7f);
    return s.Take();
}

Samples EnemyExplosion(Noise& noise) {
    Sketch s(0.72);
    AddExplosion(s, 0.0, 0.7f, 1.0f, noise);
    return s.Take();
}

Samples BossDeath(Noise& noise) {
    Sketch s(2.3);
    AddExplosion(s, 0.0, 0.6f, 0.6f, noise);
    AddExplosion(s, 0.35, 0.7f, 0.7f, noise);
    AddExplosion(s, 0.7, 0.8f, 0.8f, noise);
    // The blasts grow in size and gain towards this one, and each starts before the last has rung
    // out, so there is no gap between them.
    AddExplosion(s, 1.0, 2.0f, 1.0f, noise);
    return s.Take();
}

Samples BossSmallExplosions(Noise& noise) {
    Sketch s(1.6);
    for (int i = 0; i < 6; ++i) {
        // The jitter of up to 0.08 s is less than the 0.18 s spacing, so the blasts stay in order
        // yet do not sound mechanical. The latest can start at 0.98 s, which leaves at least 0.62
        // s of the buffer for it.
        const double start = 0.18 * i + noise.Range(0.0f, 0.08f);
        AddExplosion(s, start, noise.Range(0.3f, 0.55f), noise.Range(0.5f, 0.9f), noise);
    }
    return s.Take();
}

Samples BossGreatExplosion(Noise& noise) {
    Sketch s(2.6);
    AddExplosion(s, 0.0, 2.0f, 1.0f, noise);
    OnePole lp;
    lp.SetCutoff(120.0f);
    // A bed of noise under 120 Hz that fades over the full 2.6 s. The blast itself is done after
    // 1.45 s, so this carries the rest of the clip.
    s.Fill([&](float t) {
        const float rise = std::min(t / 0.05f, 1.0f);
        return lp.Low(noise.Next()) * 3.0f * rise * std::max(0.0f, 1.0f - t / 2.6f);
    });
    return s.Take();
}

// Each boss's hit and death: Kracko wet and low, the Oracle glassy, the Twin Eagle metal.
Samples KrackoHit(Noise& noise) {
    Sketch s(0.22);
    OnePole lp;
    lp.SetCutoff(900.0f);
    s.Fill([&](float t) { return lp.Low(noise.Next()) * Decay(t, 0.05f) * 1.4f; });
    AddBlip(s, 0.0, 0.2f, Wave::Triangle, 420.0f, 110.0f, 0.15f, 0.07f, 0.6f);
    return s.Take();
}

Samples KrackoDeath(Noise& noise) {
    Sketch s(2.2);
    AddBlip(s, 0.0, 1.2f, Wave::Triangle, 300.0f, 40.0f, 1.1f, 0.5f, 0.5f);
    AddExplosion(s, 0.1, 0.8f, 0.8f, noise);
    AddExplosion(s, 0.7, 1.6f, 1.0f, noise);
    return s.Take();
}

Samples OracleHit(Noise&) {
    Sketch s(0.3);
    AddBlip(s, 0.0, 0.28f, Wave::Sine, 1480.0f, 1180.0f, 0.2f, 0.1f, 0.45f);
    AddBlip(s, 0.0, 0.2f, Wave::Sine, 2220.0f, 2000.0f, 0.15f, 0.06f, 0.25f);
    return s.Take();
}

Samples OracleDeath(Noise& noise) {
    Sketch s(2.4);
    for (int i = 0; i < 5; ++i) {
        // Five falling tones start at 1800, 1540, 1280, 1020 and 760 Hz, and each drops an octave.
        // The last begins at 0.48 s, so the explosion at 0.6 s lands while it still sounds.
        const float f = 1800.0f - 260.0f * static_cast<float>(i);
        AddBlip(s, 0.12 * i, 0.5f, Wave::Sine, f, f * 0.5f, 0.45f, 0.2f, 0.3f);
    }
    AddExplosion(s, 0.6, 1.8f, 1.0f, noise);
    return s.Take();
}

Samples TwinEagleHit(Noise& noise) {
    Sketch s(0.2);
    OnePole hp;
    hp.SetCutoff(4000.0f);
    s.Fill([&](float t) { return hp.High(noise.Next()) * Decay(t, 0.03f) * 0.8f; });
    AddBlip(s, 0.0, 0.18f, Wave::Square, 760.0f, 520.0f, 0.12f, 0.06f, 0.3f);
    return s.Take();
}

Samples TwinEagleDeath(Noise& noise) {
    Sketch s(2.6);
    AddBlip(s, 0.0, 0.9f, Wave::Saw, 1400.0f, 180.0f, 0.85f, 0.4f, 0.35f);
    AddExplosion(s, 0.15, 1.0f, 0.8f, noise);
    AddExplosion(s, 0.55, 2.0f, 1.0f, noise);
    return s.Take();
}

Samples DataPickup(Noise&) {
    Sketch s(0.24);
    // Ends at 0.055 s, just before the second note comes in at 0.06 s, so the two stay distinct.
    // The second is five semitones higher and is written out by hand because it decays where
    // AddNote would hold.
    AddNote(s, 0.0, 0.05f, Wave::Pulse, 83.0f, 0.4f, 0.005f);
    Phase phase;
    s.Add(0.06, 0.18, [&](float t) {
        const float f = Midi(88.0f);
        return Pulse(phase.Next(f), f / kRate, 0.25f) * Decay(t, 0.07f) *
               std::min(t / 0.002f, 1.0f) * 0.4f;
    });
    return s.Take();
}

// Rank r: a rising major arpeggio, a step higher and one note longer for each rank.
template <int R>
Samples RankUp(Noise&) {
    // The length depends on the rank, so the table has a separate frame count for each: rank 1 is
    // 0.78 s, 34398 frames.
    Sketch s(0.75 + 0.03 * R);
    const float root = 60.0f + 2.0f * (R - 1);
    const std::array<float, 6> intervals = {0, 4, 7, 12, 16, 19};
    // Integer division gives 3, 4, 4, 5, 5 and 6 notes for ranks 1 to 6. The cap keeps a higher
    // rank from reading past the six intervals.
    const int count = std::min(3 + R / 2, 6);
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        const float hold = last ? 0.25f : 0.05f;
        AddNote(s, 0.06 * i, hold, Wave::Pulse, root + intervals[i], 0.25f, last ? 0.3f : 0.02f);
        AddNote(s, 0.06 * i, hold, Wave::Triangle, root + intervals[i] + 12.0f, 0.2f,
                last ? 0.3f : 0.02f);
    }
    return s.Take();
}

// ---- The player's abilities ----

Samples SparkStrike(Noise& noise) {
    Sketch s(0.3);
    Svf filter;
    filter.Set(3000.0f, 2.0f);
    Phase buzz;
    s.Fill([&](float t) {
        // A 120 Hz square chops the noise between full and 0.3, which gives the electric buzz.
        const float gate = Square(buzz.Next(120.0f), 120.0f / kRate) > 0.0f ? 1.0f : 0.3f;
        // The second draw happens only when the first passes 0.9, so the number of draws varies
        // along the clip. It still repeats exactly, because the seed is fixed by the name.
        const float crackle = noise.Next() > 0.9f ? noise.Next() * 2.0f : 0.0f;
        filter.Process(noise.Next() * gate + crackle);
        return filter.band * 2.0f * Decay(t, 0.08f);
    });
    AddBlip(s, 0.0, 0.2f, Wave::Sine, 2400.0f, 800.0f, 0.15f, 0.06f, 0.3f);
    return s.Take();
}

Samples CyberCharge(Noise&) {
    Sketch s(0.9);
    Phase tone;
    Phase saw;
    Phase tremolo;
    OnePole lp;
    lp.SetCutoff(2000.0f);
    s.Fill([&](float t) {
        const float f = Glide(t, 110.0f, 880.0f, 0.9f);
        // The tremolo quickens from 12 to 32 Hz as the charge builds. Its phase is accumulated, so
        // the changing rate causes no jumps.
        const float trem = 0.6f + 0.4f * Sine(tremolo.Next(12.0f + 20.0f * t / 0.9f));
        const float x =
            Sine(tone.Next(f)) + 0.4f * lp.Low(Saw(saw.Next(f * 0.5f), f * 0.5f / kRate));
        return x * trem * AttackRelease(t, 0.1f, 0.8f, 0.1f) * 0.5f;
    });
    return s.Take();
}

Samples CyberExplosion(Noise& noise) {
    Sketch s(1.1);
    AddExplosion(s, 0.0, 1.0f, 0.9f, noise);
    // A bit-crushed digital ring on top.
    Phase square;
    float held = 0.0f;
    int n = 0;
    s.Add(0.0, 0.8, [&](float t) {
        // A value is held for six samples, and the oscillator advances only when a new one is
        // taken. The frequency is therefore multiplied by 6 to keep the pitch right. Rounding to
        // quarters adds the coarse steps.
        if (n++ % 6 == 0) {
            const float f = Glide(t, 300.0f, 60.0f, 0.6f);
            held = std::round(Square(square.Next(f * 6.0f), f * 6.0f / kRate) * 4.0f) / 4.0f;
        }
        return held * Decay(t, 0.2f) * 0.25f;
    });
    return s.Take();
}

// ---- Enemy weapons and hazards ----

Samples BulletShot(Noise& noise) {
    Sketch s(0.12);
    AddBlip(s, 0.0, 0.12f, Wave::Square, 1600.0f, 350.0f, 0.1f, 0.04f, 0.5f);
    s.Fill([&](float t) { return noise.Next() * Decay(t, 0.004f) * 0.3f; });
    return s.Take();
}

Samples BannerShot(Noise& noise) {
    Sketch s(0.28);
    AddBlip(s, 0.0, 0.28f, Wave::Saw, 800.0f, 120.0f, 0.22f, 0.08f, 0.6f);
    OnePole lp;
    lp.SetCutoff(2000.0f);
    s.Fill([&](float t) { return lp.Low(noise.Next()) * Decay(t, 0.05f) * 1.2f; });
    return s.Take();
}

Samples OracleShot(Noise&) {
    Sketch s(0.2);
    Phase phase;
    Phase wobble;
    s.Fill([&](float t) {
        const float f =
            Glide(t, 1200.0f, 500.0f, 0.18f) * (1.0f + 0.05f * Sine(wobble.Next(30.0f)));
        // The phase is advanced once and shared by both waves, which keeps them locked together. A
        // second call to Next would double the pitch.
        const float p = phase.Next(f);
        return (Sine(p) + 0.5f * Triangle(p)) * Decay(t, 0.07f) * std::min(t / 0.002f, 1.0f) * 0.5f;
    });
    return s.Take();
}

Samples Laser(Noise&) {
    Sketch s(0.7);
    Phase a;
    Phase b;
    Phase c;
    Phase lfo;
    Phase shimmer;
    Svf filter;
    int n = 0;
    s.Fill([&](float t) {
        if (n++ % 16 == 0) {
            // Reads the slow oscillator without moving it. It is advanced once per sample just
            // below, so its 7 Hz does not depend on how often the filter is renewed.
            filter.Set(Glide(t, 600.0f, 3000.0f, 0.5f) * (1.0f + 0.3f * Sine(lfo.value)), 3.0f);
        }
        lfo.Next(7.0f);
        // The 1.5 Hz gap between the first two saws makes them beat slowly against each other,
        // which thickens the tone.
        const float x = Saw(a.Next(220.0f), 220.0f / kRate) + Saw(b.Next(221.5f), 221.5f / kRate) +
                        0.5f * Saw(c.Next(440.0f), 440.0f / kRate);
        filter.Process(x);
        const float env = AttackRelease(t, 0.02f, 0.56f, 0.12f);
        return (Drive(filter.band * 0.8f, 1.5f) + 0.1f * Sine(shimmer.Next(1760.0f))) * env;
    });
    return s.Take();
}

Samples MissileLaunch(Noise& noise) {
    Sketch s(0.72);
    AddSwish(s, 0.0, 0.72f, 400.0f, 2500.0f, 0.8f, 0.05f, 1.2f, noise);
    OnePole lp;
    lp.SetCutoff(200.0f);
    Phase ignition;
    s.Fill([&](float t) {
        const float rumble = lp.Low(noise.Next()) * 2.0f * Decay(t, 0.3f);
        const float f = Glide(t, 90.0f, 180.0f, 0.3f);
        return rumble + Saw(ignition.Next(f), f / kRate) * Decay(t, 0.12f) * 0.25f;
    });
    return s.Take();
}

Samples FireBreath(Noise& noise) {
    Sketch s(1.6);
    OnePole body;
    body.SetCutoff(900.0f);
    OnePole hiss;
    hiss.SetCutoff(3000.0f);
    OnePole flicker;
    flicker.SetCutoff(15.0f);
    Phase roar;
    s.Fill([&](float t) {
        // Noise held below 15 Hz is very weak, hence the factor of 8. The result never falls under
        // 0.5 and moves the hiss's loudness and the roar's pitch together, so they flicker as one
        // flame.
        const float f = 0.5f + 0.5f * std::fabs(flicker.Low(noise.Next()) * 8.0f);
        const float x = body.Low(noise.Next()) * 1.6f + hiss.Low(noise.Next()) * f * 0.5f +
                        0.2f * Sine(roar.Next(70.0f + 10.0f * f));
        return x * AttackRelease(t, 0.1f, 1.4f, 0.2f);
    });
    return s.Take();
}

Samples BarrierBlock(Noise& noise) {
    Sketch s(0.26);
    AddRing(s, 0.0, 0.26, {1250.0f, 1870.0f, 2710.0f}, 0.07f, 0.4f);
    AddBlip(s, 0.0, 0.1f, Wave::Sine, 180.0f, 90.0f, 0.05f, 0.04f, 0.6f);
    s.Fill([&](float t) { return noise.Next() * Decay(t, 0.003f) * 0.4f; });
    return s.Take();
}

Samples BarrierBreak(Noise& noise) {
    Sketch s(0.95);
    AddRing(s, 0.0, 0.9, {1450.0f, 2150.0f, 3050.0f, 3890.0f, 5020.0f}, 0.3f, 0.3f);
    OnePole hp;
    hp.SetCutoff(4000.0f);
    s.Fill([&](float t) { return hp.High(noise.Next()) * Decay(t, 0.12f) * 0.8f; });
    AddExplosion(s, 0.0, 0.5f, 0.6f, noise);
    return s.Take();
}

Samples WarningSiren(Noise&) {
    Sketch s(1.6);
    Phase tone;
    Phase lfo;
    OnePole lp;
    lp.SetCutoff(2500.0f);
    s.Fill([&](float t) {
        // Two full sweeps in the clip, so an animation can repeat it.
        const float f = 700.0f + 250.0f * Sine(lfo.Next(1.25f) - 0.25f);
        // The quarter-cycle offset above starts the sweep near its lowest pitch, 450 Hz, and two
        // whole sweeps bring it back there, so a repeat does not jump in pitch. One phase serves
        // both waves.
        const float p = tone.Next(f);
        const float x = 0.6f * Saw(p, f / kRate) + 0.4f * Square(p, f / kRate);
        return lp.Low(x) * AttackRelease(t, 0.03f, 1.52f, 0.07f) * 0.6f;
    });
    return s.Take();
}

// ---- Run interface ----

Samples Ready(Noise&) {
    // The note E in two octaves, at a steady pitch. Go takes up the higher one and adds the fifth
    // above it, so the two clips sound like one phrase.
    Sketch s(0.36);
    AddBlip(s, 0.0, 0.36f, Wave::Square, 659.3f, 659.3f, 1.0f, 0.12f, 0.4f);
    AddBlip(s, 0.0, 0.36f, Wave::Triangle, 1318.5f, 1318.5f, 1.0f, 0.1f, 0.3f);
    return s.Take();
}

Samples Go(Noise&) {
    Sketch s(0.6);
    Phase a;
    Phase b;
    Phase vibrato;
    s.Fill([&](float t) {
        // One vibrato factor scales both voices, so the interval between them stays a pure 3:2
        // while the pitch wavers by 0.6 percent.
        const float v = 1.0f + 0.006f * Sine(vibrato.Next(6.0f));
        const float fa = 1318.5f * v;
        const float fb = 1975.5f * v;
        const float x = Square(a.Next(fa), fa / kRate) + 0.6f * Square(b.Next(fb), fb / kRate);
        return x * Decay(t, 0.25f) * std::min(t / 0.002f, 1.0f) * 0.3f;
    });
    return s.Take();
}

// Shared by pause and resume, which pass the same two pitches in opposite order: falling to pause,
// rising to resume. The very short noise burst gives the click its edge.
Samples Click(float fromHz, float toHz, Noise& noise) {
    Sketch s(0.07);
    AddBlip(s, 0.0, 0.07f, Wave::Sine, fromHz, toHz, 0.03f, 0.015f, 0.7f);
    s.Fill([&](float t) { return noise.Next() * Decay(t, 0.002f) * 0.3f; });
    return s.Take();
}

Samples PauseClick(Noise& noise) {
    return Click(1500.0f, 900.0f, noise);
}
Samples ResumeClick(Noise& noise) {
    return Click(900.0f, 1500.0f, noise);
}

Samples ButtonClick(Noise& noise) {
    Sketch s(0.06);
    AddBlip(s, 0.0, 0.06f, Wave::Triangle, 1200.0f, 1200.0f, 1.0f, 0.012f, 0.7f);
    s.Fill([&](float t) { return noise.Next() * Decay(t, 0.002f) * 0.3f; });
    return s.Take();
}

// The second blip starts at 0.05 s, the moment the first has faded out. Swapping the pitches turns
// the opening sound into the closing one.
Samples TwoBlips(float first, float second) {
    Sketch s(0.15);
    AddBlip(s, 0.0, 0.05f, Wave::Pulse, first, first, 1.0f, 0.03f, 0.4f);
    AddBlip(s, 0.05, 0.1f, Wave::Pulse, second, second, 1.0f, 0.04f, 0.4f);
    return s.Take();
}

Samples ButtonOpen(Noise&) {
    return TwoBlips(880.0f, 1320.0f);
}
Samples ButtonClose(Noise&) {
    return TwoBlips(1320.0f, 880.0f);
}

Samples StartGameClick(Noise& noise) {
    Sketch s(0.62);
    AddSwish(s, 0.0, 0.2f, 300.0f, 5000.0f, 1.2f, 0.18f, 1.0f, noise);
    // A C major chord that enters at 0.15 s, just before the swish peaks at 0.18 s. Each note has
    // its own phase and filter, because one filter fed by four notes in turn would carry the end
    // of one into the start of the next.
    for (float midi : {60.0f, 64.0f, 67.0f, 72.0f}) {
        Phase phase;
        const float f = Midi(midi);
        OnePole lp;
        lp.SetCutoff(3000.0f);
        s.Add(0.15, 0.46, [&phase, &lp, f](float t) {
            return lp.Low(Saw(phase.Next(f), f / kRate)) * Decay(t, 0.15f) *
                   std::min(t / 0.003f, 1.0f) * 0.25f;
        });
    }
    return s.Take();
}

// A sine with a quieter triangle an octave above, both gliding over the same time so that they
// stay an octave apart.
Samples Sweep(float fromHz, float toHz) {
    Sketch s(0.18);
    AddBlip(s, 0.0, 0.18f, Wave::Sine, fromHz, toHz, 0.12f, 0.07f, 0.6f);
    AddBlip(s, 0.0, 0.18f, Wave::Triangle, fromHz * 2.0f, toHz * 2.0f, 0.12f, 0.05f, 0.2f);
    return s.Take();
}

Samples OptionsOpen(Noise&) {
    return Sweep(500.0f, 1400.0f);
}
Samples OptionsClose(Noise&) {
    return Sweep(1400.0f, 500.0f);
}

// The swish carries the direction, up to open and down to close, and the steady blip gives it a
// pitch.
Samples PanelSwish(float fromHz, float toHz, float blipHz, Noise& noise) {
    Sketch s(0.2);
    AddSwish(s, 0.0, 0.2f, fromHz, toHz, 1.5f, 0.05f, 0.9f, noise);
    AddBlip(s, 0.0, 0.12f, Wave::Triangle, blipHz, blipHz, 1.0f, 0.04f, 0.3f);
    return s.Take();
}

Samples PanelOpen(Noise& noise) {
    return PanelSwish(800.0f, 4000.0f, 1100.0f, noise);
}
Samples PanelClose(Noise& noise) {
    return PanelSwish(4000.0f, 800.0f, 800.0f, noise);
}

Samples Bubble(float fromHz, float toHz) {
    Sketch s(0.16);
    AddBlip(s, 0.0, 0.16f, Wave::Sine, fromHz, toHz, 0.08f, 0.06f, 0.7f);
    return s.Take();
}

Samples PopupOpen(Noise&) {
    return Bubble(400.0f, 1200.0f);
}
Samples PopupClose(Noise&) {
    return Bubble(1200.0f, 400.0f);
}

Samples UpgradeNoise(Noise& noise) {
    Sketch s(0.3);
    for (int i = 0; i < 8; ++i) {
        // Rounding to whole semitones keeps the random notes in tune, between 440 and 880 Hz. A
        // draw of 7.2 becomes 7 semitones, about 659 Hz.
        const float hz = 440.0f * std::exp2(std::round(noise.Range(0.0f, 12.0f)) / 12.0f);
        // Each blip is softer than the last, from a gain of 0.3 down to 0.09 at the eighth. The
        // divisor of 10, not 8, keeps that last one audible.
        AddBlip(s, 0.03 * i, 0.03f, Wave::Square, hz, hz, 1.0f, 0.05f,
                0.3f * (1.0f - static_cast<float>(i) / 10.0f));
    }
    return s.Take();
}

Samples FillUpgradeBar(Noise&) {
    // Whole numbers of cycles in 0.5 s (220 Hz, 330 Hz, 8 Hz), rendered twice and the
    // second half kept, so the filter is settled and the loop point is seamless. The
    // hold-to-buy screen bends its pitch from 0.2 to 2.
    constexpr double kLoop = 0.5;
    Sketch s(2.0 * kLoop);
    Phase a;
    Phase b;
    Phase tremolo;
    OnePole lp;
    lp.SetCutoff(2000.0f);
    s.Fill([&](float) {
        const float x = 0.6f * Saw(a.Next(220.0f), 220.0f / kRate) +
                        0.4f * Square(b.Next(330.0f), 330.0f / kRate);
        return lp.Low(x) * (0.75f + 0.25f * Sine(tremolo.Next(8.0f))) * 0.5f;
    });
    Samples both = s.Take();
    // Half a second holds 110, 165 and 4 whole cycles of the three oscillators, so the kept half
    // ends where it began. A new frequency must also be an even number of Hz, or the loop point
    // will click.
    return Samples(both.begin() + FramesOf(kLoop), both.end());
}

Samples UpgradeFanfare(Noise&) {
    Sketch s(1.0);
    const std::array<float, 4> run = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        AddNote(s, 0.07 * i, 0.06f, Wave::Pulse, run[i], 0.3f, 0.02f);
    }
    // The chord enters at 0.28 s, the next beat after four notes 0.07 s apart, and ends at 0.98 s,
    // just inside the buffer.
    for (float midi : {84.0f, 88.0f, 91.0f}) {
        AddNote(s, 0.28, 0.45f, Wave::Pulse, midi, 0.18f, 0.25f);
        AddNote(s, 0.28, 0.45f, Wave::Triangle, midi - 12.0f, 0.18f, 0.25f);
    }
    return s.Take();
}

Samples MaxLevelFanfare(Noise& noise) {
    Sketch s(1.8);
    const std::array<float, 4> run = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) {
        AddNote(s, 0.09 * i, 0.08f, Wave::Saw, run[i], 0.22f, 0.02f);
    }
    for (float midi : {79.0f, 84.0f, 88.0f}) {
        Phase phase;
        Phase vibrato;
        const float f = Midi(midi);
        // Starts on the beat after the run (4 x 0.09 s) and fills the remaining 1.44 s. Each note
        // has its own vibrato phase, all starting alike, so the chord wavers as a whole.
        s.Add(0.36, 1.44, [&phase, &vibrato, f](float t) {
            const float fv = f * (1.0f + 0.005f * Sine(vibrato.Next(5.5f)));
            return Pulse(phase.Next(fv), fv * kInvRate, 0.3f) *
                   AttackRelease(t, 0.01f, 0.9f, 0.5f) * 0.15f;
        });
    }
    OnePole hp;
    hp.SetCutoff(6000.0f);
    s.Add(0.36, 1.4, [&](float t) {
        return (noise.Next() > 0.995f ? 1.0f : 0.0f) * hp.High(noise.Next()) * Decay(t, 0.5f) *
               2.0f;
    });
    return s.Take();
}

Samples ErrorNoise(Noise&) {
    OnePole lp;
    lp.SetCutoff(1500.0f);
    Sketch raw(0.42);
    AddNote(raw, 0.0, 0.14f, Wave::Square, 51.0f, 0.5f, 0.02f);   // about 155 Hz
    AddNote(raw, 0.18, 0.18f, Wave::Square, 46.0f, 0.5f, 0.04f);  // about 117 Hz
    Samples tones = raw.Take();
    // The filter remembers its past samples, so it runs once over the finished mix, from front to
    // back, and both notes share it.
    for (float& x : tones) {
        x = lp.Low(x);
    }
    return tones;
}

Samples UnlockSuccess(Noise&) {
    Sketch s(0.85);
    const std::array<float, 4> notes = {88, 92, 95, 100};
    for (int i = 0; i < 4; ++i) {
        const float f = Midi(notes[i]);
        // Each ring lasts to the end of the clip, so the notes pile up into a chord. The second
        // partial at 2.76 times the pitch is not a harmonic, which makes the tone bell-like.
        AddRing(s, 0.08 * i, 0.85 - 0.08 * i, {f, f * 2.76f}, 0.3f, 0.35f);
    }
    return s.Take();
}

Samples UnlockFail(Noise&) {
    Sketch s(0.45);
    AddBlip(s, 0.0, 0.18f, Wave::Saw, 300.0f, 200.0f, 0.15f, 0.1f, 0.5f);
    AddBlip(s, 0.2, 0.25f, Wave::Saw, 200.0f, 140.0f, 0.2f, 0.12f, 0.5f);
    Samples out = s.Take();
    // Driven after mixing, so anywhere the two tones overlap they would distort together, and the
    // drive also evens out the decays.
    for (float& x : out) {
        x = Drive(x, 2.0f);
    }
    return out;
}

Samples ShieldFanfare(Noise& noise) {
    Sketch s(1.1);
    const std::array<float, 4> notes = {81, 85, 88, 92};
    for (int i = 0; i < 4; ++i) {
        // Each hold is shorter by just what the later start costs: 0.07 x i + 0.5 - 0.07 x i is
        // 0.5 s for all four, so the chord lets go together.
        const float hold = 0.5f - 0.07f * static_cast<float>(i);
        AddNote(s, 0.07 * i, hold, Wave::Triangle, notes[i], 0.3f, 0.3f);
        // A second voice a tenth of a semitone sharp, whose slow beating against the first gives a
        // shimmer.
        AddNote(s, 0.07 * i, hold, Wave::Triangle, notes[i] + 0.1f, 0.2f, 0.3f);
    }
    AddSwish(s, 0.0, 1.0f, 2000.0f, 9000.0f, 2.0f, 0.6f, 0.4f, noise);
    return s.Take();
}

// ---- The recipe table ----

using MonoRecipe = Samples (*)(Noise&);
using StereoRecipe = MusicPiece (*)();

// Each recipe states its length in frames, so a clip can be listed (and game logic can
// time itself by it) before its samples are made; a test holds the two together.
struct Recipe {
    // A view, not a copy, so it must refer to text that lives as long as the table, as a constant
    // does.
    std::string_view name;
    // A stereo frame counts once although it holds two samples. The number must change whenever
    // the recipe's length does.
    int frames;
    // Exactly one of the two function pointers is set; the code below tells music from effects by
    // whether stereo is null. Build rows with Mono and Stereo to keep it so.
    MonoRecipe mono;
    StereoRecipe stereo;
};

constexpr Recipe Mono(std::string_view name, int frames, MonoRecipe fn) {
    return {name, frames, fn, nullptr};
}
constexpr Recipe Stereo(std::string_view name, int frames, StereoRecipe fn) {
    return {name, frames, nullptr, fn};
}

namespace N = ClipNames;

// Looked up by name, so the order of rows does not matter, and of two rows with one name the first
// would win. Frames are the recipe's seconds times 44100: 0.34 s is 14994. The rank names count
// from 0 and the template from 1.
const std::array kRecipes = {
    Mono(N::kDash, 14994, Dash),
    Mono(N::kChargeReady, 27342, ChargeReady),
    Mono(N::kPlayerHit, 15876, PlayerHit),
    Mono(N::kShieldBreak, 27342, ShieldBreak),
    Mono(N::kPlayerDeath, 59535, PlayerDeath),
    Mono(N::kReviveBlast, 41895, ReviveBlast),
    Mono(N::kEnemyHit, 7056, EnemyHit),
    Mono(N::kEnemyExplosion, 31752, EnemyExplosion),
    Mono(N::kBossDeath, 101430, BossDeath),
    Mono(N::kBossSmallExplosions, 70560, BossSmallExplosions),
    Mono(N::kBossGreatExplosion, 114660, BossGreatExplosion),
    Mono(N::kDataPickup, 10584, DataPickup),
    Mono(N::kKrackoHit, 9702, KrackoHit),
    Mono(N::kKrackoDeath, 97020, KrackoDeath),
    Mono(N::kOracleHit, 13230, OracleHit),
    Mono(N::kOracleDeath, 105840, OracleDeath),
    Mono(N::kTwinEagleHit, 8820, TwinEagleHit),
    Mono(N::kTwinEagleDeath, 114660, TwinEagleDeath),
    Mono(N::kRankUp[0], 34398, RankUp<1>),
    Mono(N::kRankUp[1], 35721, RankUp<2>),
    Mono(N::kRankUp[2], 37044, RankUp<3>),
    Mono(N::kRankUp[3], 38367, RankUp<4>),
    Mono(N::kRankUp[4], 39690, RankUp<5>),
    Mono(N::kRankUp[5], 41013, RankUp<6>),
    Mono(N::kSparkStrike, 13230, SparkStrike),
    Mono(N::kCyberCharge, 39690, CyberCharge),
    Mono(N::kCyberExplosion, 48510, CyberExplosion),
    Mono(N::kBulletShot, 5292, BulletShot),
    Mono(N::kBannerShot, 12348, BannerShot),
    Mono(N::kOracleShot, 8820, OracleShot),
    Mono(N::kLaser, 30870, Laser),
    Mono(N::kMissileLaunch, 31752, MissileLaunch),
    Mono(N::kFireBreath, 70560, FireBreath),
    Mono(N::kBarrierBlock, 11466, BarrierBlock),
    Mono(N::kBarrierBreak, 41895, BarrierBreak),
    Mono(N::kWarningSiren, 70560, WarningSiren),
    Mono(N::kReady, 15876, Ready),
    Mono(N::kGo, 26460, Go),
    Mono(N::kPauseClick, 3087, PauseClick),
    Mono(N::kResumeClick, 3087, ResumeClick),
    Mono(N::kShieldFanfare, 48510, ShieldFanfare),
    Stereo(N::kVictoryFanfare, 123480, MusicComposer::VictoryFanfare),
    Stereo(N::kGameOver, 105840, MusicComposer::GameOver),
    Mono(N::kPopupOpen, 7056, PopupOpen),
    Mono(N::kPopupClose, 7056, PopupClose),
    Mono(N::kButtonClick, 2646, ButtonClick),
    Mono(N::kButtonOpen, 6615, ButtonOpen),
    Mono(N::kButtonClose, 6615, ButtonClose),
    Mono(N::kStartGameClick, 27342, StartGameClick),
    Mono(N::kOptionsOpen, 7938, OptionsOpen),
    Mono(N::kOptionsClose, 7938, OptionsClose),
    Mono(N::kPanelOpen, 8820, PanelOpen),
    Mono(N::kPanelClose, 8820, PanelClose),
    Mono(N::kUpgradeNoise, 13230, UpgradeNoise),
    Mono(N::kFillUpgradeBar, 22050, FillUpgradeBar),
    Mono(N::kUpgradeFanfare, 44100, UpgradeFanfare),
    Mono(N::kMaxLevelFanfare, 79380, MaxLevelFanfare),
    Mono(N::kErrorNoise, 18522, ErrorNoise),
    Mono(N::kUnlockSuccess, 37485, UnlockSuccess),
    Mono(N::kUnlockFail, 19845, UnlockFail),
    Stereo(N::kMainTheme, 1058400, MusicComposer::MainTheme),
    Stereo(N::kBossIntro, 308700, MusicComposer::BossIntro),
    Stereo(N::kBossThemeLoop, 846720, MusicComposer::BossThemeLoop),
    Stereo(N::kRevivalFanfare, 44100, MusicComposer::RevivalFanfare),
    Stereo(N::kMenuTheme, 846720, MusicComposer::MenuTheme),
};

// Each clip draws its own noise from a seed made of its name.
std::uint32_t SeedOf(std::string_view name) {
    // The FNV-1a hash. Unsigned arithmetic wraps by definition, and the cast to unsigned char
    // gives the same seed whether or not plain char is signed. Renaming a clip changes its seed
    // and so its noise.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

// Decides whether a clip's end is left alone. A looping clip missing from kLoops would be faded
// like a one-shot and dip at each turn.
bool IsLoop(std::string_view name) {
    return std::find(ClipNames::kLoops.begin(), ClipNames::kLoops.end(), name) !=
           ClipNames::kLoops.end();
}

// Clears a non-finite sample and gives its size.
float Cleaned(float& x) {
    // Comparisons with NaN are false, so this one test catches NaN as well as both infinities. It
    // depends on the compiler honouring NaN; math options that assume there are none would break
    // it. The sample is corrected in place, and a cleared one counts as 0 towards the peak.
    const float a = std::fabs(x);
    const bool finite = a <= std::numeric_limits<float>::max();
    x = finite ? x : 0.0f;
    return finite ? a : 0.0f;
}

// Levels to a fixed peak, clears non-finite samples and fades a one-shot's last 5 ms.
void Finish(Samples& samples, int channels, bool loop, float peak) {
    // Four running peaks rather than one: the loop is not held up waiting on itself.
    float p0 = 0.0f;
    float p1 = 0.0f;
    float p2 = 0.0f;
    float p3 = 0.0f;
    const std::size_t count = samples.size();
    float* x = samples.data();
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        p0 = std::max(p0, Cleaned(x[i]));
        p1 = std::max(p1, Cleaned(x[i + 1]));
        p2 = std::max(p2, Cleaned(x[i + 2]));
        p3 = std::max(p3, Cleaned(x[i + 3]));
    }
    // Picks up the zero to three samples left over after the groups of four.
    for (; i < count; ++i) {
        p0 = std::max(p0, Cleaned(x[i]));
    }
    const float loudest = std::max(std::max(p0, p1), std::max(p2, p3));
    // Silence has no peak to scale from, so the gain becomes 0 in place of a division by zero.
    // Quiet clips are raised as well as loud ones lowered.
    const float gain = loudest > 0.0f ? peak / loudest : 0.0f;
    // No sample exceeds the loudest, so the levelled ones stay within the peak (< 1).
    for (i = 0; i < count; ++i) {
        x[i] *= gain;
    }
    if (loop) {
        return;
    }
    const std::size_t frames = samples.size() / channels;
    // A clip shorter than 5 ms fades over its whole length, and an empty one skips the loops
    // altogether.
    const std::size_t fade = std::min<std::size_t>(frames, FramesOf(0.005));
    for (std::size_t back = 0; back < fade; ++back) {
        // Counts backwards from the end: the last frame gets 0 and the earliest faded one (fade -
        // 1) / fade, so the clip finishes on true silence. Both channels of a frame share the
        // gain, which keeps the stereo image still.
        const float g = static_cast<float>(back) / static_cast<float>(fade);
        for (int c = 0; c < channels; ++c) {
            samples[(frames - 1 - back) * channels + c] *= g;
        }
    }
}

// A piece of music written out a block at a time, levelled and faded exactly as Finish
// treats the whole: the loudest sample is found first, one block at a time.
class LevelledMusic final : public ClipSource {
public:
    // Renders the whole piece once to find its peak, keeping just one stretch in memory at a time.
    // Constructing it therefore costs a full pass over the music, after which Render can be asked
    // for any frames.
    LevelledMusic(MusicPiece piece, bool loop, float peak)
        : m_Piece(std::move(piece)), m_Loop(loop) {
        // A few blocks at a time: the sounds they share are made once per stretch.
        constexpr int kStretch = 4 * AudioClip::kBlockFrames;
        std::vector<float> stretch(2 * static_cast<std::size_t>(kStretch));
        float loudest = 0.0f;
        for (int first = 0; first < m_Piece.Frames(); first += kStretch) {
            // The final stretch is usually shorter; the peak search below reads just the samples
            // written this time, not leftovers from the stretch before.
            const int count = std::min(kStretch, m_Piece.Frames() - first);
            m_Piece.Render(first, count, stretch.data());
            for (int i = 0; i < 2 * count; ++i) {
                loudest = std::max(loudest, Cleaned(stretch[static_cast<std::size_t>(i)]));
            }
        }
        m_Gain = loudest > 0.0f ? peak / loudest : 0.0f;
    }

    void Render(int first, int count, float* out) override {
        // The score comes out unlevelled, so the cleaning, gain and fade below are applied anew to
        // each block. They depend on the frame's place in the piece alone, so block boundaries
        // leave no trace.
        m_Piece.Render(first, count, out);
        const std::size_t frames = static_cast<std::size_t>(m_Piece.Frames());
        // For a loop the fade is 0, and then the test below can never pass for a frame inside the
        // piece, so the division by fade is not reached.
        const std::size_t fade = m_Loop ? 0 : std::min<std::size_t>(frames, FramesOf(0.005));
        for (int i = 0; i < count; ++i) {
            const auto frame = static_cast<std::size_t>(first) + static_cast<std::size_t>(i);
            for (int c = 0; c < 2; ++c) {
                float& x = out[2 * static_cast<std::size_t>(i) + static_cast<std::size_t>(c)];
                Cleaned(x);
                x *= m_Gain;
                // Frames past the end are left out first, since frames - 1 - frame is unsigned and
                // would wrap round to a huge factor. Inside the piece this gives the same ramp as
                // Finish, down to 0 on the last frame.
                if (frame < frames && frame + fade >= frames) {
                    x *= static_cast<float>(frames - 1 - frame) / static_cast<float>(fade);
                }
            }
        }
    }

private:
    MusicPiece m_Piece;
    bool m_Loop;
    float m_Gain = 0.0f;
};

// A plain search through the table, null for an unknown name. The pointer stays valid because the
// table is never destroyed while the program runs normally.
const Recipe* Find(std::string_view name) {
    for (const Recipe& recipe : kRecipes) {
        if (recipe.name == name) {
            return &recipe;
        }
    }
    return nullptr;
}

}  // namespace

// Gives the finished clip, interleaved when stereo, or an empty vector for an unknown name. In
// this body the name Samples means the method itself, hence the vector type written out in full.
std::vector<float> Synth::Samples(std::string_view name) {
    const Recipe* recipe = Find(name);
    if (!recipe) {
        return {};
    }
    const bool stereo = recipe->stereo != nullptr;
    std::vector<float> samples;
    if (stereo) {
        samples = recipe->stereo().RenderAll();
    } else {
        // A fresh generator for each call, so a clip does not depend on which others were made
        // before it.
        Noise noise(SeedOf(name));
        samples = recipe->mono(noise);
    }
    const int channels = stereo ? 2 : 1;
    // Each clip is levelled by its role: clicks quiet, explosions loud, music under all.
    Finish(samples, channels, IsLoop(name), ClipLevels::PeakOf(name));
    return samples;
}

// Null for an unknown name and for mono effects, which are made whole by Samples instead.
std::unique_ptr<ClipSource> Synth::Source(std::string_view name) {
    const Recipe* recipe = Find(name);
    if (!recipe || !recipe->stereo) {
        return nullptr;
    }
    return std::make_unique<LevelledMusic>(recipe->stereo(), IsLoop(name),
                                           ClipLevels::PeakOf(name));
}

// Makes no samples itself; it passes on the name, the channel count, the frame count and the
// function to call later. An unknown name gives null, which callers must expect.
std::shared_ptr<const AudioClip> Synth::Deferred(std::string_view name) {
    const Recipe* recipe = Find(name);
    if (!recipe) {
        return nullptr;
    }
    if (recipe->stereo) {
        // Music: minutes of it would otherwise be held whole.
        return AudioClip::Streamed(std::string(name), 2, recipe->frames, &Synth::Source);
    }
    // Music has already returned above, so the clips that get here are mono effects.
    return AudioClip::Deferred(std::string(name), recipe->stereo ? 2 : 1, recipe->frames,
                               &Synth::Samples);
}

// For a caller that wants the clip prepared before use. An unknown name passes through as null.
std::shared_ptr<const AudioClip> Synth::Make(std::string_view name) {
    auto clip = Deferred(name);
    if (clip) {
        clip->Prepare();
    }
    return clip;
}

// Each name in kAll needs a row in kRecipes, because a name without one hands a null clip to the
// library.
void Synth::AddAll(AudioClipLibrary& library) {
    for (std::string_view name : ClipNames::kAll) {
        library.Add(Deferred(name));
    }
}

AudioClipLibrary Synth::BuildLibrary() {
    AudioClipLibrary library;
    AddAll(library);
    return library;
}

}  // namespace engine
