#pragma once

namespace engine {

/// The logical portrait phone screen the game is laid out on, whatever the window's size.
class Screen {
public:
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;
    static int Width() { return kWidth; }
    static int Height() { return kHeight; }
};

}  // namespace engine
