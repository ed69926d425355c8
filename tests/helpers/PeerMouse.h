#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Mouse presses and releases delivered to a window's peer, the way the native window hands
    the framework the events of a real mouse, so that they go through its hit testing, mouse
    listeners and click logic. Positions are in the window's coordinates.
*/
namespace PeerMouse
{
    /** The left button goes down at the position (after the mouse has moved there). */
    void press (juce::Component& window, juce::Point<int> position);

    /** The left button comes up at the position, after the mouse has been dragged there. */
    void release (juce::Component& window, juce::Point<int> position);

    /** A press and a release at the position. */
    void click (juce::Component& window, juce::Point<int> position);

    /** The mouse moves to the position with the left button held. */
    void dragTo (juce::Component& window, juce::Point<int> position);

    /** One notch of the wheel at the position, by deltaY of the framework's wheel units
        (positive turns away from the user). */
    void wheel (juce::Component& window, juce::Point<int> position, float deltaY);

    /** A press at one position, a drag to the other in even steps and a release there. */
    void drag (juce::Component& window, juce::Point<int> from, juce::Point<int> to, int steps = 20);
}
