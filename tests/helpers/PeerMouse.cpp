/*
 * Builds presses, releases, drags and wheel turns out of single events sent to a window's peer.
 * JUCE tells a press, a drag and a release apart by how the buttons change from one event to the
 * next, so the order within a gesture matters, and a press needs its release before the next
 * gesture begins.
 */
#include "helpers/PeerMouse.h"

namespace
{
    juce::ComponentPeer& peerOf (juce::Component& window)
    {
        auto* peer = window.getPeer();
        jassert (peer != nullptr);    // the window must be on the desktop
        return *peer;
    }

    void send (juce::Component& window, juce::Point<int> position, juce::ModifierKeys buttons)
    {
        peerOf (window).handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }
}

void PeerMouse::press (juce::Component& window, juce::Point<int> position)
{
    send (window, position, {});
    send (window, position, juce::ModifierKeys::leftButtonModifier);
}

void PeerMouse::release (juce::Component& window, juce::Point<int> position)
{
    send (window, position, juce::ModifierKeys::leftButtonModifier);    // dragged there first
    send (window, position, {});
}

void PeerMouse::click (juce::Component& window, juce::Point<int> position)
{
    press (window, position);
    release (window, position);
}

void PeerMouse::dragTo (juce::Component& window, juce::Point<int> position)
{
    send (window, position, juce::ModifierKeys::leftButtonModifier);
}

void PeerMouse::drag (juce::Component& window, juce::Point<int> from, juce::Point<int> to, int steps)
{
    press (window, from);

    // Stops one step short, as release makes the last move itself: from x 0 to 100 in 4 steps
    // gives 25, 50 and 75 here, then 100. Multiplying before dividing keeps integer rounding from
    // adding up over the steps.
    for (int i = 1; i < steps; ++i)
        dragTo (window, from + (to - from) * i / steps);

    release (window, to);
}

void PeerMouse::wheel (juce::Component& window, juce::Point<int> position, float deltaY)
{
    send (window, position, {});
    peerOf (window).handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(),
                                      juce::Time::currentTimeMillis(), { 0.0f, deltaY, false, false, false });
}
