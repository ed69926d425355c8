// The framework's X11 declarations, for MainWindow::holdNativeSize.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "app/QDX_DEVApplication.h"

#include <algorithm>
#include <sys/resource.h>

//==============================================================================
QDX_DEVApplication::MainWindow::MainWindow()
{
    setOpaque (true);
    addToDesktop (nativeStyleFlags);
}

QDX_DEVApplication::MainWindow::~MainWindow()
{
    // The main screen goes first, so that its threads stop while the window still exists.
    removeAllChildren();
    mainScreen.reset();
}

void QDX_DEVApplication::MainWindow::showMainScreen (std::shared_ptr<MainScreen> screen)
{
    mainScreen = std::move (screen);
    mainScreen->setVisible (true);
    addAndMakeVisible (*mainScreen);
}

#if JUCE_LINUX || JUCE_BSD
// The framework's X11 window writes a fixed-size window's minimum and maximum size hints and then,
// in the same bounds change, replaces them with the bare position and size, so a window manager
// would still offer to resize the window. This writes the four hints together.
void QDX_DEVApplication::MainWindow::holdNativeSize()
{
    auto* peer = getPeer();

    if (peer == nullptr)
        return;

    const auto bounds = juce::Desktop::getInstance().getDisplays().logicalToPhysical (peer->getBounds());
    auto* x11 = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock xLock;

    if (auto* hints = x11->xAllocSizeHints())
    {
        hints->flags = USPosition | USSize | PMinSize | PMaxSize;
        hints->x = bounds.getX();
        hints->y = bounds.getY();
        hints->width = hints->min_width = hints->max_width = bounds.getWidth();
        hints->height = hints->min_height = hints->max_height = bounds.getHeight();

        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        x11->xSetWMNormalHints (display, (::Window) peer->getNativeHandle(), hints);
        x11->xFree (hints);
        x11->xFlush (display);
    }
}
#else
// Elsewhere the native window takes its fixed size from the style flags.
void QDX_DEVApplication::MainWindow::holdNativeSize() {}
#endif

void QDX_DEVApplication::MainWindow::userTriedToCloseWindow()
{
    juce::JUCEApplication::quit();
}

void QDX_DEVApplication::MainWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (windowFill));

    // The native window sends its bounds once more at its first paint, which drops the size
    // limits again; they are written once that paint is done.
    if (! nativeSizeHeld)
    {
        nativeSizeHeld = true;
        juce::MessageManager::callAsync ([window = juce::Component::SafePointer<MainWindow> (this)]
        {
            if (window != nullptr)
                window->holdNativeSize();
        });
    }
}

//==============================================================================
const juce::String QDX_DEVApplication::getApplicationName()      { return "Veln3906QDXapp"; }
const juce::String QDX_DEVApplication::getApplicationVersion()   { return "3.3"; }
bool QDX_DEVApplication::moreThanOneInstanceAllowed()            { return true; }
void QDX_DEVApplication::anotherInstanceStarted (const juce::String&) {}

void QDX_DEVApplication::raiseOpenFileLimit()
{
    // A network scan opens a socket for each of 253 hosts of every local /24 network at once
    // (two networks: 506), beside the program's own files; macOS gives an application started
    // from the Finder 256. This is room for a scan of fifteen networks.
    constexpr rlim_t wanted = 4096;
    rlimit limit {};

    if (::getrlimit (RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= wanted)
        return;

    limit.rlim_cur = std::min (wanted, limit.rlim_max);
    ::setrlimit (RLIMIT_NOFILE, &limit);
}

void QDX_DEVApplication::initialise (const juce::String&)
{
    raiseOpenFileLimit();
    quitSignals = std::make_unique<QuitSignalBridge> ([this] { systemRequestedQuit(); });

    auto window = std::make_unique<MainWindow>();
    auto screen = std::make_shared<MainScreen>();

    window->showMainScreen (std::move (screen));
    window->setSize (MainScreen::width, MainScreen::height);
    window->setName ("Veln 3906 QDX");
    window->centreWithSize (MainScreen::width, MainScreen::height);
    window->setVisible (true);

    mainWindow = std::move (window);
}

void QDX_DEVApplication::shutdown()
{
    mainWindow.reset();
    quitSignals.reset();
}

void QDX_DEVApplication::systemRequestedQuit()
{
    quit();
}

juce::JUCEApplicationBase* createApplication()
{
    return new QDX_DEVApplication();
}
