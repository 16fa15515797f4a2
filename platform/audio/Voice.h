#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/SpinLock.h"

#include <memory>

namespace engine {

class Mixer;

/// One playing sound: the state an audio source drives and the mixer reads. A source
/// owns its voice and registers it with a mixer (Mixer::Add); a voice that belongs to
/// no mixer keeps its state but is never heard and never advances.
///
/// Threads: every call here is made by the game thread. While the voice belongs to a
/// mixer, its fields are guarded by that mixer's lock, because the audio callback moves
/// the play cursor and stops voices that reach their end.
class Voice {
public:
    enum class State { Stopped, Playing, Paused };

    /// Fastest playback rate; pitch settings above it are held at it.
    static constexpr float kMaxPitch = 3.0f;

    Voice() = default;
    /// Leaves its mixer first, so the callback never reads a dead voice.
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    /// Sets the clip; like changing the record, it stops playback and rewinds.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> Clip() const;

    /// Loudness factor, held within [0, 1] (not-a-number counts as 0).
    void SetVolume(float volume);
    float Volume() const;
    /// Playback rate: 1 is the clip's own speed, 2 twice as fast and an octave up. Held
    /// within [0, kMaxPitch]; not-a-number leaves the pitch unchanged. At 0 the voice
    /// stands still and is silent.
    void SetPitch(float pitch);
    float Pitch() const;
    /// A looping voice wraps to the clip's start instead of stopping at its end.
    void SetLoop(bool loop);
    bool Loop() const;
    /// A muted voice is silent but keeps moving, so it ends when it would have ended.
    void SetMute(bool mute);
    bool Mute() const;

    /// Plays the clip from its start (also when paused or already playing). Without a
    /// clip nothing happens. While a device pulls the mixer, a clip whose samples are not
    /// made yet is made first, so it is heard from its start.
    void Play();
    /// Holds the cursor where it is; only a playing voice pauses.
    void Pause();
    /// Carries on from the held cursor; only a paused voice resumes.
    void UnPause();
    /// Stops and rewinds.
    void Stop();

    /// True while playing; false when paused, stopped or finished.
    bool IsPlaying() const;
    bool IsPaused() const;
    State GetState() const;
    /// Play position in seconds of the clip.
    double Time() const;
    /// Moves the play position, held within the clip.
    void SetTime(double seconds);

    /// The mixer the voice belongs to, or null.
    Mixer* Owner() const { return m_Mixer; }

private:
    friend class Mixer;
    friend class ClipStreamer;

    // Called by the mixer with its lock held.
    void RenderLocked(float* stereoOut, int frames);
    /// frameAt(i) points at frame i's samples (floats or 16-bit).
    template <class FrameAt>
    void RenderFrom(FrameAt frameAt, float scale, float* stereoOut, int frames);
    void AdvanceLocked(double outputFrames);
    /// At or past the end: wraps a looping voice (true) or stops the voice (false).
    bool WrapOrStop(double& cursor, int length);
    /// The lock that guards this voice: its mixer's, or none for a lone voice.
    SpinLock* Lock() const;

    Mixer* m_Mixer = nullptr;
    std::shared_ptr<const AudioClip> m_Clip;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    State m_State = State::Stopped;
    /// Position in clip frames; fractional because pitch resamples.
    double m_Cursor = 0.0;
};

}  // namespace engine
