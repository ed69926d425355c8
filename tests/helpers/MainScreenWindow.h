#pragma once

#include "app/QDX_DEVApplication.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The real main window and main screen, as the application builds them, on the test display.
    Tests reach the panels and the shared state through the window's children and press, move
    and release the mouse through the window's peer, the way the native window delivers it.
    Positions are in main-screen coordinates.
*/
class MainScreenWindow
{
public:
    /** A window that counts its paints: every repaint anywhere in it paints the window. */
    struct CountingWindow : QDX_DEVApplication::MainWindow
    {
        void paint (juce::Graphics& g) override
        {
            ++paints;
            QDX_DEVApplication::MainWindow::paint (g);
        }

        int paints = 0;
    };

    MainScreenWindow();
    ~MainScreenWindow();

    /** The first child of the main screen, at any depth, of the given type. */
    template <typename Panel>
    Panel& find() const
    {
        auto* panel = findIn<Panel> (*mainScreen);
        jassert (panel != nullptr);
        return *panel;
    }

    /** The shared state, as the panels see it. */
    RackData& rackData() const;

    void press (juce::Point<int> at, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
    void moveTo (juce::Point<int> to);
    void release (juce::Point<int> at);
    void click (juce::Point<int> at);
    /** Presses at one point, moves in small steps to the other and releases there. */
    void drag (juce::Point<int> from, juce::Point<int> to);

    /** Where a child's centre lies on the main screen. */
    juce::Point<int> centreOf (const juce::Component&) const;

    CountingWindow window;
    MainScreen* mainScreen = nullptr;

private:
    template <typename Panel>
    static Panel* findIn (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* panel = dynamic_cast<Panel*> (child))
                return panel;

            if (auto* panel = findIn<Panel> (*child))
                return panel;
        }

        return nullptr;
    }

    void send (juce::Point<int> at, juce::ModifierKeys buttons);

    juce::ModifierKeys held;
    juce::int64 lastTime = 0;
};
