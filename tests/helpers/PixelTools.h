#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** Small helpers for tests that paint components into images and read their pixels. */
namespace PixelTools
{
    /** What the component draws, at its own size, on transparency. */
    juce::Image paint (juce::Component&);

    /** An image of one colour. */
    juce::Image solid (juce::Colour, int width, int height);

    /** True when every pixel of the area has alpha 0. */
    bool isTransparent (const juce::Image&, juce::Rectangle<int> area);
    bool isTransparent (const juce::Image&);

    /** The largest difference of any channel between two equally sized areas. */
    int largestDifference (const juce::Image& a, juce::Point<int> atA,
                           const juce::Image& b, juce::Point<int> atB, juce::Point<int> size);

    /** The sum of all channel differences between two equally sized areas. */
    juce::int64 totalDifference (const juce::Image& a, juce::Point<int> atA,
                                 const juce::Image& b, juce::Point<int> atB, juce::Point<int> size);
}
