#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

//==============================================================================
/**
    The round indicator lamps (17 by 17): a domed lens in a dark bezel, glowing in its colour when
    lit. The lamp sits in the upper left 15 by 15 pixels of its image, because several displays
    are 15 pixels high.
*/
struct LampArt
{
    static constexpr int size = 17;

    /** Where the middle of the lens lies inside the lamp's image. */
    static constexpr float centre = 7.5f;
    static constexpr float bezelRadius = 6.5f;

    /** A lamp lit in the given colour, or unlit (dark grey). */
    static juce::Image lamp (std::optional<juce::Colour> lit);
};
