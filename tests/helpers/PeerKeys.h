#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Key presses delivered to a window's peer, the way the native window hands the framework the
    keys of a real keyboard: they go to the component that holds the keyboard focus, up through
    its parents, and on to the framework's focus traversal for Tab.
*/
namespace PeerKeys
{
    /** One key press to the window of the component; returns whether something used it. */
    bool press (juce::Component& inWindow, const juce::KeyPress&);

    /** Types the text into the window of the component, one key press per character. */
    void type (juce::Component& inWindow, const juce::String& text);
}
