#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

//==============================================================================
/**
    The switch faces: square caps that light up in a colour (33 by 33), the power switch with its
    red mark (33 by 33) and the large round knurled button (46 by 46). A pressed face sits lower in
    its recess and throws less shadow.
*/
struct ButtonArt
{
    static constexpr int squareSize = 33;
    static constexpr int roundSize = 46;

    /** The square cap's face inside its 33 by 33 image (transparent around it). */
    static juce::Rectangle<float> capArea (bool pressed);

    /** A square cap, lit in the given colour or unlit grey. */
    static juce::Image squareButton (std::optional<juce::Colour> lit, bool pressed);

    /** The grey power cap with its red mark. */
    static juce::Image powerButton (bool pressed);

    /** The large round button with a knurled rim. */
    static juce::Image roundButton (bool pressed);

private:
    static void drawRecessAndShadow (juce::Graphics&, const juce::Path& cap, bool pressed);
    static void drawUnlitCap (juce::Graphics&, juce::Rectangle<float> area, bool pressed);
    static void drawLitCap (juce::Graphics&, juce::Rectangle<float> area, juce::Colour colour, bool pressed);
    static void drawPowerMark (juce::Graphics&, juce::Point<float> centre, float radius);
};
