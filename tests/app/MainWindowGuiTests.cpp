#include "helpers/SpawnedProcess.h"
#include "helpers/X11Display.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if JUCE_LINUX

#include <csignal>
#include <functional>
#include <memory>
#include <thread>
#include <typeinfo>

// These tests start the built application and look at it from outside, as a window manager and
// a user would. The test command runs them against a private X display.
namespace
{
    using namespace std::chrono_literals;

    constexpr auto windowTitle = "Veln 3906 QDX";
    const juce::Point<int> windowSize { 1185, 338 };
    constexpr std::uint32_t windowFill = 0x313235;

    // How long a start-up step may take at most: only a hang comes near it, but a sanitizer
    // build on a loaded machine is many times slower than a plain one.
    constexpr auto startUpBound = 30s;

    // The Motif window-manager hints: functions and decorations that the window offers.
    constexpr long motifResize = 2, motifMove = 4, motifMinimise = 8, motifMaximise = 16, motifClose = 32;
    constexpr long decorResizeHandle = 4, decorTitle = 8, decorMinimiseButton = 32, decorMaximiseButton = 64;

    class ApplicationWindow : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (display.isOpen()) << "no X display: run the tests through scripts/with-display";

            // A window manager makes these; the application then describes its window with them.
            display.internAtoms ({ "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS",
                                   "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_FULLSCREEN",
                                   "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE" });
        }

        /** Waits until the started program's window has painted itself and given its fixed
            size to the window manager: the end of its start-up. */
        bool waitUntilStarted (X11Display::WindowId window)
        {
            return X11Display::waitFor ([&]
            {
                return display.sizeLimits (window).maximum.has_value()
                    && display.pixel (window, 1184, 138) == windowFill;
            }, startUpBound);
        }

        /** Waits until the started program shows a window; 0 when none comes. */
        X11Display::WindowId waitForWindow (SpawnedProcess& app)
        {
            std::vector<X11Display::WindowId> windows;

            X11Display::waitFor ([&]
            {
                windows = display.windowsOfProcess (app.pid());
                return ! windows.empty() || ! app.isRunning();
            }, startUpBound);

            return windows.empty() ? 0 : windows.front();
        }

        /** The program must end by itself with status 0, having freed everything (the
            framework's leak detector reports at exit in a debug build). A start-up scan that
            still runs holds the end until its probes have run out their waits, at most 2.5 s, and
            longer under a sanitizer, which makes each of its threads slow to start and end. */
        static void expectCleanExit (SpawnedProcess& app)
        {
           #if defined (__SANITIZE_THREAD__)
            constexpr auto quitBound = 30s;    // every one of the sweep's 253 probe threads starts and ends slowly
           #else
            constexpr auto quitBound = 10s;
           #endif
            const auto status = app.waitForExit (quitBound);
            ASSERT_TRUE (status.has_value()) << "still running " << quitBound.count() << " s after the quit request";
            EXPECT_EQ (*status, 0) << app.errorOutput();

            const auto errors = app.errorOutput();
            EXPECT_EQ (errors.find ("Leaked objects"), std::string::npos) << errors;
            EXPECT_EQ (errors.find ("JUCE Assertion failure"), std::string::npos) << errors;
        }

        X11Display display;
    };
}

TEST_F (ApplicationWindow, OpensOneFixedSizeWindowCentredOnTheDisplay)
{
    SpawnedProcess app (QDX_APP_PATH);
    const auto window = waitForWindow (app);
    ASSERT_NE (window, 0u) << app.errorOutput();

    EXPECT_EQ (display.windowsOfProcess (app.pid()).size(), 1u);
    EXPECT_EQ (display.name (window), windowTitle);

    const auto bounds = display.bounds (window);
    const auto screen = display.screenBounds();
    EXPECT_EQ (bounds.getWidth(), windowSize.x);
    EXPECT_EQ (bounds.getHeight(), windowSize.y);
    EXPECT_LE (std::abs (bounds.getX() - (screen.getRight() - bounds.getRight())), 1) << bounds.toString();
    EXPECT_LE (std::abs (bounds.getY() - (screen.getBottom() - bounds.getBottom())), 1) << bounds.toString();

    X11Display::SizeLimits limits;
    X11Display::waitFor ([&] { limits = display.sizeLimits (window); return limits.minimum && limits.maximum; }, startUpBound);
    ASSERT_TRUE (limits.minimum.has_value() && limits.maximum.has_value()) << "no fixed size hints";
    EXPECT_EQ (*limits.minimum, windowSize);
    EXPECT_EQ (*limits.maximum, windowSize);

    const auto motif = display.numbersProperty (window, "_MOTIF_WM_HINTS");
    ASSERT_GE (motif.size(), 3u);
    EXPECT_EQ (motif[1], motifMove | motifMinimise | motifClose);
    EXPECT_EQ (motif[1] & (motifResize | motifMaximise), 0);
    EXPECT_EQ (motif[2] & (decorTitle | decorMinimiseButton), decorTitle | decorMinimiseButton);
    EXPECT_EQ (motif[2] & (decorResizeHandle | decorMaximiseButton), 0);
    EXPECT_THAT (display.atomNamesProperty (window, "_NET_WM_ALLOWED_ACTIONS"),
                 ::testing::UnorderedElementsAre ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"));

    // The one column right of the background, where the window's fill shows through.
    EXPECT_TRUE (X11Display::waitFor ([&] { return display.pixel (window, 1184, 138) == windowFill; }, startUpBound))
        << std::hex << display.pixel (window, 1184, 138);

    app.sendSignal (SIGTERM);
    expectCleanExit (app);
}

TEST_F (ApplicationWindow, EndsWithStatusZeroOnCloseRequestOrQuitSignal)
{
    struct Case
    {
        const char* what;
        std::chrono::milliseconds runFor;
        std::function<void (X11Display&, SpawnedProcess&, X11Display::WindowId)> request;
    };

    const auto closeWindow = [] (X11Display& x, SpawnedProcess&, X11Display::WindowId w) { x.requestClose (w); };
    const auto terminate = [] (X11Display&, SpawnedProcess& app, X11Display::WindowId) { app.sendSignal (SIGTERM); };

    // Right after start-up, and once the rack threads have begun their passes (3 s after start).
    // A request that arrives while the window is still being set up can wait in the framework's
    // X11 event queue until the next X event, so "at once" is once the window has been drawn.
    const Case cases[] =
    {
        { "window close request at once",      0ms,    closeWindow },
        { "SIGTERM at once",                   0ms,    terminate },
        { "window close request after 3.5 s",  3500ms, closeWindow },
        { "SIGTERM after 3.5 s",               3500ms, terminate },
    };

    for (const auto& c : cases)
    {
       #if defined (__SANITIZE_THREAD__)
        // Under the sanitizer a close request that reaches the X client while it waits for a reply
        // stays in the client's queue until the next X event, which a quiet window without a
        // window manager never gets; the quit signal shows the same shutdown.
        if (c.request.target_type() == typeid (closeWindow))
            continue;
       #endif

        SCOPED_TRACE (c.what);
        SpawnedProcess app (QDX_APP_PATH);
        const auto window = waitForWindow (app);
        ASSERT_NE (window, 0u) << app.errorOutput();

        ASSERT_TRUE (waitUntilStarted (window));
        std::this_thread::sleep_for (c.runFor);
        ASSERT_TRUE (app.isRunning());
        c.request (display, app, window);
        expectCleanExit (app);
    }
}

TEST_F (ApplicationWindow, SecondCopyStartsBesideTheFirst)
{
    SpawnedProcess first (QDX_APP_PATH);
    ASSERT_NE (waitForWindow (first), 0u) << first.errorOutput();

    SpawnedProcess second (QDX_APP_PATH);
    const auto secondWindow = waitForWindow (second);
    ASSERT_NE (secondWindow, 0u) << second.errorOutput();
    EXPECT_EQ (display.name (secondWindow), windowTitle);

    EXPECT_TRUE (first.isRunning());
    EXPECT_EQ (display.windowsOfProcess (first.pid()).size(), 1u);

    second.sendSignal (SIGTERM);
    expectCleanExit (second);
    first.sendSignal (SIGTERM);
    expectCleanExit (first);
}

#endif
