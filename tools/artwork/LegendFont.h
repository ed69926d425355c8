#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    The pixel face in which the panel's small legends are printed: capitals, figures and the
    slash, five pixels high, each glyph drawn pixel by pixel on whole-pixel positions so that the
    legends stay sharp at the window's own size (a vector face blurs at this height).
*/
struct LegendFont
{
    static constexpr int height = 5;
    /** The blank column between two glyphs. */
    static constexpr int spacing = 1;

    /** The width in pixels of a text as draw() prints it. */
    static int width (const juce::String& text);

    /** The size of a text's box, which holds every pixel that draw() sets. */
    static juce::Rectangle<int> box (const juce::String& text);

    /** The number of pixels that draw() sets for a text. */
    static int inkPixels (const juce::String& text);

    /** Prints a text with the top left corner of its box at a whole-pixel position. */
    static void draw (juce::Graphics&, const juce::String& text, juce::Point<int> topLeft, juce::Colour);

    /** Prints a text reading upwards, turned a quarter anticlockwise, into the box that
        box (text) gives once turned. */
    static void drawUpwards (juce::Graphics&, const juce::String& text, juce::Rectangle<int> turnedBox, juce::Colour);
};
