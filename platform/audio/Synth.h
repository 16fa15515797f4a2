#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

/// Makes the game's sounds instead of loading files: oscillators,
/// envelopes, seeded noise and filters for the effects, note lists for the music
/// (MusicComposer). The same clips come out at every start-up: the noise
/// is seeded per clip and never touches the game's random source.
///
/// Every clip is levelled to a fixed peak, free of not-a-number and within [-1, 1];
/// one-shots fade over their last milliseconds, loops (ClipNames::kLoops) do not.
class Synth {
public:
    /// Lists every clip of ClipNames::kAll in the library with its length; each clip's
    /// samples are made the first time something needs them (AudioClip::Prepare).
    static void AddAll(AudioClipLibrary& library);
    /// A library holding every clip of ClipNames::kAll, listed as AddAll does.
    static AudioClipLibrary BuildLibrary();
    /// One clip by name, its samples made now; null for a name the synth does not know.
    static std::shared_ptr<const AudioClip> Make(std::string_view name);
    /// One clip by name with its length, its samples made on first need; null for a name
    /// the synth does not know. Music is streamed (AudioClip::Streamed).
    static std::shared_ptr<const AudioClip> Deferred(std::string_view name);
    /// The source of a piece of music, its samples as Samples gives them, block by block;
    /// null for any other name.
    static std::unique_ptr<ClipSource> Source(std::string_view name);
    /// The levelled float samples of a clip (empty for an unknown name): what a clip
    /// stores, before it rounds them to 16 bits.
    static std::vector<float> Samples(std::string_view name);
};

}  // namespace engine
