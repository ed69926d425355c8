#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Keys typed on the test display by xdotool, so that they reach the window with the input
    focus the way a keyboard's do, down and up, with the display's own key state.
*/
namespace DisplayKeys
{
    /** Types the keys, given in xdotool's key syntax and separated by spaces ("Up shift+Prior"),
        and returns once xdotool has sent them. Returns whether it could. */
    bool type (const juce::String& keys);
}
