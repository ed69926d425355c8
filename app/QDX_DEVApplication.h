#pragma once

#include "app/MainScreen.h"
#include "app/QuitSignalBridge.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The application object that the framework starts: it opens the one main window on
    initialise and deletes it, with everything the window owns, on shutdown.
*/
class QDX_DEVApplication : public juce::JUCEApplication
{
public:
    //==============================================================================
    /** The top-level window: a plain component on the desktop whose native frame supplies the
        title bar and buttons. Its one child is the main screen. */
    class MainWindow : public juce::Component
    {
    public:
        static constexpr int nativeStyleFlags = juce::ComponentPeer::windowAppearsOnTaskbar
                                              | juce::ComponentPeer::windowHasTitleBar
                                              | juce::ComponentPeer::windowHasMinimiseButton
                                              | juce::ComponentPeer::windowHasCloseButton
                                              | juce::ComponentPeer::windowHasDropShadow;
        static_assert (nativeStyleFlags == 0x1A9);

        MainWindow();
        ~MainWindow() override;

        void showMainScreen (std::shared_ptr<MainScreen> screen);

        void userTriedToCloseWindow() override;
        void paint (juce::Graphics&) override;

    private:
        /** Tells the native window system that the window keeps its current size: no resize
            border, no maximise. */
        void holdNativeSize();

        std::shared_ptr<MainScreen> mainScreen;
        bool nativeSizeHeld = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

    //==============================================================================
    static constexpr juce::uint32 windowFill = 0xff313235;

    QDX_DEVApplication() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    /** Raises the soft limit of open files, within the hard limit, to what a network scan
        needs; the first step of initialise. */
    static void raiseOpenFileLimit();

private:
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<QuitSignalBridge> quitSignals;
};

/** The factory that the framework's start-up entry point calls. */
juce::JUCEApplicationBase* createApplication();
