#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    The segment glyph sheet of the gain readouts (352 by 120): 16 columns and 4 rows of 22 by 30
    cells for the code points 32 to 95, each a red seven-segment figure on transparency. The first
    pixel column and row of every cell is a margin and stays empty. Cells 38 and 39 hold the
    minus-over-dB and plus-over-dB signs, the last cell every segment and the point.
*/
struct GlyphSheetArt
{
    static constexpr int columns = 16;
    static constexpr int rows = 4;
    static constexpr int cellWidth = 22;
    static constexpr int cellHeight = 30;
    static constexpr int firstCodePoint = 32;

    // Segment bits, in the usual lettering: a top, b upper right, c lower right, d bottom,
    // e lower left, f upper left, g middle, and the point.
    enum Segment
    {
        a = 1, b = 2, c = 4, d = 8, e = 16, f = 32, g = 64, point = 128
    };

    /** The lit segments of each cell, code point 32 first. */
    static const int segmentsOfCell[columns * rows];

    static constexpr int minusSignCell = 38 - firstCodePoint;
    static constexpr int plusSignCell = 39 - firstCodePoint;

    static juce::Image sheet();

private:
    static void drawFigure (juce::Graphics&, int segments, juce::Rectangle<float> box, float thickness);
    static void drawSign (juce::Graphics&, juce::Point<float> cellOrigin, bool plus);
    static void drawGlowing (juce::Graphics&, juce::Image& layer);
};
