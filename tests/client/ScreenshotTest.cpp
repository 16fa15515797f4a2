/*
 * Captures a scene to a PNG and reads it back with libpng to check its size and one pixel, then
 * covers the error text for a path that cannot be written and the choice of timestamped file
 * names. The capture tests load a scene through the fixture first, while the name test needs only
 * a directory.
 */
#include "platform/sdl/Screenshot.h"

#include "tests/client/ClientFixture.h"

#include <png.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace client_test {
namespace {

class ScreenshotTest : public ClientFixture {};

TEST_F(ScreenshotTest, CapturesTheActiveSceneAsALogicalScreenPng) {
    Load([](Scene& s) {
        AddCamera(s);
        AddSprite(s, "player", {0.0f, 0.0f}, 1.0f, Color(0.35f, 0.9f, 1.0f, 1.0f));
    });
    Frames();
    const std::string path = ::testing::TempDir() + "/capture.png";
    std::string error;
    ASSERT_TRUE(Screenshot::Capture(engine, path, {}, &error)) << error;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format is set between the two read calls because the buffer size and the conversion to
    // four bytes per pixel both depend on it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    EXPECT_EQ(image.width, 1080u);
    EXPECT_EQ(image.height, 1920u);
    // The machine's rim, 31 px right of its centre (0.62 of its half size of 50 px).
    const std::size_t at = (960u * 1080u + 540u + 31u) * 4u;
    EXPECT_GT(rgba[at + 2], 200);
    EXPECT_GT(rgba[at + 1], 180);
    EXPECT_LT(rgba[at + 0], 160);
}

TEST_F(ScreenshotTest, BadPathsReportTheReason) {
    Load([](Scene& s) { AddCamera(s); });
    std::string error;
    // The parent directory does not exist, so the file cannot be created, and the error must
    // contain the path.
    EXPECT_FALSE(
        Screenshot::Capture(engine, ::testing::TempDir() + "/missing/dir/x.png", {}, &error));
    EXPECT_NE(error.find("missing/dir/x.png"), std::string::npos);
}

TEST(ScreenshotNameTest, TimestampedNamesNeverOverwrite) {
    const std::string dir = ::testing::TempDir() + "/stamps";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string first = Screenshot::TimestampedPath(dir);
    EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::path(dir));
    EXPECT_EQ(std::filesystem::path(first).filename().string().rfind("dashfall-", 0), 0u);
    EXPECT_EQ(std::filesystem::path(first).extension(), ".png");
    // Creating the file takes the first name, so a second call within the same timestamp must
    // still pick another.
    std::ofstream(first) << "x";
    const std::string second = Screenshot::TimestampedPath(dir);
    EXPECT_NE(second, first);
    EXPECT_FALSE(std::filesystem::exists(second));
}

}  // namespace
}  // namespace client_test
