#include "platform/sdl/SdlAudioDevice.h"

#include "platform/audio/ClipStreamer.h"
#include "platform/sdl/SdlLibrary.h"

#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine {

namespace {

// About 11.6 ms at 44100 Hz: short enough for hits to land with the picture.
constexpr Uint16 kBufferFrames = 512;
// How often the worker looks at the music's play positions: far less than what is made
// ahead of them.
constexpr auto kStreamPeriod = std::chrono::milliseconds(20);
// How often freed memory is handed back to the system (a fraction of a millisecond each).
constexpr auto kTrimPeriod = std::chrono::seconds(1);

// The sound library's own error lines, swallowed: a machine without a sound card gets
// one line from the game instead of a screenful from ALSA.
void SilentAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                const char* /*fmt*/, ...) {}

void QuietenAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // The library SDL itself opens; absent, there is nothing to quieten.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa) {
        return;
    }
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&SilentAlsa);
    }
}

// Baking yields to the game's frames when both share a core.
void LowerThisThread() {
#ifdef __linux__
    const auto self = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, self, 10);
#endif
}

void SaySilent(bool verbose, const char* reason) {
    if (verbose) {
        std::fprintf(stderr, "no audio device: playing silent (%s)\n", reason ? reason : "");
    } else {
        std::fputs("no audio device: playing silent\n", stderr);
    }
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(Mixer& mixer) : m_Mixer(mixer) {}

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::Open() {
    if (m_Device != 0) {
        return true;
    }
    if (!m_Verbose) {
        QuietenAlsa();
    }
    const SdlCalls* sdl = SdlLibrary::Sdl();
    if (sdl == nullptr) {
        SaySilent(m_Verbose, SdlLibrary::Error().c_str());
        return false;
    }
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SaySilent(m_Verbose, sdl->GetError());
        return false;
    }
    m_OwnsSubsystem = true;

    SDL_AudioSpec wanted{};
    wanted.freq = Mixer::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = this;
    SDL_AudioSpec granted;
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer
    // always sees 44100 Hz stereo float.
    m_Device = sdl->OpenAudioDevice(nullptr, 0, &wanted, &granted, 0);
    if (m_Device == 0) {
        SaySilent(m_Verbose, sdl->GetError());
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        m_OwnsSubsystem = false;
        return false;
    }
    m_BufferFrames = granted.samples;
    m_Mixer.SetDeviceActive(true);
    {
        const std::lock_guard<std::mutex> lock(m_WorkLock);
        m_Stop = false;
        m_BakeAsked = false;
    }
    m_BakingDone.store(false);
    m_Worker = std::thread([this] { Work(); });
    sdl->PauseAudioDevice(m_Device, 0);
    return true;
}

void SdlAudioDevice::Work() {
    LowerThisThread();
    ClipStreamer streamer(m_Mixer);
    std::optional<ClipBaker> baker;
    auto trimmed = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(m_WorkLock);
    while (!m_Stop) {
        if (m_NewBaker) {
            baker = std::move(m_NewBaker);
            m_NewBaker.reset();
        }
        lock.unlock();
        // The music first: a clip baked meanwhile may take tens of milliseconds.
        streamer.Service();
        bool more = false;
        if (baker) {
            more = baker->BakeNext();
            if (!more) {
                baker.reset();
                m_BakingDone.store(true);
            }
        }
#ifdef __GLIBC__
        const auto now = std::chrono::steady_clock::now();
        if (!more && now - trimmed >= kTrimPeriod) {
            // The allocator keeps the pages of freed memory: the buffers music is made in,
            // the blocks that have played, and the pictures of every scene left behind.
            // Handing them back keeps the game's footprint what it holds, not what it once
            // held.
            malloc_trim(0);
            trimmed = now;
        }
#endif
        lock.lock();
        if (!more && !m_Stop) {
            m_Wake.wait_for(lock, kStreamPeriod);
        }
    }
}

bool SdlAudioDevice::BakeInBackground(const AudioClipLibrary& library) {
    if (m_Device == 0) {
        return false;
    }
    {
        const std::lock_guard<std::mutex> lock(m_WorkLock);
        if (m_BakeAsked) {
            return false;
        }
        m_BakeAsked = true;
        m_NewBaker.emplace(library);
    }
    m_Wake.notify_one();
    return true;
}

void SdlAudioDevice::Close() {
    if (m_Worker.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(m_WorkLock);
            m_Stop = true;
            m_NewBaker.reset();
        }
        m_Wake.notify_one();
        m_Worker.join();
    }
    if (m_Device != 0) {
        // Returns only once the callback has finished its last buffer.
        SdlLibrary::Sdl()->CloseAudioDevice(m_Device);
        m_Device = 0;
        m_BufferFrames = 0;
        m_Mixer.SetDeviceActive(false);
    }
    if (m_OwnsSubsystem) {
        SdlLibrary::Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
        m_OwnsSubsystem = false;
    }
}

void SDLCALL SdlAudioDevice::Callback(void* userdata, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    const int frames = length / static_cast<int>(2 * sizeof(float));
    // The buffer is float-aligned: SDL allocates it for this format.
    self->m_Mixer.Mix(reinterpret_cast<float*>(stream), frames);
    const int written = frames * static_cast<int>(2 * sizeof(float));
    if (written < length) {
        std::memset(stream + written, 0, static_cast<std::size_t>(length - written));
    }
}

}  // namespace engine
