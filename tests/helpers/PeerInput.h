#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Mouse and keyboard input delivered the way the window system delivers it: as events to the
    peer of the component's window, which the framework then routes to whatever lies under the
    mouse or holds the keyboard focus. The component must be showing in a window on the desktop.
*/
namespace PeerInput
{
    /** Presses and releases the left button at a point of the component (its centre by default). */
    void click (juce::Component&, juce::Point<int> at);
    void click (juce::Component&);

    void mouseDown (juce::Component&, juce::Point<int> at);
    void mouseUp (juce::Component&, juce::Point<int> at);

    /** One key press to the window of the component; returns whether something used it. */
    bool press (juce::Component& inWindow, const juce::KeyPress&);

    /** Types the text into the window of the component, one key press per character. */
    void type (juce::Component& inWindow, const juce::String& text);

    /** The first child (at any depth) of the given type that matches the condition. */
    template <typename ComponentType, typename Condition>
    ComponentType* find (juce::Component& parent, Condition&& condition)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* typed = dynamic_cast<ComponentType*> (child))
                if (condition (*typed))
                    return typed;

            if (auto* found = find<ComponentType> (*child, condition))
                return found;
        }

        return nullptr;
    }
}
