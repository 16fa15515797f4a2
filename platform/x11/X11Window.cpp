/*
 * Opens a window over its own X connection, draws frames into it, and later lets a second
 * connection handle its input. Connect measures the monitor, Create makes and maps the window, and
 * Show sends it pixels; Create must have succeeded before the calls that use the window. After
 * HandOver two connections work on one window, and since the server keeps no order between them,
 * XSync is used wherever a step on one must be finished before a step on the other. Pump has to be
 * called regularly to answer the window manager. All of them share State, which owns the X
 * resources.
 */
#include "platform/x11/X11Window.h"

#include "platform/sdl/PixelBuffer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// What SDL selects on a window of its own.
constexpr long kSdlEventMask = FocusChangeMask | EnterWindowMask | LeaveWindowMask | ExposureMask |
                               ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               KeyPressMask | KeyReleaseMask | PropertyChangeMask |
                               StructureNotifyMask | KeymapStateMask;
// A window manager that never maps the window is not waited for longer than this.
constexpr auto kMapWait = std::chrono::milliseconds(500);

// Indexes both kAtomNames and State::atoms, so the names must stay in this order and kAtomCount
// must stay last.
enum AtomIndex {
    kWmProtocols,
    kWmDeleteWindow,
    kWmTakeFocus,
    kNetWmPing,
    kNetWmPid,
    kNetWmName,
    kUtf8String,
    kNetWmWindowType,
    kNetWmWindowTypeNormal,
    kNetWmBypassCompositor,
    kNetWorkarea,
    kXdndAware,
    kAtomCount
};
const char* kAtomNames[kAtomCount] = {"WM_PROTOCOLS",
                                      "WM_DELETE_WINDOW",
                                      "WM_TAKE_FOCUS",
                                      "_NET_WM_PING",
                                      "_NET_WM_PID",
                                      "_NET_WM_NAME",
                                      "UTF8_STRING",
                                      "_NET_WM_WINDOW_TYPE",
                                      "_NET_WM_WINDOW_TYPE_NORMAL",
                                      "_NET_WM_BYPASS_COMPOSITOR",
                                      "_NET_WORKAREA",
                                      "XdndAware"};

// Position of the lowest set bit: 0xff0000 gives 16. A zero mask gives 64, too far to shift by, so
// ByteMask tests for zero first.
int ShiftOf(unsigned long mask) {
    return std::countr_zero(static_cast<std::uint64_t>(mask));
}

// True when the channel fills one whole byte of the pixel. 0xff00 passes with shift 8; 0xf800, a
// five-bit channel, leaves 0x1f after the shift and fails.
bool ByteMask(unsigned long mask) {
    return mask != 0 && (mask >> ShiftOf(mask)) == 0xff && ShiftOf(mask) % 8 == 0;
}

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Works on edges, with the right and bottom ones exclusive, so areas that merely touch give an
// empty Rect. A monitor {0, 0, 1920, 1080} and a work area {0, 27, 3840, 1053} spanning two
// monitors give {0, 27, 1920, 1053}.
Rect Intersect(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The program's name, as SDL names its windows' class.
std::string ClassName() {
    if (const char* named = std::getenv("SDL_VIDEO_X11_WMCLASS"); named && named[0] != '\0') {
        return named;
    }
    char self[4096] = {};
    // readlink does not terminate its result; the zero-filled array, with one byte held back,
    // does.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        const char* base = std::strrchr(self, '/');
        return base ? base + 1 : self;
    }
    return "SDL_App";
}

// Xlib's default handler ends the program on a protocol error; HandOver installs this one around a
// request that may fail.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

}  // namespace

// Owns the display connection and what was created on it, but not handler, which belongs to
// whoever passed it to HandOver. The destructor also copes with a half-built state, such as a
// failed Connect or Create, by skipping what is still null or zero.
struct X11Window::State {
    Display* display = nullptr;
    // The connection the window was handed to.
    Display* handler = nullptr;
    int screen = 0;
    Window root = 0;
    Window window = 0;
    Colormap colormap = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    Atom atoms[kAtomCount] = {};
    // Both areas are in root window coordinates, so a monitor to the right of another has a
    // non-zero x.
    Rect bounds;
    Rect usable;
    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint32_t[]> pixels;
    // Stays set once the window manager has asked, so later Pump calls keep returning true.
    bool closeAsked = false;

    ~State() {
        if (display == nullptr) {
            return;
        }
        if (gc) {
            XFreeGC(display, gc);
        }
        if (window) {
            XDestroyWindow(display, window);
        }
        if (colormap) {
            XFreeColormap(display, colormap);
        }
        // Must come last: the calls above still need the connection.
        XCloseDisplay(display);
    }
};

X11Window::X11Window(std::unique_ptr<State> state) : m_State(std::move(state)) {}

// Defined here because destroying the unique_ptr needs the complete State, which the header only
// declares.
X11Window::~X11Window() = default;

std::unique_ptr<X11Window> X11Window::Connect() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    auto s = std::make_unique<State>();
    s->display = XOpenDisplay(name);
    if (s->display == nullptr) {
        return nullptr;
    }
    s->screen = DefaultScreen(s->display);
    s->root = RootWindow(s->display, s->screen);
    // False makes the server create names it does not know yet, so the atoms can be used without
    // testing each for None.
    XInternAtoms(s->display, const_cast<char**>(kAtomNames), kAtomCount, False, s->atoms);

    // The first display is the primary monitor, as SDL counts them; the whole screen
    // when the server cannot say.
    s->bounds = {0, 0, DisplayWidth(s->display, s->screen), DisplayHeight(s->display, s->screen)};
    int eventBase = 0;
    int errorBase = 0;
    if (XRRQueryExtension(s->display, &eventBase, &errorBase)) {
        int count = 0;
        if (XRRMonitorInfo* monitors = XRRGetMonitors(s->display, s->root, True, &count)) {
            // The first monitor is the fallback when none is marked primary.
            const XRRMonitorInfo* chosen = count > 0 ? &monitors[0] : nullptr;
            for (int i = 0; i < count; ++i) {
                if (monitors[i].primary) {
                    chosen = &monitors[i];
                    break;
                }
            }
            if (chosen && chosen->width > 0 && chosen->height > 0) {
                s->bounds = {chosen->x, chosen->y, chosen->width, chosen->height};
            }
            XRRFreeMonitors(monitors);
        }
    }
    // The desktop's work area (without its panels), as SDL reads it.
    s->usable = s->bounds;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads four 32-bit items, the x, y, width and height of the first desktop. Without the
    // property data stays null, and the usable area remains the whole monitor.
    if (XGetWindowProperty(s->display, s->root, s->atoms[kNetWorkarea], 0, 4, False, XA_CARDINAL,
                           &type, &format, &items, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && items >= 4) {
            // Xlib returns format 32 items as an array of long, even where long has 64 bits;
            // reading them as 32-bit integers would give wrong values there.
            const auto* p = reinterpret_cast<const long*>(data);
            s->usable = Intersect(s->bounds, {static_cast<int>(p[0]), static_cast<int>(p[1]),
                                              static_cast<int>(p[2]), static_cast<int>(p[3])});
        }
        XFree(data);
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<X11Window>(new X11Window(std::move(s)));
}

int X11Window::UsableHeight() const {
    return m_State->usable.h;
}

// Zero until Create has made the window.
unsigned long X11Window::Id() const {
    return m_State->window;
}

bool X11Window::Create(const std::string& title, int width, int height) {
    State& s = *m_State;
    Display* d = s.display;
    // SDL's choice of visual: direct colour where there is one (for its gamma ramps),
    // else true colour, at the screen's depth.
    XVisualInfo info{};
    const int depth = DefaultDepth(d, s.screen);
    const bool direct = std::getenv("SDL_VIDEO_X11_NODIRECTCOLOR") == nullptr &&
                        XMatchVisualInfo(d, s.screen, depth, DirectColor, &info);
    if (!direct && !XMatchVisualInfo(d, s.screen, depth, TrueColor, &info)) {
        return false;
    }
    // This and the pixel size test below come before anything is created, so a refusal leaves no
    // window behind. Show needs both, as it fills 32-bit pixels and places the channels by shift
    // alone.
    if (!ByteMask(info.red_mask) || !ByteMask(info.green_mask) || !ByteMask(info.blue_mask)) {
        return false;
    }
    // Depth does not settle the size in memory: depth 24 may be stored in 24 or 32 bits, so the
    // server's format list is searched.
    int formats = 0;
    bool fourBytes = false;
    if (XPixmapFormatValues* list = XListPixmapFormats(d, &formats)) {
        for (int i = 0; i < formats; ++i) {
            fourBytes = fourBytes || (list[i].depth == depth && list[i].bits_per_pixel == 32);
        }
        XFree(list);
    }
    if (!fourBytes) {
        return false;
    }
    s.visual = info.visual;
    s.depth = depth;
    s.width = width;
    s.height = height;

    if (direct) {
        // A straight ramp: each channel value shows as itself.
        s.colormap = XCreateColormap(d, s.root, s.visual, AllocAll);
        // A DirectColor map looks up red, green and blue separately, so one cell number is put in
        // all three channels. With 256 entries, entry 128 gets pixel 0x808080 for the usual masks
        // and level 128 * 65535 / 255 = 32896. AllocAll above is what makes the cells writable.
        const int entries = info.visual->map_entries;
        std::vector<XColor> ramp(static_cast<std::size_t>(entries));
        const int rShift = ShiftOf(info.red_mask);
        const int gShift = ShiftOf(info.green_mask);
        const int bShift = ShiftOf(info.blue_mask);
        for (int i = 0; i < entries; ++i) {
            const auto level = static_cast<unsigned short>(i * 65535 / std::max(1, entries - 1));
            XColor& c = ramp[static_cast<std::size_t>(i)];
            c.pixel = (static_cast<unsigned long>(i) << rShift) |
                      (static_cast<unsigned long>(i) << gShift) |
                      (static_cast<unsigned long>(i) << bShift);
            c.red = c.green = c.blue = level;
            c.flags = DoRed | DoGreen | DoBlue;
        }
        XStoreColors(d, s.colormap, ramp.data(), entries);
    } else {
        s.colormap = XCreateColormap(d, s.root, s.visual, AllocNone);
    }

    XSetWindowAttributes attributes{};
    // With no background the server paints nothing of its own before the first frame. The colormap
    // is given explicitly because a window whose visual differs from the root's cannot inherit the
    // root's map. StructureNotifyMask delivers the MapNotify awaited below.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = s.colormap;
    attributes.event_mask = StructureNotifyMask;
    // On a monitor at x 1920 that is 1920 wide, a window of 1280 starts at 1920 + 320 = 2240. A
    // window larger than the monitor sticks out equally on both sides.
    const int x = s.bounds.x + (s.bounds.w - width) / 2;
    const int y = s.bounds.y + (s.bounds.h - height) / 2;
    s.window = XCreateWindow(d, s.root, x, y, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, depth, InputOutput, s.visual,
                             CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);

    XSizeHints* size = XAllocSizeHints();
    // Marks the position as the user's choice, which asks the window manager to keep it instead of
    // placing the window itself.
    size->flags = USPosition;
    size->x = x;
    size->y = y;
    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint;
    hints->input = True;
    XClassHint* klass = XAllocClassHint();
    std::string className = ClassName();
    klass->res_name = className.data();
    klass->res_class = className.data();
    XSetWMProperties(d, s.window, nullptr, nullptr, nullptr, 0, size, hints, klass);
    XFree(klass);
    XFree(hints);
    XFree(size);

    // A plain title is already what its conversion would give (Latin-1 text); only another
    // starts Xlib's locale machinery.
    const bool plain = std::all_of(title.begin(), title.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (plain) {
        XChangeProperty(d, s.window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.c_str()),
                        static_cast<int>(title.size()));
    } else {
        XTextProperty name{};
        char* titleChars = const_cast<char*>(title.c_str());
        // A positive result counts characters that could not be converted and still yields a
        // usable property; negative results are failures.
        if (Xutf8TextListToTextProperty(d, &titleChars, 1, XStdICCTextStyle, &name) >= Success) {
            XSetWMName(d, s.window, &name);
            XFree(name.value);
        }
    }
    XChangeProperty(d, s.window, s.atoms[kNetWmName], s.atoms[kUtf8String], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.c_str()),
                    static_cast<int>(title.size()));
    // Format 32 data must be passed as long whatever its size, hence the long copies here and
    // below.
    const long pid = getpid();
    XChangeProperty(d, s.window, s.atoms[kNetWmPid], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    const long type = static_cast<long>(s.atoms[kNetWmWindowTypeNormal]);
    XChangeProperty(d, s.window, s.atoms[kNetWmWindowType], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    const char* bypass = std::getenv("SDL_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR");
    if (bypass == nullptr || std::strcmp(bypass, "0") != 0) {
        const long yes = 1;
        XChangeProperty(d, s.window, s.atoms[kNetWmBypassCompositor], XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&yes), 1);
    }
    // Listing a protocol promises to handle its messages, which Pump does for these three. Without
    // WM_DELETE_WINDOW a window manager may cut the connection instead of asking.
    Atom protocols[] = {s.atoms[kWmDeleteWindow], s.atoms[kWmTakeFocus], s.atoms[kNetWmPing]};
    XSetWMProtocols(d, s.window, protocols, 3);

    s.gc = XCreateGC(d, s.window, 0, nullptr);
    XMapRaised(d, s.window);
    XFlush(d);
    // Drawn before the window is mapped, a frame would be lost: wait as SDL does.
    const auto until = std::chrono::steady_clock::now() + kMapWait;
    XEvent e;
    // Takes just the MapNotify and leaves other events queued. These can wake poll early, so the
    // time left is computed anew in each round: woken after 120 ms, the next wait is at most 380
    // ms. Running out of time is not a failure, and Create still returns true.
    while (!XCheckTypedWindowEvent(d, s.window, MapNotify, &e)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
    return true;
}

bool X11Window::Show(const PixelBuffer& frame) {
    State& s = *m_State;
    // Every pixel is written (the bars too): nothing to clear first.
    s.pixels = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(s.width) *
                                                               s.height);
    FrameScaler::Target target;
    target.pixels = s.pixels.get();
    target.width = s.width;
    target.height = s.height;
    target.pitch = s.width;
    target.redShift = ShiftOf(s.visual->red_mask);
    target.greenShift = ShiftOf(s.visual->green_mask);
    target.blueShift = ShiftOf(s.visual->blue_mask);
    m_Scaler.Draw(frame, target);
    // Wraps the pixels without copying them; rows are packed, so a width of 1280 gives 5120 bytes
    // per row.
    XImage* image =
        XCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, 0,
                     reinterpret_cast<char*>(s.pixels.get()), static_cast<unsigned>(s.width),
                     static_cast<unsigned>(s.height), 32, s.width * 4);
    if (image == nullptr) {
        return false;
    }
    // The pixels are in this machine's order; Xlib swaps them for a server of the other.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(s.display, s.window, s.gc, image, 0, 0, 0, 0, static_cast<unsigned>(s.width),
              static_cast<unsigned>(s.height));
    // XDestroyImage would free the pixels as well, but they belong to s.pixels, so they are
    // detached first.
    image->data = nullptr;
    XDestroyImage(image);
    XSync(s.display, False);
    // The pixels are the server's now.
    s.pixels.reset();
    return true;
}

void X11Window::HandOver(void* other) {
    State& s = *m_State;
    auto* display = static_cast<Display*>(other);
    s.handler = display;
    // Event masks are kept per connection, so this leaves the maker's own selection alone. Button
    // presses can be selected by one connection at a time, which works here because Create did not
    // ask for them.
    XSelectInput(display, s.window, kSdlEventMask);
    // Touch as SDL asks for it on its own windows, where the server and SDL's libraries
    // have it; a server without it sends nothing but an error, which is not fatal here.
    using SelectEvents = int (*)(Display*, Window, XIEventMask*, int);
    // RTLD_NOLOAD gives a handle only if the library is already in the process. The handle still
    // adds a reference, which dlclose drops.
    void* xi = dlopen("libXi.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xi != nullptr) {
        if (auto select = reinterpret_cast<SelectEvents>(dlsym(xi, "XISelectEvents"))) {
            int opcode = 0;
            int event = 0;
            int error = 0;
            if (XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
                unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
                XISetMask(bits, XI_Motion);
                XISetMask(bits, XI_TouchBegin);
                XISetMask(bits, XI_TouchUpdate);
                XISetMask(bits, XI_TouchEnd);
                // Four mask bytes cover event numbers 0 to 31; the highest one set here,
                // XI_TouchEnd, is 20.
                XIEventMask mask{XIAllMasterDevices, 4, bits};
                // Errors arrive later than the requests that cause them. This sync leaves earlier
                // ones to the previous handler; the one after the request makes sure its own error
                // arrives while IgnoreError is installed.
                XSync(display, False);
                auto* previous = XSetErrorHandler(&IgnoreError);
                select(display, s.window, &mask, 1);
                XSync(display, False);
                XSetErrorHandler(previous);
            }
        }
        dlclose(xi);
    }
    // The new selection must have reached the server before the old one is dropped below, or
    // window events in between could go to neither connection.
    XSync(display, False);
    // This connection keeps only what is sent to the window's maker.
    XSelectInput(s.display, s.window, NoEventMask);
    // SDL offers to take drops on the window, but a drag's messages would come here, to the
    // maker, and go unanswered: the window takes none.
    XDeleteProperty(s.display, s.window, s.atoms[kXdndAware]);
    XFlush(s.display);
}

void X11Window::AllowResizing() {
    State& s = *m_State;
    // What SDL sent is done first.
    if (s.handler) {
        // Otherwise size hints still on their way from the other connection could arrive after the
        // change below and undo it. HandOver's display is used here, so it must still be open.
        XSync(s.handler, False);
    }
    XSizeHints* size = XAllocSizeHints();
    long supplied = 0;
    if (XGetWMNormalHints(s.display, s.window, size, &supplied)) {
        // Clears just the two flags, which makes the limits void; the other hints are written back
        // as read.
        size->flags &= ~(PMinSize | PMaxSize);
        XSetWMNormalHints(s.display, s.window, size);
        XFlush(s.display);
    }
    XFree(size);
}

bool X11Window::Pump() {
    State& s = *m_State;
    // XPending does not block, so a call with nothing queued returns at once. Events other than
    // protocol messages for this window are taken off the queue and dropped.
    while (XPending(s.display) > 0) {
        XEvent e;
        XNextEvent(s.display, &e);
        if (e.type != ClientMessage || e.xclient.message_type != s.atoms[kWmProtocols] ||
            e.xclient.window != s.window) {
            continue;
        }
        const auto protocol = static_cast<Atom>(e.xclient.data.l[0]);
        if (protocol == s.atoms[kWmDeleteWindow]) {
            s.closeAsked = true;
        } else if (protocol == s.atoms[kNetWmPing]) {
            // Still alive: the ping goes back to the root window.
            e.xclient.window = s.root;
            // The window manager listens on the root window with these masks. Apart from the
            // window field the event goes back as it came, so the sender can match it to its ping.
            XSendEvent(s.display, s.root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                       &e);
        } else if (protocol == s.atoms[kWmTakeFocus]) {
            // Passes on the time from the message, so the server can ignore a request that is
            // older than the last focus change.
            XSetInputFocus(s.display, s.window, RevertToParent,
                           static_cast<Time>(e.xclient.data.l[1]));
        }
    }
    XFlush(s.display);
    return s.closeAsked;
}

}  // namespace engine
