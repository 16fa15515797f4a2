#pragma once

#include "platform/sdl/PixelBuffer.h"

#include <string>

namespace engine {

/// Writes RGBA pixels to a PNG file with libpng. The file appears whole or not at all: it
/// is written beside the target and renamed into place.
class PngWriter {
public:
    /// False (with the reason in *error when given) if the file cannot be written.
    static bool Write(const std::string& path, const PixelBuffer& pixels,
                      std::string* error = nullptr);
    static bool Write(const std::string& path, const std::uint8_t* rgba, int width, int height,
                      int pitch, std::string* error = nullptr);
};

}  // namespace engine
