#pragma once

namespace engine {

/// Writes a clip's samples a stretch at a time, for clips too long to keep whole
/// (AudioClip::Streamed). A stretch comes out the same whenever it is asked for.
class ClipSource {
public:
    ClipSource() = default;
    virtual ~ClipSource() = default;
    ClipSource(const ClipSource&) = delete;
    ClipSource& operator=(const ClipSource&) = delete;

    /// Writes frames [first, first + count) interleaved, the clip's channels per frame,
    /// within [-1, 1]. One thread at a time.
    virtual void Render(int first, int count, float* out) = 0;
};

}  // namespace engine
