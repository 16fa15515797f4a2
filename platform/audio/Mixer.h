#pragma once

#include "platform/audio/SpinLock.h"

#include <atomic>
#include <vector>

namespace engine {

class Voice;

/// Sums the registered voices into interleaved stereo at 44100 Hz.
///
/// Threads: the game thread registers voices and drives them; one audio thread (or the
/// game thread itself when there is no device) calls Mix or Advance. The data the two
/// share is the voice list and each voice's few fields, all guarded by one spin lock:
/// the game side holds it for a single field access, the audio side for one buffer.
/// A lock rather than a command queue keeps IsPlaying and the cursor exact on the game
/// side, and the voices can be read back at any moment.
class Mixer {
public:
    static constexpr int kSampleRate = 44100;
    /// Below this level the output is untouched; above it the soft clip rounds peaks off
    /// so that the sum of many loud voices never exceeds [-1, 1].
    static constexpr float kSoftClipKnee = 0.8f;
    /// The limiter's ceiling: the master never goes past it (about -1.5 dB under full
    /// scale), whatever plays at once. Attack is instant, release smooth.
    static constexpr float kLimiterCeiling = 0.84f;
    static constexpr double kLimiterReleaseSeconds = 0.15;
    /// While a loud cue plays the music drops to this share of its level.
    static constexpr float kDuckedMusic = 0.45f;
    static constexpr double kDuckAttackSeconds = 0.03;
    static constexpr double kDuckReleaseSeconds = 0.4;

    Mixer() = default;
    /// Voices still registered are let go, not destroyed.
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// The mixer of the running game: the device pulls from it and audio sources
    /// register their voices with it.
    static Mixer& Main();

    /// Registers a voice (moving it from another mixer if need be). Game thread.
    void Add(Voice& voice);
    /// Lets a voice go; it keeps its state. Game thread.
    void Remove(Voice& voice);
    int VoiceCount() const;

    /// Factor on the whole mix, held within [0, 1].
    void SetMasterVolume(float volume);
    float MasterVolume() const;
    /// Silences the whole mix without touching the master volume or any voice (the scene's
    /// audio listener switched off). Voices go on playing, unheard.
    void SetMuted(bool muted);
    bool Muted() const;

    /// Writes `frames` interleaved stereo frames (2 * frames floats), advancing every
    /// playing voice. Voices that reach their end without looping stop.
    void Mix(float* stereoOut, int frames);
    /// Moves every playing voice on by `seconds` of playback without making sound: the
    /// clock of voices when no device pulls the mix.
    void Advance(double seconds);

    /// Set by a device while it pulls the mix, so that Update knows not to advance too.
    /// Game thread. Going active first makes the samples of every registered voice's clip,
    /// so sounds set up before the device are heard too.
    void SetDeviceActive(bool active);
    bool DeviceActive() const { return m_DeviceActive.load(); }
    /// Once per frame with the frame's real time: advances the voices when no device
    /// does, so a headless run still sees sounds end on time.
    void Update(double realSeconds);

    /// The soft clip applied to every output sample; not-a-number becomes silence.
    static float SoftClip(float x);
    /// The music's share of its level at the end of the last buffer (1 = not ducked).
    float MusicDuck() const { return m_Duck; }

private:
    friend class Voice;
    friend class ClipStreamer;

    mutable SpinLock m_Lock;
    std::vector<Voice*> m_Voices;
    float m_MasterVolume = 1.0f;
    bool m_Muted = false;
    std::atomic<bool> m_DeviceActive{false};
    // Audio-thread state of the mix bus.
    std::vector<float> m_Music;
    float m_Duck = 1.0f;
    float m_LimiterGain = 1.0f;
};

}  // namespace engine
