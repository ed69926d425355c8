/*
 * Starts the built application in its own home folder, finds its main window through the X
 * display, and sends it input by running xdotool as a separate process for each action. The window
 * id found at construction decides how quit() ends the application: a close request when there is
 * a window, SIGTERM when there is none. Input methods turn window coordinates into screen
 * coordinates and pause afterwards, so that the application has time to react.
 */
#include "helpers/RunningApp.h"

#include <csignal>
#include <thread>

namespace
{
    using namespace std::chrono_literals;

    constexpr std::uint32_t windowFill = 0x313235;

    std::string at (juce::File home, const char* path)   { return home.getChildFile (path).getFullPathName().toStdString(); }
}

RunningApp::RunningApp (const juce::File& home)
{
    for (auto* folder : { ".config", ".local/share", ".cache", ".local/state", "Documents" })
        home.getChildFile (folder).createDirectory();

    // env replaces itself with the application, so pid() is the application's own process id and
    // can be used to look up its windows.
    app = std::make_unique<SpawnedProcess> ("/usr/bin/env", std::vector<std::string> {
        "HOME=" + home.getFullPathName().toStdString(),
        "XDG_CONFIG_HOME=" + at (home, ".config"), "XDG_DATA_HOME=" + at (home, ".local/share"),
        "XDG_CACHE_HOME=" + at (home, ".cache"), "XDG_STATE_HOME=" + at (home, ".local/state"),
        QDX_APP_PATH });

    // A matching title is not enough: the window must also have a maximum size and show the fill
    // colour at one point, which shows it has been painted. An application that ends early stops
    // the wait before the 40 s are up and leaves mainWindow at 0.
    X11Display::waitFor ([&]
    {
        const auto windows = x11.windowsOfProcess (app->pid());

        for (auto w : windows)
            if (x11.name (w) == "Veln 3906 QDX" && x11.sizeLimits (w).maximum.has_value()
                 && x11.pixel (w, 1184, 138) == windowFill)
                mainWindow = w;

        return mainWindow != 0 || ! app->isRunning();
    }, 40s);
}

RunningApp::~RunningApp()
{
    // After this quit(), destroying the SpawnedProcess kills an application that ignored the
    // request.
    if (app->isRunning())
        quit();
}

std::optional<X11Display::WindowId> RunningApp::waitForWindow (const std::string& name, std::chrono::milliseconds timeout)
{
    std::optional<X11Display::WindowId> found;

    X11Display::waitFor ([&]
    {
        for (auto w : x11.windowsOfProcess (app->pid()))
            if (w != mainWindow && x11.name (w) == name)
                found = w;

        return found.has_value();
    }, timeout);

    return found;
}

bool RunningApp::waitForWindowGone (const std::string& name, std::chrono::milliseconds timeout)
{
    // Unlike waitForWindow(), this does not leave out the main window.
    return X11Display::waitFor ([&]
    {
        for (auto w : x11.windowsOfProcess (app->pid()))
            if (x11.name (w) == name)
                return false;

        return true;
    }, timeout);
}

bool RunningApp::xdotool (const std::vector<std::string>& arguments)
{
    // A tool still running after 10 s counts as failed and is killed when `tool` goes out of
    // scope.
    SpawnedProcess tool ("/usr/bin/xdotool", arguments);
    const auto status = tool.waitForExit (10s);
    return status.has_value() && *status == 0;
}

void RunningApp::click (X11Display::WindowId window, juce::Point<int> point)
{
    const auto onScreen = x11.bounds (window).getPosition() + point;
    xdotool ({ "mousemove", "--sync", std::to_string (onScreen.x), std::to_string (onScreen.y) });
    xdotool ({ "click", "1" });
    std::this_thread::sleep_for (150ms);
}

void RunningApp::drag (X11Display::WindowId window, juce::Point<int> from, juce::Point<int> to)
{
    const auto origin = x11.bounds (window).getPosition();
    const auto start = origin + from, end = origin + to;
    xdotool ({ "mousemove", "--sync", std::to_string (start.x), std::to_string (start.y) });
    xdotool ({ "mousedown", "1" });

    for (int step = 1; step <= 5; ++step)
    {
        // Multiplying before dividing makes the fifth step land exactly on the end: a distance of
        // 100 gives 20, 40, 60, 80 and 100.
        const auto at = start + (end - start) * step / 5;
        xdotool ({ "mousemove", "--sync", std::to_string (at.x), std::to_string (at.y) });
    }

    xdotool ({ "mouseup", "1" });
    std::this_thread::sleep_for (150ms);
}

void RunningApp::key (const std::string& keys)
{
    xdotool ({ "key", "--delay", "40", keys });
    std::this_thread::sleep_for (150ms);
}

void RunningApp::type (const std::string& text)
{
    xdotool ({ "type", "--delay", "30", text });
    std::this_thread::sleep_for (150ms);
}

std::optional<int> RunningApp::quit (std::chrono::milliseconds timeout)
{
    if (mainWindow == 0)
    {
        app->sendSignal (SIGTERM);
        return app->waitForExit (timeout);
    }

    // The framework may leave a close request in its X event queue until the next X event comes,
    // so the request is made again, as a user clicks the close button again, every 5 s.
    const auto end = std::chrono::steady_clock::now() + timeout;

    for (;;)
    {
        x11.requestClose (mainWindow);

        // The time limit is looked at only after each 5 s wait, so a timeout of 2 s still waits up
        // to 5 s.
        if (const auto status = app->waitForExit (5s))
            return status;

        if (std::chrono::steady_clock::now() > end)
            return std::nullopt;
    }
}
