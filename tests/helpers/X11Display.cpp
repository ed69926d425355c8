/*
 * Reads and prods other programs' windows over one Xlib connection per object. Property readers
 * share one path: property() looks the atom up, fetches the raw value and copies it out of Xlib's
 * memory, and the callers turn the bytes into text, numbers or atom names. A window that has gone
 * gives an empty or zero result, because a process-wide error handler, shared by all objects
 * through a count, swallows the X errors. Apart from isOpen() and waitFor(), the methods need an
 * open connection.
 */
#include "helpers/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <thread>

namespace
{
    Display* displayOf (void* connection)    { return static_cast<Display*> (connection); }

    // Windows of other programs can go at any moment between two requests about them; a request
    // about a window that has gone fails, and the caller sees the failure in its result. Xlib's
    // own handler would end the process instead.
    int ignoreError (Display*, XErrorEvent*)    { return 0; }

    // Xlib has one error handler for the whole process, so the first object installs ours and the
    // last one puts the previous one back.
    int numOpenDisplays = 0;
    XErrorHandler previousErrorHandler = nullptr;
}

//==============================================================================
struct X11Display::PropertyData
{
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> bytes;    // 32-bit items arrive as longs, as Xlib hands them out
    unsigned long count = 0;

    std::vector<long> asNumbers() const
    {
        // Starts as zeros, so a property of 8-bit or 16-bit items gives count zeros rather than
        // its values.
        std::vector<long> numbers (count);

        if (format == 32)
            std::memcpy (numbers.data(), bytes.data(), count * sizeof (long));

        return numbers;
    }
};

X11Display::X11Display()
    : connection (XOpenDisplay (nullptr))
{
    // Counted even when the display could not be opened, since the destructor counts down in
    // either case.
    if (numOpenDisplays++ == 0)
        previousErrorHandler = XSetErrorHandler (ignoreError);
}

X11Display::~X11Display()
{
    // Closing comes before the handler is restored, as XCloseDisplay still delivers errors of
    // outstanding requests.
    if (connection != nullptr)
        XCloseDisplay (displayOf (connection));

    if (--numOpenDisplays == 0)
        XSetErrorHandler (previousErrorHandler);
}

juce::Rectangle<int> X11Display::screenBounds() const
{
    auto* display = displayOf (connection);
    const int screen = DefaultScreen (display);
    return { DisplayWidth (display, screen), DisplayHeight (display, screen) };
}

void X11Display::internAtoms (const std::vector<std::string>& names)
{
    auto* display = displayOf (connection);
    for (const auto& atomName : names)
        XInternAtom (display, atomName.c_str(), False);

    XSync (display, False);
}

unsigned long X11Display::atom (const std::string& atomName) const
{
    auto* display = displayOf (connection);
    // True means look up only: a name that nobody has interned gives None instead of a new atom.
    return XInternAtom (display, atomName.c_str(), True);
}

X11Display::PropertyData X11Display::property (WindowId window, const std::string& propertyName) const
{
    auto* display = displayOf (connection);
    PropertyData data;
    const auto propertyAtom = atom (propertyName);

    if (propertyAtom == None)
        return data;

    unsigned long bytesAfter = 0;
    unsigned char* value = nullptr;

    // The length is in 32-bit units, so at most 4096 * 4 = 16384 bytes are read; a longer value is
    // cut there.
    if (XGetWindowProperty (display, window, propertyAtom, 0, 4096, False, AnyPropertyType, &data.type,
                            &data.format, &data.count, &bytesAfter, &value) == Success && value != nullptr)
    {
        // Xlib stores each 32-bit item in a long. Where long has 8 bytes, two such items take 16
        // bytes here, not 8.
        const auto itemSize = data.format == 32 ? sizeof (long) : (size_t) data.format / 8;
        data.bytes.assign (value, value + data.count * itemSize);
        XFree (value);
    }

    return data;
}

std::vector<X11Display::WindowId> X11Display::windowsOfProcess (long processId) const
{
    auto* display = displayOf (connection);
    std::vector<WindowId> found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;

    // Lists the root's direct children only; windows nested deeper are not searched.
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &numChildren) == 0)
        return found;

    for (unsigned int i = 0; i < numChildren; ++i)
    {
        XWindowAttributes attributes;
        const auto pid = numbersProperty (children[i], "_NET_WM_PID");

        // The window may have gone since the listing; then the attributes call fails and it is
        // skipped. A window without a process id gives an empty list and is skipped too.
        if (XGetWindowAttributes (display, children[i], &attributes) != 0
             && attributes.map_state == IsViewable
             && pid.size() == 1 && pid[0] == processId)
            found.push_back (children[i]);
    }

    if (children != nullptr)
        XFree (children);

    return found;
}

bool X11Display::waitFor (const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                          std::chrono::milliseconds pollInterval)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    for (;;)
    {
        // Tested before the clock, so the condition is tried at least once, even with a zero
        // timeout, and again after the last sleep.
        if (condition())
            return true;

        if (std::chrono::steady_clock::now() >= deadline)
            return false;

        std::this_thread::sleep_for (pollInterval);
    }
}

std::string X11Display::name (WindowId window) const
{
    const auto data = property (window, "WM_NAME");
    return data.format == 8 ? std::string (data.bytes.begin(), data.bytes.end()) : std::string();
}

juce::Rectangle<int> X11Display::bounds (WindowId window) const
{
    auto* display = displayOf (connection);
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0, y = 0;

    // The attributes give a position relative to the parent, so the window's own origin is
    // translated to root coordinates instead.
    if (XGetWindowAttributes (display, window, &attributes) == 0
         || XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child) == 0)
        return {};

    return { x, y, attributes.width, attributes.height };
}

X11Display::SizeLimits X11Display::sizeLimits (WindowId window) const
{
    auto* display = displayOf (connection);
    SizeLimits limits;
    XSizeHints hints {};
    long supplied = 0;

    if (XGetWMNormalHints (display, window, &hints, &supplied) == 0)
        return limits;

    // The flags say which hints the program really set; a limit without its flag stays empty
    // rather than 0 x 0.
    if ((hints.flags & PMinSize) != 0)
        limits.minimum = juce::Point<int> (hints.min_width, hints.min_height);

    if ((hints.flags & PMaxSize) != 0)
        limits.maximum = juce::Point<int> (hints.max_width, hints.max_height);

    return limits;
}

std::vector<long> X11Display::numbersProperty (WindowId window, const std::string& propertyName) const
{
    return property (window, propertyName).asNumbers();
}

std::vector<std::string> X11Display::atomNamesProperty (WindowId window, const std::string& propertyName) const
{
    auto* display = displayOf (connection);
    std::vector<std::string> names;

    for (auto item : numbersProperty (window, propertyName))
    {
        if (auto* atomName = XGetAtomName (display, (Atom) item))
        {
            names.emplace_back (atomName);
            XFree (atomName);
        }
    }

    return names;
}

std::uint32_t X11Display::pixel (WindowId window, int x, int y) const
{
    auto* display = displayOf (connection);
    auto* image = XGetImage (display, window, x, y, 1, 1, AllPlanes, ZPixmap);

    // A failed read returns 0, which a caller cannot tell from a black pixel.
    if (image == nullptr)
        return 0;

    const auto value = (std::uint32_t) XGetPixel (image, 0, 0) & 0xffffffu;
    XDestroyImage (image);
    return value;
}

juce::Image X11Display::capture (WindowId window) const
{
    const auto size = bounds (window);
    // At least 1 x 1, because a window that has gone has empty bounds and neither the image nor
    // the request can have no size. It starts cleared, so a failed read returns a black picture.
    juce::Image picture (juce::Image::RGB, juce::jmax (1, size.getWidth()), juce::jmax (1, size.getHeight()), true);
    auto* image = XGetImage (displayOf (connection), window, 0, 0, (unsigned) picture.getWidth(),
                             (unsigned) picture.getHeight(), AllPlanes, ZPixmap);

    if (image == nullptr)
        return picture;

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint32) XGetPixel (image, x, y) | 0xff000000u));

    XDestroyImage (image);
    return picture;
}

void X11Display::requestClose (WindowId window)
{
    auto* display = displayOf (connection);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom ("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) atom ("WM_DELETE_WINDOW");
    event.xclient.data.l[1] = CurrentTime;

    // With no event mask the server delivers the event to the client that created the window.
    XSendEvent (display, window, False, NoEventMask, &event);
    // Sends the buffered request and waits until the server has handled it, not until the program
    // has closed its window.
    XSync (display, False);
}
