#include "app/QDX_DEVApplication.h"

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

void QDX_DEVApplication::MainWindow::userTriedToCloseWindow()
{
    juce::JUCEApplication::quit();
}

void QDX_DEVApplication::MainWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (windowFill));
}

//==============================================================================
const juce::String QDX_DEVApplication::getApplicationName()      { return "Veln3906QDXapp"; }
const juce::String QDX_DEVApplication::getApplicationVersion()   { return "3.3"; }
bool QDX_DEVApplication::moreThanOneInstanceAllowed()            { return true; }
void QDX_DEVApplication::anotherInstanceStarted (const juce::String&) {}

void QDX_DEVApplication::initialise (const juce::String&)
{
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
