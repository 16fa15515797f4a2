#pragma once

#include "platform/audio/Mixer.h"

#include <SDL2/SDL.h>

namespace engine {

/// The desktop's sound output: an SDL audio device at 44100 Hz, stereo, 32-bit float,
/// whose callback pulls every buffer from a Mixer. Without a usable device it logs one
/// line and the game runs silent; the mixer then keeps time through Mixer::Update.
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
    void Close();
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
};

}  // namespace engine
