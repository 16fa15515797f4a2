#include "platform/audio/MusicPiece.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace engine {

namespace {

int ScoreFramesOf(double seconds) {
    return static_cast<int>(std::lround(seconds * MusicPiece::kScoreRate));
}

long LengthOf(const MusicPiece::Sound& sound) {
    const std::size_t frames =
        sound.right.empty() ? sound.left.size() : std::min(sound.left.size(), sound.right.size());
    return static_cast<long>(frames);
}

}  // namespace

MusicPiece::MusicPiece(double seconds, bool loop, std::uint32_t seed)
    : m_Frames(ScoreFramesOf(seconds)),
      m_Loop(loop),
      m_Noise(seed),
      m_DuckFactor(std::exp(-1.0f / (0.13f * kScoreRate))) {}

int MusicPiece::Find(int instrument, float a, float b, float c, float d) const {
    const auto it = m_Keys.find(std::make_tuple(instrument, a, b, c, d));
    return it == m_Keys.end() ? -1 : it->second;
}

int MusicPiece::Note(int instrument, float a, float b, float c, float d, Maker make) {
    const auto key = std::make_tuple(instrument, a, b, c, d);
    const auto it = m_Keys.find(key);
    if (it != m_Keys.end()) {
        return it->second;
    }
    const int sound = Register(std::move(make));
    m_Keys.emplace(key, sound);
    return sound;
}

int MusicPiece::Once(Maker make) {
    return Register(std::move(make));
}

int MusicPiece::Register(Maker make) {
    // Made once now for its length, so a stretch can tell which sounds ring in it
    // without making them.
    const Sound trial = make();
    m_Lengths.push_back(LengthOf(trial));
    m_Makers.push_back(std::move(make));
    m_Made.emplace_back();
    m_IsMade.push_back(false);
    return static_cast<int>(m_Makers.size()) - 1;
}

void MusicPiece::Place(Bus bus, double start, int sound, float pan, float gain) {
    const float l = pan <= 0.0f ? 1.0f : 1.0f - pan;
    const float r = pan >= 0.0f ? 1.0f : 1.0f + pan;
    PlaceStereo(bus, start, sound, l * gain, r * gain);
}

void MusicPiece::PlaceStereo(Bus bus, double start, int sound, float gainL, float gainR) {
    const Placement placement{FirstFrame(start), sound, gainL, gainR};
    (bus == Bus::Ducked ? m_Ducked : m_Main).push_back(placement);
}

void MusicPiece::MarkKick(double start) {
    const long frame = FirstFrame(start);
    if (frame >= 0 && frame < m_Frames) {
        m_Kicks.push_back(frame);
    }
}

void MusicPiece::Finish(float duckDepth) {
    std::sort(m_Kicks.begin(), m_Kicks.end());
    m_Kicks.erase(std::unique(m_Kicks.begin(), m_Kicks.end()), m_Kicks.end());
    m_DuckDepth = duckDepth;
}

long MusicPiece::FirstFrame(double start) const {
    long frame = std::lround(start * kScoreRate);
    if (m_Loop) {
        frame = ((frame % m_Frames) + m_Frames) % m_Frames;
    }
    return frame;
}

// How far the ducking has recovered at a frame: 1 on a kick, falling after it. A loop
// starts still ducked from the kicks before its end.
float MusicPiece::DuckAt(long frame) const {
    const auto after = std::upper_bound(m_Kicks.begin(), m_Kicks.end(), frame);
    long kick;
    if (after != m_Kicks.begin()) {
        kick = *(after - 1);
    } else if (m_Loop && !m_Kicks.empty()) {
        kick = m_Kicks.back() - m_Frames;
    } else {
        return 0.0f;
    }
    return std::pow(m_DuckFactor, static_cast<float>(frame - kick + 1));
}

const MusicPiece::Sound& MusicPiece::SoundFor(int sound) {
    const auto at = static_cast<std::size_t>(sound);
    if (!m_IsMade[at]) {
        m_Made[at] = m_Makers[at]();
        m_IsMade[at] = true;
    }
    return m_Made[at];
}

// Every sample sums its sounds in the order the whole piece would: the main bus in
// placing order, then the ducked bus; so a stretch matches the whole bit for bit.
void MusicPiece::RenderScore(long lo, long hi, float* out) {
    std::fill(out, out + 2 * (hi - lo), 0.0f);
    for (const Placement& p : m_Main) {
        AddPart(p, lo, hi, out, false);
    }
    for (const Placement& p : m_Ducked) {
        AddPart(p, lo, hi, out, true);
    }
}

// A sound's frames that fall in [lo, hi), in runs up to the end, wrapping loops to the
// start.
void MusicPiece::AddPart(const Placement& p, long lo, long hi, float* out, bool ducked) {
    const long total = m_Lengths[static_cast<std::size_t>(p.sound)];
    long done = 0;
    long frame = p.frame;
    if (frame < 0) {
        done = -frame;
        frame = 0;
    }
    const Sound* sound = nullptr;
    while (done < total && frame < m_Frames) {
        const long run = std::min(total - done, static_cast<long>(m_Frames) - frame);
        const long from = std::max(frame, lo) - frame;
        const long to = std::min(frame + run, hi) - frame;
        if (from < to) {
            if (!sound) {
                sound = &SoundFor(p.sound);
            }
            const float* l = sound->left.data() + done;
            const float* r = (sound->right.empty() ? sound->left : sound->right).data() + done;
            float* o = out;
            const long base = frame - lo;
            if (ducked) {
                // The envelope runs from the start of the run, as it did over the whole.
                float env = DuckAt(frame);
                auto next = std::upper_bound(m_Kicks.begin(), m_Kicks.end(), frame);
                for (long i = 0; i < to; ++i) {
                    if (i >= from) {
                        const float g = 1.0f - m_DuckDepth * env;
                        o[2 * (base + i)] += l[i] * p.gainL * g;
                        o[2 * (base + i) + 1] += r[i] * p.gainR * g;
                    }
                    if (next != m_Kicks.end() && *next == frame + i + 1) {
                        env = m_DuckFactor;
                        ++next;
                    } else {
                        env *= m_DuckFactor;
                    }
                }
            } else {
                for (long i = from; i < to; ++i) {
                    o[2 * (base + i)] += l[i] * p.gainL;
                    o[2 * (base + i) + 1] += r[i] * p.gainR;
                }
            }
        }
        done += run;
        frame = m_Loop ? 0 : m_Frames;
    }
}

void MusicPiece::Render(int first, int count, float* out) {
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(std::max(count, 0)), 0.0f);
    const long total = Frames();
    const long begin = std::max(first, 0);
    const long end = std::min(static_cast<long>(first) + std::max(count, 0), total);
    if (begin < end) {
        // Score frames h0 .. hLast, and the one after for the doubling: for the last
        // frame that is the first one of a loop, or silence.
        const long h0 = begin / 2;
        const long hLast = (end - 1) / 2;
        const long h1 = std::min(hLast + 2, static_cast<long>(m_Frames));
        std::vector<float> score(2 * static_cast<std::size_t>(hLast + 2 - h0), 0.0f);
        RenderScore(h0, h1, score.data());
        if (hLast + 1 >= m_Frames && m_Loop) {
            float* wrap = score.data() + 2 * (m_Frames - h0);
            if (h0 == 0) {
                wrap[0] = score[0];
                wrap[1] = score[1];
            } else {
                RenderScore(0, 1, wrap);
            }
        }
        for (long j = begin; j < end; ++j) {
            const float* a = score.data() + 2 * (j / 2 - h0);
            float left = a[0];
            float right = a[1];
            if (j % 2 == 1) {
                left = 0.5f * (a[0] + a[2]);
                right = 0.5f * (a[1] + a[3]);
            }
            if (m_FadeFrames > 0 && j >= total - m_FadeFrames) {
                const float g = static_cast<float>(total - j) / static_cast<float>(m_FadeFrames);
                left *= g;
                right *= g;
            }
            float* o = out + 2 * (j - first);
            o[0] = left;
            o[1] = right;
        }
    }
    // The sounds are let go with the stretch: a piece at rest holds only its score.
    for (std::size_t s = 0; s < m_Made.size(); ++s) {
        if (m_IsMade[s]) {
            m_Made[s] = Sound{};
            m_IsMade[s] = false;
        }
    }
}

std::vector<float> MusicPiece::RenderAll() {
    std::vector<float> out(2 * static_cast<std::size_t>(Frames()));
    Render(0, Frames(), out.data());
    return out;
}

}  // namespace engine
