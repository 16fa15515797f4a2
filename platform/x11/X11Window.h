#pragma once

#include "platform/sdl/FrameScaler.h"

#include <memory>
#include <string>

namespace engine {

class PixelBuffer;

/// The game's window made straight through Xlib, so the first frame shows before the
/// (much heavier) SDL is loaded; SDL then takes the same window over and runs it.
/// It is made the way SDL makes its own windows (visual, colormap, title, class, window
/// manager hints and protocols). The window belongs to this connection, which stays open
/// as long as the window: the window manager's protocol messages (close, ping, take focus)
/// come here, and Pump answers them. Input goes to the connection that takes the window.
class X11Window {
public:
    /// Connects to $DISPLAY; null when there is none or it refuses.
    static std::unique_ptr<X11Window> Connect();
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    /// Height of the first display's usable area (without panels), as SDL reports it.
    int UsableHeight() const;

    /// Makes and maps a window of this size centred on the first display, and waits until
    /// it is shown. False when the display's pixels are not 32-bit true colour (the frame
    /// cannot go straight into them).
    bool Create(const std::string& title, int width, int height);

    /// Scales the frame into the window and returns once the server has drawn it.
    bool Show(const PixelBuffer& frame);

    /// The X window's id.
    unsigned long Id() const;

    /// Another connection (SDL's Display*) now handles the window: it is given the input
    /// and window events SDL asks for on windows of its own (including touch), and this
    /// connection stops receiving them.
    void HandOver(void* display);

    /// Leaving full screen, SDL pins a window it did not make to its size (it takes it for
    /// a fixed-size one): the window is made resizable again.
    void AllowResizing();

    /// Answers the window manager; true once it has asked the window to close.
    bool Pump();

private:
    struct State;
    explicit X11Window(std::unique_ptr<State> state);

    std::unique_ptr<State> m_State;
    FrameScaler m_Scaler;
};

}  // namespace engine
