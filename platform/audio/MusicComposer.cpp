/*
 * Composes the game's music in code: instruments render single notes from oscillators, noise and
 * filters, helpers turn chords and patterns into placed notes, and each MusicComposer method lays
 * out one piece and returns it. A piece is handed makers rather than samples, so a note can be
 * rendered again later, and makers therefore hold copies of all they need. Keyed notes are shared
 * between placements, while Once adds a sound without a key. Drum takes and noise sounds draw from
 * the piece's one generator in call order, so moving, adding or removing a noisy call changes the
 * random sounds that follow it. Finish comes after the last placement.
 */
#include "platform/audio/MusicComposer.h"

#include "platform/audio/Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

namespace {

using namespace dsp;

// Music is written at half the output rate and doubled when the piece is done: every
// part of it sits below 11 kHz, and start-up has a few minutes of music to make.
constexpr float kMusicRate = kRate / 2.0f;
// Seconds per sample at 22050 Hz; the drums and the drone pass it to Phase::Next, whose default
// step is for 44100 Hz.
constexpr float kMusicInv = 1.0f / kMusicRate;

// Rounds to the nearest frame, halves away from zero: 0.25 s is 5512.5 and becomes 5513.
int FramesOf(double seconds) {
    return static_cast<int>(std::lround(seconds * kMusicRate));
}

// Per-sample factor of an exponential decay with time constant `seconds`.
float DecayFactor(float seconds) {
    // Multiplying by this once per sample leaves about 37 % after the given time. For 0.16 s that
    // is 3528 multiplications.
    return std::exp(-1.0f / (seconds * kMusicRate));
}

using Bus = MusicPiece::Bus;
using Sound = MusicPiece::Sound;
using Track = MusicPiece;

// A mono sound from a maker of its samples.
template <class F>
MusicPiece::Maker MonoOf(F make) {
    // The maker is copied into the closure, so it can still run after the composing method has
    // returned. The second channel stays empty.
    return [make]() { return Sound{make(), {}}; };
}

// A sound that draws from the piece's noise: drawn now, so the notes after it draw what
// they drew when the piece was made whole, and made again from the same draws whenever a
// stretch needs it.
template <class F>
MusicPiece::Maker FromNoise(Track& track, F make) {
    // The state is copied before the trial run. That run's samples are thrown away; it serves only
    // to move the piece's generator on by as many draws as the sound takes.
    const Noise start = track.Rng();
    make(track.Rng());
    return [start, make]() {
        // A fresh copy on every call, so each rendering starts from the same state and gives the
        // same samples.
        Noise noise = start;
        return Sound{make(noise), {}};
    };
}

template <class F>
int NoisyNote(Track& track, int instrument, float a, F make) {
    // The lookup comes first because FromNoise draws as soon as it is called, even if Note then
    // found the key already there. A repeated hit must leave the generator where it was.
    const int found = track.Find(instrument, a, 0, 0, 0);
    return found >= 0 ? found : track.Note(instrument, a, 0, 0, 0, FromNoise(track, make));
}

// First part of a note's key, so equal pitches on different instruments stay apart. Open and
// closed hats need separate entries because both are keyed by take number alone. Brass, crash and
// boom have none, as they go through Once.
enum Instrument { kBass, kPluck, kLead, kPad, kBell, kKick, kSnare, kHat, kOpenHat };

// ---- Instruments: each renders one note as mono samples from its start. ----
//
// The darker ones (bass, pads, brass, bells) run at half the music rate and are brought
// up by linear interpolation: they are low-passed well below that rate's limit.

template <int Down>
std::vector<float> Upsample(const std::vector<float>& low, int frames) {
    std::vector<float> out(frames);
    constexpr float kStep = 1.0f / Down;
    // The loop below reads one entry past each block, so `low` must hold at least frames / Down +
    // 1 samples. With Down 2, low samples 0 and 1 become 0, 0.5 and then 1 from the next block.
    const int blocks = frames / Down;
    for (int j = 0; j < blocks; ++j) {
        const float a = low[j];
        const float slope = (low[j + 1] - a) * kStep;
        for (int k = 0; k < Down; ++k) {
            out[j * Down + k] = a + slope * static_cast<float>(k);
        }
    }
    // Frames left over when the count does not divide evenly repeat the last low sample: 7 frames
    // at Down 2 make 3 blocks, and frame 6 takes low[3].
    for (int i = blocks * Down; i < frames; ++i) {
        out[i] = low[blocks];
    }
    return out;
}

// Calls sample(t, rate, invRate) for each frame of `seconds` at the music rate / Down.
template <int Down, class F>
std::vector<float> Render(double seconds, F&& sample) {
    const int frames = FramesOf(seconds);
    const float rate = kMusicRate / Down;
    const float inv = 1.0f / rate;
    // Two spare samples at a reduced rate: one for the slope of the last block, one for the frames
    // left over by the division.
    std::vector<float> low(Down == 1 ? frames : frames / Down + 2);
    // Samples are asked for strictly in order, once each. The instruments rely on it, as they keep
    // phases, filters and envelopes in captured variables that move on with every call.
    for (std::size_t i = 0; i < low.size(); ++i) {
        low[i] = sample(static_cast<float>(i) * inv, rate, inv);
    }
    if constexpr (Down == 1) {
        return low;
    } else {
        return Upsample<Down>(low, frames);
    }
}

// Takes the rate as an argument because an instrument under Render<2> steps at 11025 Hz. The music
// rate's factor would make its decays last twice as long there.
float DecayFactorAt(float seconds, float rate) {
    return std::exp(-1.0f / (seconds * rate));
}

// Saw with a sub-octave sine through a plucked low-pass: the driving bass.
std::vector<float> Bass(float duration, float midi, float velocity, float bright) {
    const float f = Midi(midi);
    const float release = 0.03f;
    Phase saw;
    Phase sub;
    OnePole lp1;
    OnePole lp2;
    float filterEnv = 1.0f;
    float kf = 0.0f;
    return Render<2>(duration + release, [&](float t, float rate, float inv) {
        // The rate is known only inside the callback, so the factor is worked out on the first
        // call. Zero can mark it as unset because the factor itself lies just below 1.
        if (kf == 0.0f) {
            kf = DecayFactorAt(0.07f, rate);
        }
        const float x =
            0.7f * Saw(saw.Next(f, inv), f * inv) + 0.6f * Sine(sub.Next(f * 0.5f, inv));
        // The cutoff falls towards 220 Hz as the envelope decays. At a brightness of 0.6 it starts
        // at 220 + 1440 = 1660 Hz.
        lp1.SetCutoff(220.0f + bright * 2400.0f * filterEnv, rate);
        // The second filter stage borrows the coefficient. Two stages in series fall off at 12 dB
        // per octave, twice as steep as one.
        lp2.a = lp1.a;
        filterEnv *= kf;
        return lp2.Low(lp1.Low(x)) * AttackRelease(t, 0.004f, duration, release) * velocity;
    });
}

// Narrow pulse with a closing filter: arpeggios.
std::vector<float> Pluck(float duration, float midi, float velocity, float bright) {
    const float f = Midi(midi);
    // The extra 0.1 s lets the note ring past its written length; the edge below closes it.
    const float length = duration + 0.1f;
    Phase phase;
    Svf filter;
    float env = 1.0f;
    float amp = 1.0f;
    float kEnv = 0.0f;
    float kAmp = 0.0f;
    int n = 0;
    return Render<1>(length, [&](float t, float rate, float inv) {
        if (n == 0) {
            kEnv = DecayFactorAt(0.08f, rate);
            kAmp = DecayFactorAt(0.16f, rate);
        }
        // Setting the filter costs a tangent, so it is done every 16 samples, about 0.7 ms, which
        // is fine enough for this sweep. At brightness 0.7 the cutoff starts at 500 + 4550 = 5050
        // Hz.
        if (n++ % 16 == 0) {
            filter.Set(500.0f + bright * 6500.0f * env, 0.9f, rate);
        }
        env *= kEnv;
        amp *= kAmp;
        filter.Process(Pulse(phase.Next(f, inv), f * inv, 0.25f));
        // Ramps of 2 ms in and 10 ms out keep the note from clicking at its ends. The max below
        // catches a slightly negative value should rounding put the last sample past the length.
        const float edge = std::min(std::min(t / 0.002f, (length - t) / 0.01f), 1.0f);
        return filter.low * amp * std::max(edge, 0.0f) * velocity;
    });
}

// Two detuned saws with delayed vibrato: the lead voice.
std::vector<float> Lead(float duration, float midi, float velocity) {
    const float f = Midi(midi);
    const float release = 0.12f;
    Phase a;
    Phase b;
    Phase vibrato;
    OnePole lp1;
    OnePole lp2;
    float settle = 1.0f;
    float kSettle = 0.0f;
    return Render<1>(duration + release, [&](float t, float rate, float inv) {
        if (kSettle == 0.0f) {
            kSettle = DecayFactorAt(0.1f, rate);
            lp1.SetCutoff(2800.0f, rate);
            lp2.a = lp1.a;
        }
        // Vibrato waits 0.15 s, then grows over 0.25 s to a swing of 0.5 % in pitch, so quick
        // notes stay straight and held ones come alive.
        const float depth = t < 0.15f ? 0.0f : std::min((t - 0.15f) * 4.0f, 1.0f) * 0.005f;
        // Both saws follow the same vibrato and stay a fixed ratio apart. Around 440 Hz they run
        // at about 441.5 and 438.5 Hz and beat some three times a second.
        const float fv = f * (1.0f + depth * Sine(vibrato.Next(5.5f, inv)));
        const float x =
            Saw(a.Next(fv * 1.0035f, inv), fv * inv) + Saw(b.Next(fv * 0.9965f, inv), fv * inv);
        // The settling decay starts when the attack ends. There the body is 0.8 + 0.2 * 1 = 1,
        // which meets the top of the ramp without a jump, and it then sinks towards 0.8.
        if (t >= 0.01f) {
            settle *= kSettle;
        }
        const float body = t < 0.01f ? t / 0.01f : 0.8f + 0.2f * settle;
        const float amp =
            t < duration ? body : body * std::max(0.0f, 1.0f - (t - duration) / release);
        return lp2.Low(lp1.Low(x)) * 0.5f * amp * velocity;
    });
}

// Slow detuned saws, one each side: the pad of a whole chord, given as the MIDI notes it
// holds. Writes two channels.
void PadChord(float duration, const std::array<float, 4>& notes, float velocity,
              std::vector<float>& left, std::vector<float>& right) {
    constexpr int kDown = 2;
    constexpr int kNotes = 4;
    const float release = 0.5f;
    const int frames = FramesOf(duration + release);
    const float rate = kMusicRate / kDown;
    const float inv = 1.0f / rate;
    // Sized as in Render, with the spare samples that Upsample reads.
    std::vector<float> lowL(frames / kDown + 2);
    std::vector<float> lowR(lowL.size());
    std::array<Phase, kNotes> phaseL{};
    std::array<Phase, kNotes> phaseR{};
    std::array<float, kNotes> stepL{};
    std::array<float, kNotes> stepR{};
    for (int n = 0; n < kNotes; ++n) {
        const float f = Midi(notes[n]);
        // The left channel is tuned 0.5 % up and the right 0.5 % down. The width of the pad comes
        // from this difference, along with the phases below.
        stepL[n] = f * 1.005f;
        stepR[n] = f * 0.995f;
        // Staggered starts on the left keep the saw edges from lining up at the first sample. The
        // fourth note gets 1.24, which the next line brings back to 0.24, since Saw expects a
        // phase in [0, 1).
        phaseL[n].value = 0.31f * static_cast<float>(n + 1);
        phaseL[n].value -= static_cast<float>(static_cast<int>(phaseL[n].value));
    }
    // Every voice shares the filter and the envelope, so the sum is filtered once.
    OnePole la1, la2, lb1, lb2;
    la1.SetCutoff(1100.0f, rate);
    // All four stages use one coefficient, but each channel keeps its own filter memory.
    la2.a = lb1.a = lb2.a = la1.a;
    for (std::size_t i = 0; i < lowL.size(); ++i) {
        const float t = static_cast<float>(i) * inv;
        float sumL = 0.0f;
        float sumR = 0.0f;
        for (int n = 0; n < kNotes; ++n) {
            sumL += Saw(phaseL[n].Next(stepL[n], inv), stepL[n] * inv);
            sumR += Saw(phaseR[n].Next(stepR[n], inv), stepR[n] * inv);
        }
        const float amp = AttackRelease(t, 0.3f, duration, release) * velocity * 0.5f;
        lowL[i] = la2.Low(la1.Low(sumL)) * amp;
        lowR[i] = lb2.Low(lb1.Low(sumR)) * amp;
    }
    left = Upsample<kDown>(lowL, frames);
    right = Upsample<kDown>(lowR, frames);
}

// Three saws with a filter that opens on the attack: fanfare brass.
std::vector<float> Brass(float duration, float midi, float velocity) {
    const float f = Midi(midi);
    const float release = 0.15f;
    Phase a;
    Phase b;
    Phase c;
    // Offset start phases spread the jumps of the three saws, which would otherwise begin as one
    // tall edge.
    b.value = 0.4f;
    c.value = 0.7f;
    Phase vibrato;
    OnePole lp1;
    OnePole lp2;
    int n = 0;
    return Render<2>(duration + release, [&](float t, float rate, float inv) {
        // Refreshed every 8 samples at the halved rate, about 0.7 ms. The cutoff climbs from 400
        // to 3600 Hz in 50 ms, then eases to 2640 Hz over the next 200 ms.
        if (n++ % 8 == 0) {
            const float open =
                t < 0.05f ? t / 0.05f : 1.0f - 0.3f * std::min((t - 0.05f) / 0.2f, 1.0f);
            lp1.SetCutoff(400.0f + 3200.0f * open, rate);
            lp2.a = lp1.a;
        }
        // Vibrato of 0.4 % sets in after 0.2 s, so the short notes of a fanfare's run have none
        // before their release. Its phase moves on from the start either way.
        const float fv = f * (1.0f + (t > 0.2f ? 0.004f : 0.0f) * Sine(vibrato.Next(5.0f, inv)));
        const float dt = fv * inv;
        const float x = Saw(a.Next(fv, inv), dt) + Saw(b.Next(fv * 1.003f, inv), dt) +
                        Saw(c.Next(fv * 0.997f, inv), dt);
        return lp2.Low(lp1.Low(x)) * 0.35f * AttackRelease(t, 0.02f, duration, release) * velocity;
    });
}

// Sine partials of a struck bar.
std::vector<float> Bell(float duration, float midi, float velocity) {
    const float f = Midi(midi);
    const float length = duration + 0.6f;
    Phase p1;
    Phase p2;
    float e1 = 1.0f;
    float e2 = 1.0f;
    float k1 = 0.0f;
    float k2 = 0.0f;
    float upper = 0.35f;
    return Render<2>(length, [&](float t, float rate, float inv) {
        if (k1 == 0.0f) {
            // Longer notes also ring longer: a duration of 0.3 s gives the fundamental a time
            // constant of 0.65 s. The upper partial has a fixed 0.25 s, so the strike is bright
            // and the tail nearly a pure sine.
            k1 = DecayFactorAt(0.5f + duration * 0.5f, rate);
            k2 = DecayFactorAt(0.25f, rate);
            // A partial above the rate's limit would fold back as a wrong note.
            upper = f * 2.76f < 0.45f * rate ? 0.35f : 0.0f;
        }
        // The limit is 0.45 * 11025, about 4961 Hz, so the upper partial sounds up to MIDI note 93
        // (1760 Hz, partial at 4858 Hz) and is dropped from 94 on.
        const float x = Sine(p1.Next(f, inv)) * e1 + upper * Sine(p2.Next(f * 2.76f, inv)) * e2;
        e1 *= k1;
        e2 *= k2;
        const float edge = std::min(std::min(t / 0.001f, (length - t) / 0.01f), 1.0f);
        return x * std::max(edge, 0.0f) * velocity * 0.6f;
    });
}

// The pitch drops from 160 Hz towards 45 Hz with a 30 ms time constant, and a burst of noise a few
// milliseconds long gives the beater's click. One noise value is drawn per sample, so a change of
// length also shifts what later noisy sounds in the piece draw.
std::vector<float> Kick(float velocity, Noise& noise) {
    std::vector<float> out(FramesOf(0.35));
    Phase phase;
    float amp = 1.0f;
    const float kAmp = DecayFactor(0.16f);
    float sweep = 1.0f;
    const float kSweep = DecayFactor(0.03f);
    float click = 1.0f;
    const float kClick = DecayFactor(0.002f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float x =
            Sine(phase.Next(45.0f + 115.0f * sweep, kMusicInv)) * amp + noise.Next() * click * 0.3f;
        sweep *= kSweep;
        amp *= kAmp;
        click *= kClick;
        // The envelope is applied before Drive, so the loud start is squashed and the tail passes
        // almost unchanged. Velocity comes after it and changes loudness without changing the
        // grit.
        out[i] = Drive(x * 1.5f, 1.0f) * velocity;
    }
    return out;
}

// A 185 Hz triangle gives the drum's body and filtered noise its wires. The body decays twice as
// fast (0.04 s against 0.08 s), so the hit ends as hiss.
std::vector<float> Snare(float velocity, Noise& noise) {
    std::vector<float> out(FramesOf(0.25));
    Phase phase;
    Svf filter;
    filter.Set(2000.0f, 0.7f, kMusicRate);
    float tone = 1.0f;
    const float kTone = DecayFactor(0.04f);
    float hiss = 1.0f;
    const float kHiss = DecayFactor(0.08f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        filter.Process(noise.Next());
        const float x = 0.5f * Triangle(phase.Next(185.0f, kMusicInv)) * tone +
                        (0.7f * filter.band + 0.4f * filter.high) * hiss;
        tone *= kTone;
        hiss *= kHiss;
        out[i] = x * velocity;
    }
    return out;
}

std::vector<float> Hat(float velocity, bool open, Noise& noise) {
    // Length and decay change together: an open hat rings for 0.4 s, a closed one for 0.08 s, and
    // both have faded to a few hundredths by their last sample.
    std::vector<float> out(FramesOf(open ? 0.4 : 0.08));
    OnePole hp1;
    OnePole hp2;
    hp1.SetCutoff(7000.0f, kMusicRate);
    hp2.a = hp1.a;
    float amp = 1.0f;
    const float k = DecayFactor(open ? 0.12f : 0.022f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = hp2.High(hp1.High(noise.Next())) * amp * velocity * 0.6f;
        amp *= k;
    }
    return out;
}

std::vector<float> Crash(float velocity, Noise& noise) {
    // At a time constant of 0.5 s the noise is down to about 4 % after 1.6 s, so stopping there is
    // hard to hear.
    std::vector<float> out(FramesOf(1.6));
    OnePole hp;
    hp.SetCutoff(3500.0f, kMusicRate);
    float amp = 1.0f;
    const float k = DecayFactor(0.5f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = hp.High(noise.Next()) * amp * velocity * 0.45f;
        amp *= k;
    }
    return out;
}

// A deep hit: a long kick under a rumble of low-passed noise.
std::vector<float> Boom(float velocity, Noise& noise) {
    std::vector<float> out(FramesOf(1.2));
    Phase phase;
    OnePole lp;
    lp.SetCutoff(300.0f, kMusicRate);
    float amp = 1.0f;
    const float kAmp = DecayFactor(0.35f);
    float sweep = 1.0f;
    const float kSweep = DecayFactor(0.06f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float x =
            Sine(phase.Next(32.0f + 90.0f * sweep, kMusicInv)) + 1.6f * lp.Low(noise.Next());
        sweep *= kSweep;
        amp *= kAmp;
        // As in the kick, the decay sits inside Drive: the rumble is thick at the hit and thins
        // out as it fades.
        out[i] = Drive(x * amp * 1.4f, 1.0f) * velocity;
    }
    return out;
}

// ---- Harmony helpers ----

struct Chord {
    int root;                  // bass note, MIDI
    std::array<int, 4> tones;  // intervals above the root; the fourth repeats the octave
};

constexpr std::array<int, 4> kMinor = {0, 3, 7, 12};
constexpr std::array<int, 4> kMajor = {0, 4, 7, 12};
// The seventh chords hold 11 or 10 in the fourth place instead of the octave, so code that reads
// tones[3] gets the seventh there.
constexpr std::array<int, 4> kMajor7 = {0, 4, 7, 11};
constexpr std::array<int, 4> kMinor7 = {0, 3, 7, 10};

// The melodies use it in beats. VictoryFanfare and GameOver have no grid and fill the same two
// fields with seconds.
struct Note {
    float beat;  // from the bar's start
    float beats;
    int midi;
};

// The beat grid of one piece.
struct Grid {
    double beat;  // seconds
    // Every bar has four beats. With a beat of 0.5 s a bar lasts 2 s, and At(2, 1.5) is 4 + 0.75 =
    // 4.75 s.
    double Bar(int bar) const { return bar * 4.0 * beat; }
    double At(int bar, double beats) const { return Bar(bar) + beats * beat; }
    double Sixteenth() const { return beat / 4.0; }
};

void AddPadChord(Track& track, double start, float duration, const Chord& chord, int octave,
                 float velocity) {
    const float base = static_cast<float>(chord.root + octave);
    const auto tone = [&](int i) { return base + static_cast<float>(chord.tones[i]); };
    // Spread voicing: root, fifth, top tone, and the third an octave higher, which keeps the low
    // end open. A minor chord on 45 with octave 12 gives 57, 64, 69 and 72.
    const std::array<float, 4> notes = {tone(0), tone(2), tone(3), tone(1) + 12.0f};
    // The key tells chords apart by their root and their third and top intervals.
    const float shape = static_cast<float>(chord.tones[1] * 100 + chord.tones[3]);
    const int pad = track.Note(kPad, duration, base, velocity, shape, [duration, notes, velocity] {
        Sound sound;
        PadChord(duration, notes, velocity, sound.left, sound.right);
        return sound;
    });
    track.PlaceStereo(Bus::Ducked, start, pad);
}

int BassNote(Track& track, float duration, float midi, float velocity, float bright) {
    // The key lists every value that shapes the samples. A parameter added to Bass must enter the
    // key too, or notes that differ in it would share one sound.
    return track.Note(kBass, duration, midi, velocity, bright,
                      MonoOf([=] { return Bass(duration, midi, velocity, bright); }));
}

int BellNote(Track& track, float duration, float midi, float velocity) {
    return track.Note(kBell, duration, midi, velocity, 0.0f,
                      MonoOf([=] { return Bell(duration, midi, velocity); }));
}

int CrashSound(Track& track, float velocity) {
    // Added without a key, so each crash draws noise of its own and two in one piece do not sound
    // identical.
    return track.Once(FromNoise(track, [velocity](Noise& n) { return Crash(velocity, n); }));
}

int BoomSound(Track& track, float velocity) {
    return track.Once(FromNoise(track, [velocity](Noise& n) { return Boom(velocity, n); }));
}

int BrassSound(Track& track, float duration, float midi, float velocity) {
    return track.Once(MonoOf([=] { return Brass(duration, midi, velocity); }));
}

void AddKick(Track& track, double start, float velocity) {
    // Kicks of equal velocity share one sound, click included, so noise is drawn just for the
    // first kick at each velocity.
    const int kick =
        NoisyNote(track, kKick, velocity, [velocity](Noise& n) { return Kick(velocity, n); });
    track.Place(Bus::Main, start, kick, 0.0f);
    track.MarkKick(start);
}

// Drum hits come in a few takes, made once and placed at any loudness.
constexpr int kTakes = 4;

void AddSnare(Track& track, double start, float velocity, float pan) {
    // A number is drawn for each hit, even when the take already exists. That keeps the choice of
    // takes independent of which ones have been made.
    const float take = static_cast<float>(track.Rng().NextU32() % kTakes);
    // Rendered at full velocity and scaled when placed, so four takes serve every loudness.
    const int hit = NoisyNote(track, kSnare, take, [](Noise& n) { return Snare(1.0f, n); });
    track.Place(Bus::Main, start, hit, pan, velocity);
}

void AddHat(Track& track, double start, float velocity, bool open, float pan) {
    const float take = static_cast<float>(track.Rng().NextU32() % kTakes);
    const int hit = NoisyNote(track, open ? kOpenHat : kHat, take,
                              [open](Noise& n) { return Hat(1.0f, open, n); });
    track.Place(Bus::Main, start, hit, pan, velocity);
}

// Sixteenth-note arpeggio over a bar with a dotted-eighth echo on the other side.
void AddArpBar(Track& track, const Grid& grid, int bar, const Chord& chord, int octave,
               const std::array<int, 8>& pattern, float velocity, float bright, int step = 1) {
    const double sixteenth = grid.Sixteenth();
    for (int s = 0; s < 16; s += step) {
        // The pattern has eight steps, so at the default step of 1 it runs twice through the bar.
        const int interval = chord.tones[pattern[(s / step) % 8]];
        const float midi = static_cast<float>(chord.root + octave + interval);
        const double start = grid.Bar(bar) + s * sixteenth;
        // Notes alternate sides and each echo lands opposite its note, at 0.35 of the level, three
        // sixteenths later: 0.375 s at 120 beats per minute.
        const float pan = (s / step) % 2 == 0 ? -0.35f : 0.35f;
        const float accent = s % 4 == 0 ? 1.0f : 0.75f;
        // A note fills 90 % of its slot, and Pluck adds its own 0.1 s tail.
        const float duration = static_cast<float>(sixteenth * step * 0.9);
        const float v = velocity * accent;
        const int note = track.Note(kPluck, duration, midi, v, bright,
                                    MonoOf([=] { return Pluck(duration, midi, v, bright); }));
        track.Place(Bus::Main, start, note, pan);
        track.Place(Bus::Main, start + 3.0 * sixteenth, note, -pan, 0.35f);
    }
}

void AddMelody(Track& track, const Grid& grid, int bar, const std::vector<Note>& notes,
               float velocity, float pan) {
    for (const Note& n : notes) {
        // Slightly shorter than written, which leaves room for the release. One beat of 0.5 s is
        // held for 0.46 s and has faded by 0.58 s, so it overlaps the next note by just 0.08 s.
        const float duration = static_cast<float>(n.beats * grid.beat * 0.92);
        const float midi = static_cast<float>(n.midi);
        const int note = track.Note(kLead, duration, midi, velocity, 0.0f,
                                    MonoOf([=] { return Lead(duration, midi, velocity); }));
        track.Place(Bus::Main, grid.At(bar, n.beat), note, pan);
        track.Place(Bus::Main, grid.At(bar, n.beat) + 3.0 * grid.Sixteenth(), note, -pan, 0.25f);
    }
}

}  // namespace

// Twelve bars of 2 s, 24 s in all, built up in sections of four: a softer opening, the melody from
// bar 4, and sixteenth hats from bar 8.
MusicPiece MusicComposer::MainTheme() {
    const Grid grid{0.5};  // 120 beats per minute
    constexpr int kBars = 12;
    Track track(grid.Bar(kBars), true, 0x5EED0001u);
    // A minor, F, C and G twice, then F, G, E minor and A minor. The list and the melody below
    // must stay in step, as melody bar i sounds over chord 4 + i.
    const std::array<Chord, kBars> chords = {{{45, kMinor},
                                              {41, kMajor},
                                              {48, kMajor},
                                              {43, kMajor},
                                              {45, kMinor},
                                              {41, kMajor},
                                              {48, kMajor},
                                              {43, kMajor},
                                              {41, kMajor},
                                              {43, kMajor},
                                              {40, kMinor},
                                              {45, kMinor}}};
    const std::array<int, 8> bassOctaves = {0, 0, 12, 0, 0, 0, 12, 0};
    const std::array<int, 8> arp = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = chords[bar];
        AddPadChord(track, grid.Bar(bar), static_cast<float>(grid.Bar(1) * 0.95), chord, 12, 0.22f);
        // Eighths on the root, with the octave above on the third and seventh. Each lasts 0.2 s
        // plus a 0.03 s release, inside its 0.25 s slot, so the bass notes never overlap.
        for (int e = 0; e < 8; ++e) {
            const auto& note =
                BassNote(track, 0.2f, static_cast<float>(chord.root + bassOctaves[e]),
                         e % 2 == 0 ? 0.9f : 0.7f, 0.6f);
            track.Place(Bus::Ducked, grid.At(bar, e * 0.5), note, 0.0f);
        }
        AddArpBar(track, grid, bar, chord, 24, arp, bar < 4 ? 0.16f : 0.22f, bar < 4 ? 0.4f : 0.7f);
        for (int beat = 0; beat < 4; ++beat) {
            AddKick(track, grid.At(bar, beat), 0.95f);
            // The open hat falls on the last off-beat of every second bar and leads into the next
            // one.
            const bool open = beat == 3 && bar % 2 == 1;
            AddHat(track, grid.At(bar, beat + 0.5), open ? 0.5f : 0.4f, open, 0.25f);
            if (bar >= 8) {
                AddHat(track, grid.At(bar, beat + 0.25), 0.18f, false, -0.25f);
                AddHat(track, grid.At(bar, beat + 0.75), 0.18f, false, -0.25f);
            }
        }
        if (bar >= 2) {
            AddSnare(track, grid.At(bar, 1), 0.7f, 0.05f);
            AddSnare(track, grid.At(bar, 3), 0.7f, 0.05f);
        }
    }
    // Turnaround fill into the loop point.
    for (int s = 0; s < 4; ++s) {
        // Four sixteenths on the last beat, rising from 0.35 to 0.71. The first lands together
        // with the regular snare on beat 3.
        AddSnare(track, grid.At(kBars - 1, 3.0 + s * 0.25), 0.35f + 0.12f * static_cast<float>(s),
                 -0.1f);
    }
    track.Place(Bus::Main, 0.0, CrashSound(track, 0.6f), 0.3f);
    track.Place(Bus::Main, grid.Bar(4), CrashSound(track, 0.5f), -0.3f);
    track.Place(Bus::Main, grid.Bar(8), CrashSound(track, 0.5f), 0.3f);

    const std::array<std::vector<Note>, 8> melody = {{
        {{0, 1, 76}, {1, 0.5f, 74}, {1.5f, 0.5f, 72}, {2, 1, 74}, {3, 1, 76}},
        {{0, 2, 72}, {2, 1, 69}, {3, 1, 72}},
        {{0, 1.5f, 79}, {1.5f, 0.5f, 76}, {2, 1, 74}, {3, 1, 72}},
        {{0, 3, 74}, {3, 1, 71}},
        {{0, 1, 81}, {1, 0.5f, 79}, {1.5f, 0.5f, 77}, {2, 1, 76}, {3, 1, 72}},
        {{0, 2, 74}, {2, 2, 79}},
        {{0, 1, 76}, {1, 1, 79}, {2, 1, 83}, {3, 1, 79}},
        {{0, 3, 81}},
    }};
    for (int i = 0; i < 8; ++i) {
        AddMelody(track, grid, 4 + i, melody[i], 0.32f, 0.1f);
    }
    track.Finish(0.55f);
    return track;
}

// Twelve bars of 1.6 s, 19.2 s in all. The harmony circles E minor and ends on two bars of B
// major, the chord that pulls back to E minor at the start of the loop.
MusicPiece MusicComposer::BossThemeLoop() {
    const Grid grid{0.4};  // 150 beats per minute
    constexpr int kBars = 12;
    Track track(grid.Bar(kBars), true, 0x5EED0002u);
    const std::array<Chord, kBars> chords = {{{40, kMinor},
                                              {40, kMinor},
                                              {36, kMajor},
                                              {38, kMajor},
                                              {40, kMinor},
                                              {40, kMinor},
                                              {36, kMajor},
                                              {35, kMajor},
                                              {33, kMinor},
                                              {36, kMajor},
                                              {35, kMajor},
                                              {35, kMajor}}};
    // Galloping sixteenths, octave jumps on the off-beats.
    const std::array<int, 16> gallop = {0, 0, 12, 0, 0, 12, 0, 0, 0, 0, 12, 0, 0, 12, 0, 7};
    const std::array<int, 8> arp = {0, 2, 1, 3, 0, 2, 1, 2};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = chords[bar];
        AddPadChord(track, grid.Bar(bar), static_cast<float>(grid.Bar(1) * 0.95), chord, 12, 0.16f);
        // A note on every sixteenth, the last one a fifth above the root. At 0.085 s plus the 0.03
        // s release each overlaps the next by about 15 ms, so the line runs on without gaps.
        for (int s = 0; s < 16; ++s) {
            const auto& note = BassNote(track, 0.085f, static_cast<float>(chord.root + gallop[s]),
                                        s % 4 == 0 ? 1.0f : 0.75f, 0.9f);
            track.Place(Bus::Ducked, grid.At(bar, s * 0.25), note, 0.0f);
        }
        AddArpBar(track, grid, bar, chord, 36, arp, 0.15f, 0.9f);
        for (int beat = 0; beat < 4; ++beat) {
            AddKick(track, grid.At(bar, beat), 1.0f);
            for (int s = 0; s < 4; ++s) {
                // The third sixteenth of each beat, the off-beat, is twice as loud as the others,
                // and the hits alternate between left and right.
                AddHat(track, grid.At(bar, beat + s * 0.25), s == 2 ? 0.4f : 0.2f, false,
                       s % 2 ? 0.3f : -0.3f);
            }
        }
        AddKick(track, grid.At(bar, 2.75), 0.7f);
        AddSnare(track, grid.At(bar, 1), 0.8f, 0.0f);
        AddSnare(track, grid.At(bar, 3), 0.8f, 0.0f);
        // Bars 3, 7 and 11 close their section with two more snares after the one on beat 3.
        if (bar % 4 == 3) {
            AddSnare(track, grid.At(bar, 3.5), 0.5f, 0.1f);
            AddSnare(track, grid.At(bar, 3.75), 0.6f, -0.1f);
        }
    }
    track.Place(Bus::Main, 0.0, CrashSound(track, 0.7f), 0.3f);
    track.Place(Bus::Main, grid.Bar(8), CrashSound(track, 0.6f), -0.3f);

    const std::array<std::vector<Note>, 8> melody = {{
        {{0, 1.5f, 76}, {1.5f, 0.5f, 79}, {2, 1, 83}, {3, 1, 81}},
        {{0, 1, 79}, {1, 1, 78}, {2, 2, 76}},
        {{0, 1.5f, 79}, {1.5f, 0.5f, 76}, {2, 1, 84}, {3, 1, 83}},
        {{0, 2, 78}, {2, 2, 75}},
        {{0, 1, 76}, {1, 1, 81}, {2, 1, 84}, {3, 1, 83}},
        {{0, 2, 79}, {2, 2, 76}},
        {{0, 1, 78}, {1, 1, 81}, {2, 2, 87}},
        {{0, 3, 83}},
    }};
    for (int i = 0; i < 8; ++i) {
        AddMelody(track, grid, 4 + i, melody[i], 0.3f, -0.1f);
    }
    track.Finish(0.6f);
    return track;
}

// Seven seconds that do not repeat, with layers that build up together. The riser starts at 3 s
// and lasts 4 s, the lead starts at 4 s and lasts 3 s, so both peak exactly at the end; a change
// of kLength means moving them as well.
MusicPiece MusicComposer::BossIntro() {
    constexpr double kLength = 7.0;
    Track track(kLength, false, 0x5EED0003u);

    // A low drone whose filter opens over the whole intro.
    const int drone = track.Once([] {
        Sound sound;
        std::vector<float>& left = sound.left;
        std::vector<float>& right = sound.right;
        left.resize(FramesOf(kLength));
        right.resize(left.size());
        Phase a;
        Phase b;
        Phase c;
        OnePole lpl1, lpl2, lpr1, lpr2;
        // E1, about 41 Hz, for the sine. The saws sit an octave higher, one slightly sharp on the
        // left and one slightly flat on the right, while the sine is the same in both channels and
        // stays in the middle.
        const float f = Midi(28.0f);
        for (std::size_t i = 0; i < left.size(); ++i) {
            const float t = static_cast<float>(i) * kMusicInv;
            const float u = t / static_cast<float>(kLength);
            if (i % 32 == 0) {
                // The square keeps the filter dark for long and opens it late: 140 Hz at the
                // start, 565 Hz halfway, 1840 Hz at the end.
                lpl1.SetCutoff(140.0f + 1700.0f * u * u, kMusicRate);
                lpl2.a = lpr1.a = lpr2.a = lpl1.a;
            }
            // A quick fade over 0.3 s avoids a click, on top of the slow swell from 0.35 to full
            // level.
            const float amp = (0.35f + 0.65f * u) * std::min(t / 0.3f, 1.0f);
            const float sub = 0.8f * Sine(c.Next(f, kMusicInv));
            left[i] =
                (lpl2.Low(lpl1.Low(Saw(a.Next(f * 2.003f, kMusicInv), f * 2.0f * kMusicInv))) +
                 sub) *
                amp;
            right[i] =
                (lpr2.Low(lpr1.Low(Saw(b.Next(f * 1.997f, kMusicInv), f * 2.0f * kMusicInv))) +
                 sub) *
                amp;
        }
        return sound;
    });
    track.PlaceStereo(Bus::Main, 0.0, drone, 0.5f, 0.5f);
    // Impacts every bar, each harder.
    for (int i = 0; i < 4; ++i) {
        // The spacing of 1.6 s is one bar of BossThemeLoop, so the intro already moves at the
        // tempo that follows. Velocity rises from 0.55 to 1.0.
        track.Place(Bus::Main, 1.6 * i, BoomSound(track, 0.55f + 0.15f * static_cast<float>(i)),
                    0.0f);
    }
    // Noise riser from 3 s to the end.
    const int riser = track.Once(FromNoise(track, [](Noise& noise) {
        std::vector<float> riser(FramesOf(4.0));
        Svf filter;
        for (std::size_t i = 0; i < riser.size(); ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(riser.size());
            if (i % 32 == 0) {
                // The cutoff climbs from 300 to 6300 Hz while the level below follows the same
                // square, so pitch and loudness surge together.
                filter.Set(300.0f + 6000.0f * u * u, 1.2f, kMusicRate);
            }
            filter.Process(noise.Next());
            riser[i] = filter.band * u * u * 0.8f;
        }
        return riser;
    }));
    track.Place(Bus::Main, 3.0, riser, 0.0f);
    // Tension pulse of eighths from the third impact, an octave up for the last bar.
    for (int e = 0; e < 19; ++e) {
        const double start = 3.2 + 0.2 * e;
        // Notes 0 to 11 play E3 and notes 12 to 18, from 5.6 s on, play E4.
        const float midi = start < 5.6 ? 52.0f : 64.0f;
        const float bright = 0.4f + 0.03f * static_cast<float>(e);
        // Brightness differs on every pulse, from 0.4 to 0.94, so no two could share a keyed note.
        track.Place(Bus::Main, start,
                    track.Once(MonoOf([=] { return Pluck(0.15f, midi, 0.35f, bright); })),
                    e % 2 ? 0.3f : -0.3f);
    }
    // Snare roll tightening into the boss loop.
    for (double t = 5.4, gap = 0.2; t < kLength - 0.02;
         t += gap, gap = std::max(gap * 0.85, 0.05)) {
        // Hits fall at 5.4, 5.6, 5.77 and about 5.91 s, each gap 0.85 of the one before until it
        // reaches 0.05 s. Velocity grows with time, from 0.3 towards 0.9.
        const float u = static_cast<float>((t - 5.4) / (kLength - 5.4));
        AddSnare(track, t, 0.3f + 0.6f * u, 0.0f);
    }
    // A rising lead, like an alarm climbing.
    const int lead = track.Once(MonoOf([] {
        std::vector<float> lead(FramesOf(3.0));
        Phase p;
        OnePole lp;
        lp.SetCutoff(2500.0f, kMusicRate);
        for (std::size_t i = 0; i < lead.size(); ++i) {
            const float t = static_cast<float>(i) * kMusicInv;
            // An even climb of one octave in pitch: halfway, at 1.5 s, it passes MIDI note 70. The
            // phase is accumulated, so the changing frequency leaves no jumps in the wave.
            const float f = Glide(t, Midi(64.0f), Midi(76.0f), 3.0f);
            lead[i] = lp.Low(Saw(p.Next(f, kMusicInv), f * kMusicInv)) * (t / 3.0f) * 0.3f;
        }
        return lead;
    }));
    track.Place(Bus::Main, 4.0, lead, 0.15f);
    track.Finish(0.0f);
    return track;
}

// Eight bars of 2.4 s, 19.2 s in all. It is the calmest of the loops: two long bass notes a bar,
// bells instead of the plucked arpeggio, and light drums from bar 2.
MusicPiece MusicComposer::MenuTheme() {
    const Grid grid{0.6};  // 100 beats per minute
    constexpr int kBars = 8;
    Track track(grid.Bar(kBars), true, 0x5EED0004u);
    const std::array<Chord, kBars> chords = {{{41, kMajor7},
                                              {43, kMajor},
                                              {40, kMinor7},
                                              {45, kMinor7},
                                              {41, kMajor7},
                                              {43, kMajor},
                                              {40, kMinor7},
                                              {45, kMinor7}}};
    const std::array<int, 8> arp = {0, 1, 2, 3, 1, 2, 3, 2};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = chords[bar];
        AddPadChord(track, grid.Bar(bar), static_cast<float>(grid.Bar(1) * 0.97), chord, 12, 0.3f);
        for (int half = 0; half < 2; ++half) {
            const auto& note = BassNote(track, static_cast<float>(grid.beat * 1.8),
                                        static_cast<float>(chord.root), 0.6f, 0.15f);
            track.Place(Bus::Ducked, grid.At(bar, half * 2.0), note, 0.0f);
        }
        for (int e = 0; e < 8; ++e) {
            const int interval = chord.tones[arp[e]];
            // Each bell is given 0.3 s and rings 0.6 s more, so three overlap at a time and blur
            // into the chord. The offset of 36 lifts them three octaves above the bass.
            const auto& note = BellNote(track, static_cast<float>(grid.beat * 0.5),
                                        static_cast<float>(chord.root + 36 + interval), 0.2f);
            const float pan = e % 2 == 0 ? -0.4f : 0.4f;
            track.Place(Bus::Main, grid.At(bar, e * 0.5), note, pan);
        }
        if (bar >= 2) {
            AddKick(track, grid.At(bar, 0), 0.6f);
            AddKick(track, grid.At(bar, 2), 0.6f);
            AddSnare(track, grid.At(bar, 1), 0.3f, 0.0f);
            AddSnare(track, grid.At(bar, 3), 0.3f, 0.0f);
            for (int e = 0; e < 8; ++e) {
                // The hats fall midway between the bells, which play on the eighths.
                AddHat(track, grid.At(bar, e * 0.5 + 0.25), 0.15f, false, 0.3f);
            }
        }
    }
    const std::array<std::vector<Note>, 4> melody = {{
        {{0, 2, 81}, {2, 1, 79}, {3, 1, 76}},
        {{0, 3, 79}, {3, 1, 74}},
        {{0, 2, 76}, {2, 1, 79}, {3, 1, 83}},
        {{0, 4, 81}},
    }};
    for (int i = 0; i < 4; ++i) {
        for (const Note& n : melody[i]) {
            // The melody is played by the same bell with longer notes, which therefore ring
            // longer, and it covers the last four bars.
            track.Place(Bus::Main, grid.At(4 + i, n.beat),
                        BellNote(track, static_cast<float>(n.beats * grid.beat),
                                 static_cast<float>(n.midi), 0.35f),
                        0.05f);
        }
    }
    track.Finish(0.35f);
    return track;
}

MusicPiece MusicComposer::RevivalFanfare() {
    Track track(1.0, false, 0x5EED0005u);
    const std::array<int, 3> run = {69, 73, 76};
    for (int i = 0; i < 3; ++i) {
        // Notes 0.08 s apart with a 0.15 s release run into each other, moving from left to right.
        // The chord follows at 0.24 s, where a fourth note would fall.
        track.Place(Bus::Main, 0.08 * i, BrassSound(track, 0.07f, static_cast<float>(run[i]), 0.8f),
                    -0.2f + 0.2f * static_cast<float>(i));
    }
    // The chord must have died away by 1 s, when the run music comes back.
    for (int midi : {57, 69, 73, 76, 81}) {
        // 0.24 + 0.55 plus Brass's release of 0.15 ends at 0.94 s. A longer chord would run into
        // the fade.
        track.Place(Bus::Main, 0.24, BrassSound(track, 0.55f, static_cast<float>(midi), 0.6f),
                    0.0f);
    }
    AddKick(track, 0.24, 0.9f);
    // The crash lasts 1.6 s and is still sounding at 1 s, which is why this piece needs the fade
    // below.
    track.Place(Bus::Main, 0.24, CrashSound(track, 0.5f), 0.2f);
    track.Finish(0.0f);
    // Fade the last 60 ms so the cut at 1 s is soft.
    track.FadeOut(static_cast<int>(0.06 * kRate));
    return track;
}

// The brass call climbs to a C major chord at 1 s, where kick, crash and sparkle join in. The
// longest part, the crash, ends at 2.6 s, inside the piece's 2.8 s.
MusicPiece MusicComposer::VictoryFanfare() {
    Track track(2.8, false, 0x5EED0006u);
    const std::array<Note, 6> call = {{{0.0f, 0.12f, 67},
                                       {0.14f, 0.12f, 72},
                                       {0.28f, 0.12f, 76},
                                       {0.42f, 0.38f, 79},
                                       {0.84f, 0.12f, 76},
                                       {1.0f, 1.3f, 79}}};
    for (const Note& n : call) {
        track.Place(Bus::Main, n.beat, BrassSound(track, n.beats, static_cast<float>(n.midi), 0.8f),
                    0.0f);
    }
    for (int midi : {48, 60, 64, 67, 72}) {
        // Panned by whether the note number is odd: 67 goes right, the other four left.
        track.Place(Bus::Main, 1.0, BrassSound(track, 1.3f, static_cast<float>(midi), 0.55f),
                    midi % 2 ? 0.3f : -0.3f);
    }
    AddKick(track, 1.0, 1.0f);
    track.Place(Bus::Main, 1.0, CrashSound(track, 0.7f), 0.0f);
    for (int i = 0; i < 8; ++i) {
        const std::array<int, 4> sparkle = {84, 88, 91, 96};
        // Two passes over four notes, the second reusing the sounds of the first. The top note,
        // 96, lies above the bell's limit and sounds without its upper partial.
        track.Place(Bus::Main, 1.05 + 0.09 * i,
                    BellNote(track, 0.1f, static_cast<float>(sparkle[i % 4]), 0.25f),
                    i % 2 ? 0.5f : -0.5f);
    }
    track.Finish(0.0f);
    return track;
}

// Four brass notes step down by semitones to E over a held E minor pad, and a boom falls with the
// last of them.
MusicPiece MusicComposer::GameOver() {
    Track track(2.4, false, 0x5EED0007u);
    const std::array<Note, 4> fall = {
        {{0.0f, 0.38f, 67}, {0.45f, 0.38f, 66}, {0.9f, 0.38f, 65}, {1.35f, 0.75f, 64}}};
    for (const Note& n : fall) {
        track.Place(Bus::Main, n.beat, BrassSound(track, n.beats, static_cast<float>(n.midi), 0.7f),
                    0.0f);
    }
    // The notes are given directly, so this pad skips AddPadChord's voicing and its Ducked bus.
    // With its release it lasts 2.1 s.
    const int pad = track.Once([] {
        Sound sound;
        PadChord(1.6f, {40.0f, 47.0f, 52.0f, 55.0f}, 0.5f, sound.left, sound.right);
        return sound;
    });
    track.PlaceStereo(Bus::Main, 0.0, pad);
    track.Place(Bus::Main, 1.35, BoomSound(track, 0.5f), 0.0f);
    track.Finish(0.0f);
    return track;
}

}  // namespace engine
