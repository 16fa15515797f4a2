#pragma once

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/Mixer.h"

#include <SDL2/SDL.h>

#include "platform/audio/ClipBaker.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

/// The desktop's sound output: an SDL audio device at 44100 Hz, stereo, 32-bit float,
/// whose callback pulls every buffer from a Mixer. Without a usable device it logs one
/// line and the game runs silent; the mixer then keeps time through Mixer::Update.
///
/// While open it runs a worker thread of its own, at a low priority so the game's frames
/// go first: it keeps the music made a little ahead of where it plays and lets go of
/// what has played (ClipStreamer), and can make every clip's samples in the background
/// (BakeInBackground). The core itself stays on one thread.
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
    /// The worker finishes the clip or block in hand and stops.
    void Close();
    /// Has the worker make the samples of every clip of the library not made yet, shortest
    /// first. Only while open (a silent game needs no samples); once per opening. False
    /// when closed or already baking.
    bool BakeInBackground(const AudioClipLibrary& library);
    /// True once the worker has made every clip of its baking list.
    bool BakingDone() const { return m_BakingDone.load(); }
    bool IsOpen() const { return m_Device != 0; }
    /// Verbose: the reason a device is missing, and the sound library's own messages.
    void SetVerbose(bool verbose) { m_Verbose = verbose; }
    /// Frames per callback buffer that the device granted (0 while closed).
    int BufferFrames() const { return m_BufferFrames; }

private:
    static void SDLCALL Callback(void* userdata, Uint8* stream, int length);
    void Work();

    Mixer& m_Mixer;
    SDL_AudioDeviceID m_Device = 0;
    bool m_OwnsSubsystem = false;
    int m_BufferFrames = 0;
    bool m_Verbose = false;
    std::thread m_Worker;
    std::mutex m_WorkLock;
    std::condition_variable m_Wake;
    // Guarded by m_WorkLock.
    bool m_Stop = false;
    bool m_BakeAsked = false;
    std::optional<ClipBaker> m_NewBaker;
    std::atomic<bool> m_BakingDone{false};
};

}  // namespace engine
