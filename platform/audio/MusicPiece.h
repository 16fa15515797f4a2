#pragma once

#include "platform/audio/Dsp.h"

#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

/// A piece of music as a score: the sounds it uses and where each one starts. It is
/// written out a stretch at a time (Render), so a long piece never has to exist whole:
/// each stretch makes only the sounds that ring in it, and lets go of them when done.
///
/// The score is laid out at half the output rate (nothing in the music reaches above
/// 11 kHz); Render doubles it, interleaved stereo, not yet levelled. A loop wraps every
/// sound around its end, so notes and echoes that ring past it sound again at the start
/// and the loop point is seamless. The ducked bus (bass, pads) dips after each kick, the
/// pumping of the style. Any stretch comes out exactly as the same frames of the whole.
class MusicPiece {
public:
    enum class Bus { Main, Ducked };

    /// One sound of the score at the score's rate: mono when `right` is empty.
    struct Sound {
        std::vector<float> left;
        std::vector<float> right;
    };
    /// Makes a sound; called again whenever a stretch needs the sound after it was let
    /// go, so it must make the same samples every time.
    using Maker = std::function<Sound()>;

    /// The score's rate and the output rate.
    static constexpr float kScoreRate = dsp::kRate / 2.0f;

    MusicPiece(double seconds, bool loop, std::uint32_t seed);

    /// The noise the piece draws from while it is written, in writing order.
    dsp::Noise& Rng() { return m_Noise; }

    /// The sound of a key made earlier, or -1.
    int Find(int instrument, float a, float b, float c, float d) const;
    /// A sound made once per distinct key and placed any number of times (pieces repeat
    /// their notes a lot). A key seen before keeps its first sound.
    int Note(int instrument, float a, float b, float c, float d, Maker make);
    /// A sound of its own, for one placement.
    int Once(Maker make);

    /// Places a sound, its channels (or its one channel) panned and scaled.
    void Place(Bus bus, double start, int sound, float pan, float gain = 1.0f);
    void PlaceStereo(Bus bus, double start, int sound, float gainL = 1.0f, float gainR = 1.0f);
    void MarkKick(double start);
    /// Ends the score: how deep the ducked bus dips on a kick (0 to 1).
    void Finish(float duckDepth);
    /// The last `frames` output frames fade linearly to silence.
    void FadeOut(int frames) { m_FadeFrames = frames; }

    /// Output frames (twice the score's).
    int Frames() const { return 2 * m_Frames; }
    bool Loops() const { return m_Loop; }
    /// Writes output frames [first, first + count) interleaved; frames past the end are
    /// silence. One thread at a time.
    void Render(int first, int count, float* out);
    /// The whole piece.
    std::vector<float> RenderAll();

private:
    struct Placement {
        long frame;
        int sound;
        float gainL;
        float gainR;
    };

    long FirstFrame(double start) const;
    float DuckAt(long frame) const;
    /// Score frames [lo, hi) of every placement into `out` (stereo, zeroed first).
    void RenderScore(long lo, long hi, float* out);
    void AddPart(const Placement& p, long lo, long hi, float* out, bool ducked);
    const Sound& SoundFor(int sound);
    int Register(Maker make);

    int m_Frames;
    bool m_Loop;
    dsp::Noise m_Noise;
    std::vector<Placement> m_Main;
    std::vector<Placement> m_Ducked;
    std::vector<long> m_Kicks;  // score frames, sorted by Finish
    float m_DuckDepth = 0.0f;
    const float m_DuckFactor;
    int m_FadeFrames = 0;
    std::map<std::tuple<int, float, float, float, float>, int> m_Keys;
    std::vector<Maker> m_Makers;
    std::vector<long> m_Lengths;
    // Sounds made for the stretch in hand.
    std::vector<Sound> m_Made;
    std::vector<bool> m_IsMade;
};

}  // namespace engine
