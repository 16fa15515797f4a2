/*
 * Encodes RGBA pixels as a PNG through libpng and puts the file in place only once it is complete.
 * Write checks the input, opens a temporary file and hands it to Encode, then flushes, closes and
 * renames it. Errors inside libpng jump back into Encode, which frees its structures and reports
 * failure through a PngFailure owned by Write.
 */
#include "platform/sdl/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Lives in Write's frame, outside the one that longjmp returns to, so its string survives the jump
// and is destroyed normally.
struct PngFailure {
    std::string message;
};

// libpng requires that an error handler does not return, hence the jump. The message is copied
// first because Encode destroys the png structure afterwards.
void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    failure->message = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

/// Everything that needs a longjmp-safe frame: no C++ objects with destructors in here.
bool Encode(std::FILE* file, const std::uint8_t* rgba, int width, int height, int pitch,
            PngFailure* failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, OnPngError, OnPngWarning);
    if (!png) {
        failure->message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        failure->message = "out of memory";
        return false;
    }
    // Any libpng error from here on resumes at this point with a nonzero value, so this branch is
    // the cleanup for all the calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Fast settings: screenshots are big and mostly dark, so zlib still packs them well.
    png_set_compression_level(png, 3);
    png_set_filter(png, 0, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * pitch));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool PngWriter::Write(const std::string& path, const PixelBuffer& pixels, std::string* error) {
    return Write(path, pixels.Bytes(), pixels.Width(), pixels.Height(), pixels.Pitch(), error);
}

bool PngWriter::Write(const std::string& path, const std::uint8_t* rgba, int width, int height,
                      int pitch, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = path + ": " + why;
        }
        return false;
    };
    // The pitch is in bytes and may exceed width * 4, which allows padded rows.
    if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) {
        return fail("no image to write");
    }
    const std::string temp = path + ".part";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        return fail(std::strerror(errno));
    }
    PngFailure failure;
    const bool encoded = Encode(file, rgba, width, height, pitch, &failure);
    // Flush and close are separate statements so that the file is closed even when encoding or
    // flushing failed.
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !flushed || !closed) {
        std::remove(temp.c_str());
        return fail(encoded ? std::string("write failed") : failure.message);
    }
    std::error_code ec;
    // The temporary file sits beside the target, so a failed write leaves an earlier file at
    // `path` untouched.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return fail(ec.message());
    }
    return true;
}

}  // namespace engine
