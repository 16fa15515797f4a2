#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"

#include <memory>
#include <string_view>

namespace engine {

/// Makes the game's sounds at start-up instead of loading files: oscillators,
/// envelopes, seeded noise and filters for the effects, note lists for the music
/// (MusicComposer). The same clips come out at every start-up: the noise
/// is seeded per clip and never touches the game's random source.
///
/// Every clip is levelled to a fixed peak, free of not-a-number and within [-1, 1];
/// one-shots fade over their last milliseconds, loops (ClipNames::kLoops) do not.
class Synth {
public:
    /// Makes every clip of ClipNames::kAll and adds it to the library.
    static void AddAll(AudioClipLibrary& library);
    /// A library holding every clip of ClipNames::kAll.
    static AudioClipLibrary BuildLibrary();
    /// One clip by name; null for a name the synth does not know.
    static std::shared_ptr<const AudioClip> Make(std::string_view name);
};

}  // namespace engine
