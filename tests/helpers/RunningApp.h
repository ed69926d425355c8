#pragma once

#include "helpers/SpawnedProcess.h"
#include "helpers/X11Display.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

//==============================================================================
/**
    The built application as a user meets it: started with a home folder of its own (which its
    settings and label caches go into), seen through the X display and driven with the real
    mouse and keyboard of that display (xdotool's synthetic input), never from inside.
*/
class RunningApp
{
public:
    /** Starts the application with HOME and the XDG folders inside `home`, and waits until its
        main window has been drawn. Check isStarted() afterwards. */
    explicit RunningApp (const juce::File& home);

    /** Asks the window to close when the application still runs, then ends it. */
    ~RunningApp();

    bool isStarted() const noexcept               { return mainWindow != 0; }
    X11Display::WindowId window() const noexcept  { return mainWindow; }
    X11Display& display() noexcept                { return x11; }
    SpawnedProcess& process() noexcept            { return *app; }

    /** Waits for a window of the application (other than the main one) with this name. */
    std::optional<X11Display::WindowId> waitForWindow (const std::string& name,
                                                       std::chrono::milliseconds timeout = std::chrono::seconds (5));

    /** Waits until the application shows no window of this name any more. */
    bool waitForWindowGone (const std::string& name, std::chrono::milliseconds timeout = std::chrono::seconds (5));

    /** Moves the pointer to a point of a window (in its own coordinates) and clicks there. */
    void click (X11Display::WindowId, juce::Point<int> at);

    /** Presses the button at one point of a window, moves to another and releases it there. */
    void drag (X11Display::WindowId, juce::Point<int> from, juce::Point<int> to);

    /** Key presses of the keyboard, by xdotool's key names: "Return", "shift+Tab". */
    void key (const std::string& keys);

    /** Types the text on the keyboard. */
    void type (const std::string& text);

    /** Closes the main window the way a window manager asks; returns the exit status, or
        nothing when the application did not end within the time. */
    std::optional<int> quit (std::chrono::milliseconds timeout = std::chrono::seconds (30));

    /** Runs xdotool with the arguments; true when it succeeded. */
    static bool xdotool (const std::vector<std::string>& arguments);

private:
    X11Display x11;
    std::unique_ptr<SpawnedProcess> app;
    X11Display::WindowId mainWindow = 0;
};
