#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Mouse clicks and key presses delivered the way the windowing system delivers them: to the
    peer of the window that holds the component, which routes them through the framework to
    the component under the mouse or with the keyboard focus.
*/
namespace PeerInput
{
    /** A left-button press and release at the centre of a component that is on the screen
        (through PeerMouse, in the coordinates of its window). */
    void click (juce::Component& target);

    /** One key press, sent to the peer of the window that holds `inWindow`. */
    bool press (juce::Component& inWindow, const juce::KeyPress& key);

    /** One key press per character of the text. */
    void type (juce::Component& inWindow, const juce::String& text);

    /** Waits up to half a second for the component to get the keyboard focus by itself; clicks it
        when it has not, as a user would. An X server without a window manager may report a
        new window's focus only after the window's components have asked for it, and the
        framework then gives the focus to the window itself. Returns whether the focus came
        by itself. */
    bool focusOrClick (juce::Component& target);
}
