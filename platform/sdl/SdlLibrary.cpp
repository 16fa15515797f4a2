/*
 * Loads SDL2 and SDL_ttf at run time with dlopen and fills a table of function pointers for each.
 * The first accessor call runs SdlOnce or TtfOnce, whose function-local static keeps the outcome,
 * failure included, so a failed load is not tried again. The call lists in the header make both
 * the table's slots and the lookups, so a new call needs one new entry there.
 */
#include "platform/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <atomic>

namespace engine {
namespace {

constexpr const char* kSdlName = "libSDL2-2.0.so.0";
constexpr const char* kTtfName = "libSDL2_ttf-2.0.so.0";

// The table may be handed out only when ok is true, since a failed lookup leaves its slot null.
template <typename Calls>
struct Loaded {
    void* handle = nullptr;
    Calls calls;
    bool ok = false;
    std::string error;
};

// Opens the library and looks up every slot; on any failure the reason names the library.
bool Open(const char* file, void*& handle, std::string& error) {
    handle = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = std::string("cannot load ") + file + " (" + (why ? why : "not found") + ")";
        return false;
    }
    return true;
}

template <typename Slot>
bool Find(void* handle, const char* file, const char* prefix, const char* name, Slot& slot,
          std::string& error) {
    const std::string symbol = std::string(prefix) + name;
    slot = reinterpret_cast<Slot>(dlsym(handle, symbol.c_str()));
    // Only the first missing symbol is reported; later misses leave the message alone.
    if (slot == nullptr && error.empty()) {
        error = std::string(file) + " has no " + symbol;
    }
    return slot != nullptr;
}

// Kept apart from the static in SdlOnce, because asking that one would start the load.
std::atomic<bool> g_SdlLoaded{false};

const Loaded<SdlCalls>& SdlOnce() {
    static const Loaded<SdlCalls> loaded = [] {
        Loaded<SdlCalls> l;
        if (Open(kSdlName, l.handle, l.error)) {
            l.ok = true;
// Find stands left of the && so that it runs for every slot, even after an earlier miss.
#define DASHFALL_SDL_FIND(name) \
    l.ok = Find(l.handle, kSdlName, "SDL_", #name, l.calls.name, l.error) && l.ok;
            DASHFALL_SDL_CALLS(DASHFALL_SDL_FIND)
#undef DASHFALL_SDL_FIND
        }
        g_SdlLoaded.store(l.ok);
        return l;
    }();
    return loaded;
}

const Loaded<TtfCalls>& TtfOnce() {
    static const Loaded<TtfCalls> loaded = [] {
        Loaded<TtfCalls> l;
        // SDL_ttf hands its pictures back as SDL surfaces: both or neither.
        if (SdlLibrary::Sdl() == nullptr) {
            l.error = SdlLibrary::Error();
        } else if (Open(kTtfName, l.handle, l.error)) {
            l.ok = true;
#define DASHFALL_TTF_FIND(name) \
    l.ok = Find(l.handle, kTtfName, "TTF_", #name, l.calls.name, l.error) && l.ok;
            DASHFALL_TTF_CALLS(DASHFALL_TTF_FIND)
#undef DASHFALL_TTF_FIND
        }
        return l;
    }();
    return loaded;
}

}  // namespace

const SdlCalls* SdlLibrary::Sdl() {
    const auto& l = SdlOnce();
    return l.ok ? &l.calls : nullptr;
}

const TtfCalls* SdlLibrary::Ttf() {
    const auto& l = TtfOnce();
    return l.ok ? &l.calls : nullptr;
}

bool SdlLibrary::SdlLoaded() {
    return g_SdlLoaded.load();
}

void* SdlLibrary::SdlSymbol(const char* name) {
    const auto& l = SdlOnce();
    return l.ok ? dlsym(l.handle, name) : nullptr;
}

const std::string& SdlLibrary::Error() {
    return SdlOnce().error;
}

const std::string& SdlLibrary::TtfError() {
    return TtfOnce().error;
}

}  // namespace engine
