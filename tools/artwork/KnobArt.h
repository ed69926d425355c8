#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    The four layers of the gain knob (76 by 76 each), composed by the knob widget: the silver
    bezel (still), the turning shading, the dark red cap (still) and the turning knurled ring with
    its two red index marks.
*/
struct KnobArt
{
    static constexpr int size = 76;
    static constexpr float centre = 38.0f;
    static constexpr float bodyRadius = 26.0f;
    static constexpr float capRadius = 16.0f;
    /** The highest alpha of the shading layer. */
    static constexpr float shadingAlpha = 100.0f / 255.0f;

    static juce::Image bezel();
    static juce::Image cap();
    static juce::Image ring();
    static juce::Image shading();
};
