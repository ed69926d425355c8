#pragma once

#include "app/QDX_DEVApplication.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

//==============================================================================
/**
    The real main window and main screen, as the application builds them, on the test display.
    Tests reach the panels and the shared state through the window's children; the main screen
    fills the window, so its coordinates are the window's, in which PeerMouse takes positions.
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

    /** Shows the window. The network panel's unit-list refreshes are stopped: each would select
        the rack of the first controlled unit (none here) whatever a test selected, so the tests
        set the rack assignment themselves. */
    MainScreenWindow();

    /** The first child of the main screen, at any depth, of the given type (and for which
        `match` holds); throws std::logic_error when there is none. */
    template <typename Child, typename Match>
    Child& find (Match match) const
    {
        if (auto* child = findIn<Child> (*mainScreen, match))
            return *child;

        throw std::logic_error ("no such component");
    }

    template <typename Child>
    Child& find() const
    {
        return find<Child> ([] (const Child&) { return true; });
    }

    /** The shared state, as the panels see it. */
    RackData& rackData() const;

    /** Where a child's centre lies on the main screen. */
    juce::Point<int> centreOf (const juce::Component&) const;

    CountingWindow window;
    MainScreen* mainScreen = nullptr;

private:
    template <typename Child, typename Match>
    static Child* findIn (juce::Component& parent, Match& match)
    {
        for (auto* c : parent.getChildren())
        {
            if (auto* typed = dynamic_cast<Child*> (c); typed != nullptr && match (*typed))
                return typed;

            if (auto* found = findIn<Child> (*c, match))
                return found;
        }

        return nullptr;
    }

};
