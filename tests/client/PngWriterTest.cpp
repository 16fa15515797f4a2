/*
 * Writes pixel buffers out as PNG files and checks what lands on disk. Files go into gtest's
 * temporary directory and are read back with libpng, so a mistake in the writer cannot cancel
 * itself out. The failing writes are judged by their result, the error text and the absence of a
 * file.
 */
#include "platform/sdl/PngWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace client_test {
namespace {

using namespace engine;

/// Reads a PNG back as RGBA with libpng's simple interface.
bool ReadPng(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // The size depends on the format as well as on width and height, so the format has to be set
    // first; RGBA takes 4 bytes a pixel.
    rgba.resize(PNG_IMAGE_SIZE(image));
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
}

TEST(PngWriterTest, WritesPixelsThatReadBackExactly) {
    PixelBuffer buf(37, 21);
    for (int y = 0; y < buf.Height(); ++y) {
        for (int x = 0; x < buf.Width(); ++x) {
            // Each channel follows its own formula, so swapped channels, rows or columns would
            // show. Nothing wraps: 36 * 7 = 252 and 20 * 11 = 220.
            buf.Row(y)[x] = PixelBuffer::Pack(static_cast<std::uint8_t>(x * 7),
                                              static_cast<std::uint8_t>(y * 11),
                                              static_cast<std::uint8_t>(x ^ y), 255);
        }
    }
    const std::string path = ::testing::TempDir() + "/png_roundtrip.png";
    std::string error;
    ASSERT_TRUE(PngWriter::Write(path, buf, &error)) << error;
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadPng(path, w, h, back));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 21);
    // Compares 37 * 21 * 4 = 3108 bytes in one go, which relies on the buffer's rows lying end to
    // end in R, G, B, A order.
    EXPECT_EQ(0, std::memcmp(back.data(), buf.Bytes(), back.size()));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST(PngWriterTest, UnwritablePlacesFailWithTheirNameAndLeaveNoFile) {
    PixelBuffer buf(4, 4);
    const std::string path = ::testing::TempDir() + "/no/such/dir/shot.png";
    std::string error;
    EXPECT_FALSE(PngWriter::Write(path, buf, &error));
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(PngWriter::Write(::testing::TempDir() + "/empty.png", nullptr, 0, 0, 0, &error));
}

TEST(PngWriterTest, ReplacesAnOlderFileWhole) {
    const std::string path = ::testing::TempDir() + "/png_replace.png";
    PixelBuffer big(64, 64);
    PixelBuffer small(2, 3);
    ASSERT_TRUE(PngWriter::Write(path, big));
    ASSERT_TRUE(PngWriter::Write(path, small));
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadPng(path, w, h, back));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
}

}  // namespace
}  // namespace client_test
