/*
 * Makes the component visible before installing the counter, because a hidden component would not
 * report its repaints. Both invalidate methods count one and return true.
 */
#include "helpers/RepaintCounter.h"

RepaintCounter& RepaintCounter::watch (juce::Component& component)
{
    auto* counter = new RepaintCounter();
    component.setVisible (true);
    component.setCachedComponentImage (counter);
    counter->repaints = 0;     // installing it repaints the component once
    return *counter;
}

bool RepaintCounter::invalidateAll()
{
    ++repaints;
    return true;
}

bool RepaintCounter::invalidate (const juce::Rectangle<int>&)
{
    ++repaints;
    return true;
}
