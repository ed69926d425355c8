#pragma once

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

//==============================================================================
/**
    A small X11 client through which the tests look at the windows of a program that they
    started, the way a window manager would: top-level windows, their names, places and hints,
    their pixels, and the close request a window manager sends.

    It talks to the display named by DISPLAY; isOpen() is false when there is none.
*/
class X11Display
{
public:
    using WindowId = unsigned long;

    /** The minimum and maximum size that a window asks the window manager for. */
    struct SizeLimits
    {
        std::optional<juce::Point<int>> minimum, maximum;
    };

    X11Display();
    ~X11Display();

    bool isOpen() const noexcept    { return connection != nullptr; }

    juce::Rectangle<int> screenBounds() const;

    /** Makes sure that the named atoms exist, so that programs started afterwards use them. */
    void internAtoms (const std::vector<std::string>& names);

    /** The viewable top-level windows of the process with the given id. */
    std::vector<WindowId> windowsOfProcess (long processId) const;

    /** Polls until `condition` holds or `timeout` has passed; returns whether it held. */
    static bool waitFor (const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                         std::chrono::milliseconds pollInterval = std::chrono::milliseconds (10));

    std::string name (WindowId window) const;
    juce::Rectangle<int> bounds (WindowId window) const;
    SizeLimits sizeLimits (WindowId window) const;
    std::vector<long> numbersProperty (WindowId window, const std::string& property) const;
    std::vector<std::string> atomNamesProperty (WindowId window, const std::string& property) const;

    /** The colour of one pixel of the window as 0xRRGGBB. */
    std::uint32_t pixel (WindowId window, int x, int y) const;

    /** What the window shows now, at its size. */
    juce::Image capture (WindowId window) const;

    /** Sends the WM_DELETE_WINDOW request that a window manager sends when the user closes it. */
    void requestClose (WindowId window);

private:
    struct PropertyData;
    PropertyData property (WindowId window, const std::string& property) const;
    unsigned long atom (const std::string& atomName) const;

    void* connection = nullptr;     // the Xlib Display, kept opaque so that tests see no X11 macros

    JUCE_DECLARE_NON_COPYABLE (X11Display)
};
