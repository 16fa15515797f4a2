#pragma once

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/Mixer.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <thread>

namespace engine {

/// The desktop's sound output: an SDL audio device at 44100 Hz, stereo, 32-bit float,
/// whose callback pulls every buffer from a Mixer. Without a usable device it logs one
/// line and the game runs silent; the mixer then keeps time through Mixer::Update.
///
/// While open it can make the clips' samples on a thread of its own (BakeInBackground),
/// at a low priority so the game's frames go first; the core itself stays on one thread.
class SdlAudioDevice {
public:
    explicit SdlAudioDevice(Mixer& mixer);
    /// Closes the device, so the callback never outlives its mixer.
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// Opens the default output device and starts pulling. False (after one log line)
    /// when there is none; calling it again while open does nothing and returns true.
    bool Open();
    /// Stops pulling and closes the device; the mixer goes back to keeping its own time.
    /// A baking thread finishes the clip in hand and stops.
    void Close();
    /// Starts a thread that makes the samples of every clip of the library not made yet,
    /// shortest first. Only while open (a silent game needs no samples); once per opening.
    /// False when closed or already baking.
    bool BakeInBackground(const AudioClipLibrary& library);
    /// True once a baking thread has made every clip of its list.
    bool BakingDone() const { return m_BakingDone.load(); }
    bool IsOpen() const { return m_Device != 0; }
    /// Verbose: the reason a device is missing, and the sound library's own messages.
    void SetVerbose(bool verbose) { m_Verbose = verbose; }
    /// Frames per callback buffer that the device granted (0 while closed).
    int BufferFrames() const { return m_BufferFrames; }

private:
    static void SDLCALL Callback(void* userdata, Uint8* stream, int length);

    Mixer& m_Mixer;
    SDL_AudioDeviceID m_Device = 0;
    bool m_OwnsSubsystem = false;
    int m_BufferFrames = 0;
    bool m_Verbose = false;
    std::thread m_Baker;
    std::atomic<bool> m_StopBaking{false};
    std::atomic<bool> m_BakingDone{false};
};

}  // namespace engine
