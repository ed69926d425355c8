/*
 * Draws the readout's glyph sheet, a grid of cells filled row by row, in two passes. The first
 * pass puts every figure or sign, sharp and without glow, on one image; the second copies each
 * cell out, adds its glow and places it on the result. segmentsOfCell tells drawFigure which bars
 * to fill, except for the two sign cells, which drawSign paints. The drawing methods set no
 * colour, so the caller must choose it beforehand.
 */
#include "GlyphSheetArt.h"

#include "ArtworkStyle.h"

namespace
{
    using S = GlyphSheetArt::Segment;

    // Each figure is a set of bits joined with OR, and drawFigure tests them one by one. Some
    // letters reuse a digit's set: O is digit0, S is digit5 and Z is digit2.
    constexpr int digit0 = S::a | S::b | S::c | S::d | S::e | S::f;
    constexpr int digit1 = S::b | S::c;
    constexpr int digit2 = S::a | S::b | S::g | S::e | S::d;
    constexpr int digit3 = S::a | S::b | S::g | S::c | S::d;
    constexpr int digit4 = S::f | S::g | S::b | S::c;
    constexpr int digit5 = S::a | S::f | S::g | S::c | S::d;
    constexpr int digit6 = S::a | S::f | S::g | S::e | S::d | S::c;
    constexpr int digit7 = S::a | S::b | S::c;
    constexpr int digit8 = S::a | S::b | S::c | S::d | S::e | S::f | S::g;
    constexpr int digit9 = S::a | S::b | S::c | S::d | S::f | S::g;
    constexpr int everything = digit8 | S::point;

    /** The slant of the figures: how far the top leans right of the bottom. */
    constexpr float slant = 2.0f;

    // The figure's frame inside a cell, past the cell's one-pixel margin.
    const juce::Rectangle<float> figureBox { 4.0f, 4.0f, 13.0f, 22.0f };
    // The outer bars are placed half a thickness inside the box, so before leaning their outer
    // sides lie exactly on its edges.
    constexpr float segmentThickness = 2.8f;
}

// The position in the table is the cell's number, and the characters follow their ASCII codes from
// the space on: A has code 65 and sits at 65 - 32 = 33. An entry must therefore be replaced in
// place and never added or removed in the middle. A 0 leaves the cell blank. The entries at
// minusSignCell and plusSignCell are not read by sheet().
const int GlyphSheetArt::segmentsOfCell[columns * rows] {
    // space  !                 "            #                    $       %                    &  '
       0,     S::b | S::c | S::point, S::b | S::f, S::b | S::c | S::d | S::e | S::f | S::g, digit5 | S::point, S::b | S::e | S::g | S::point, 0, 0,
    // (                           )                            *                            +
       S::a | S::d | S::e | S::f,  S::a | S::b | S::c | S::d,   S::a | S::b | S::f | S::g,   S::b | S::c | S::g,
    // ,                 -     .         /
       S::c | S::point,  S::g, S::point, S::b | S::e | S::g,

       digit0, digit1, digit2, digit3, digit4, digit5, digit6, digit7, digit8, digit9,
    // :              ;                    <                    =             >                    ?
       S::d | S::g,   S::d | S::point,     S::d | S::e | S::g,  S::d | S::g,  S::c | S::d | S::g,  S::a | S::b | S::g | S::e | S::point,

    // @                                    A                                     B (b)                          C
       S::a | S::b | S::d | S::e | S::f | S::g, S::a | S::b | S::c | S::e | S::f | S::g, S::c | S::d | S::e | S::f | S::g, S::a | S::d | S::e | S::f,
    // D (d)                          E                                  F                           G
       S::b | S::c | S::d | S::e | S::g, S::a | S::d | S::e | S::f | S::g, S::a | S::e | S::f | S::g, S::a | S::c | S::d | S::e | S::f,
    // H                                 I            J                         K
       S::b | S::c | S::e | S::f | S::g, S::e | S::f, S::b | S::c | S::d | S::e, S::a | S::c | S::e | S::f | S::g,
    // L                   M                                  N (n)               O
       S::d | S::e | S::f, S::a | S::b | S::c | S::e | S::f,  S::c | S::e | S::g, digit0,

    // P                                 Q (q)                             R (r)        S
       S::a | S::b | S::e | S::f | S::g, S::a | S::b | S::c | S::f | S::g, S::e | S::g, digit5,
    // T (t)                      U                                  V (u)               W
       S::d | S::e | S::f | S::g, S::b | S::c | S::d | S::e | S::f,  S::c | S::d | S::e, S::b | S::d | S::f,
    // X                                 Y                                  Z       [
       S::b | S::c | S::e | S::f | S::g, S::b | S::c | S::d | S::f | S::g,  digit2, S::a | S::d | S::e | S::f,
    // \                   ]                          ^                    the last cell: everything
       S::c | S::f | S::g, S::a | S::b | S::c | S::d, S::a | S::b | S::f,  everything,
};

// Builds the seven bars for the given box, fills those whose bit is set and adds the point if
// asked. The bars are computed upright and leaned point by point. In a box 22 high, a point at the
// top moves right by 2, one at the middle by 1 and one at the bottom not at all. The box must have
// a height, since the lean divides by it.
void GlyphSheetArt::drawFigure (juce::Graphics& g, int segments, juce::Rectangle<float> box, float thickness)
{
    const auto half = thickness / 2.0f;
    const auto gap = 0.55f;
    const auto left = box.getX(), right = box.getRight();
    const auto top = box.getY(), bottom = box.getBottom(), middle = box.getCentreY();

    // Points are given upright and then leaned: x moves right in proportion to the height.
    const auto lean = [&] (float x, float y) { return juce::Point<float> (x + slant * (bottom - y) / box.getHeight(), y); };

    // A lying bar around the centre line y: a hexagon whose pointed ends stop short of the box's
    // sides by the gap.
    const auto horizontal = [&] (float y)
    {
        juce::Path p;
        p.startNewSubPath (lean (left + gap, y));
        p.lineTo (lean (left + gap + half, y - half));
        p.lineTo (lean (right - gap - half, y - half));
        p.lineTo (lean (right - gap, y));
        p.lineTo (lean (right - gap - half, y + half));
        p.lineTo (lean (left + gap + half, y + half));
        p.closeSubPath();
        return p;
    };

    // The standing counterpart around the centre line x. y0 and y1 are the centre lines of the
    // lying bars it joins, and the gap shortens it at both ends.
    const auto vertical = [&] (float x, float y0, float y1)
    {
        juce::Path p;
        p.startNewSubPath (lean (x, y0 + gap));
        p.lineTo (lean (x + half, y0 + gap + half));
        p.lineTo (lean (x + half, y1 - gap - half));
        p.lineTo (lean (x, y1 - gap));
        p.lineTo (lean (x - half, y1 - gap - half));
        p.lineTo (lean (x - half, y0 + gap + half));
        p.closeSubPath();
        return p;
    };

    // The pairing of bit and place that the table of cells relies on: a, g and d lie at the top,
    // middle and bottom, f and b stand at the upper left and right, e and c at the lower left and
    // right.
    const std::pair<int, juce::Path> shapes[] {
        { S::a, horizontal (top + half) },
        { S::g, horizontal (middle) },
        { S::d, horizontal (bottom - half) },
        { S::f, vertical (left + half, top + half, middle) },
        { S::b, vertical (right - half, top + half, middle) },
        { S::e, vertical (left + half, middle, bottom - half) },
        { S::c, vertical (right - half, middle, bottom - half) },
    };

    for (const auto& [bit, path] : shapes)
        if ((segments & bit) != 0)
            g.fillPath (path);

    // The point sits outside the box, so the cell needs room to its right: for figureBox it is a
    // dot 3.2 wide centred at (19.2, 24.6). It is not leaned, as the shift so near the bottom
    // would be only about 0.13.
    if ((segments & S::point) != 0)
        g.fillEllipse (juce::Rectangle<float> (thickness + 0.4f, thickness + 0.4f)
                           .withCentre ({ right + 2.2f, bottom - half }));
}

// Both signs share the lying bar, and plus adds an upright of the same size, so the two look alike
// in weight and place. The upright ends 11.6 below the cell's top, clear of the text box that
// starts at 14.
void GlyphSheetArt::drawSign (juce::Graphics& g, juce::Point<float> cellOrigin, bool plus)
{
    // A small sign above a small "dB", kept to the left of the cell so that the lamps beside the
    // readout stay clear of it.
    const auto centreX = cellOrigin.x + 7.0f;
    const auto signY = cellOrigin.y + 8.0f;
    const auto arm = 3.6f;
    const auto weight = 1.8f;

    g.fillRect (juce::Rectangle<float> (arm * 2.0f, weight).withCentre ({ centreX, signY }));

    if (plus)
        g.fillRect (juce::Rectangle<float> (weight, arm * 2.0f).withCentre ({ centreX, signY }));

    g.setFont (juce::Font ("DejaVu Sans", "Condensed Bold", 9.5f));
    g.drawText ("dB", juce::Rectangle<float> (cellOrigin.x + 1.0f, cellOrigin.y + 14.0f, 13.0f, 12.0f),
                juce::Justification::centred, false);
}

void GlyphSheetArt::drawGlowing (juce::Graphics& g, juce::Image& layer)
{
    // A plain assignment would share the pixels with the layer, and the blur would then soften the
    // sharp figure too.
    auto glow = layer.createCopy();
    ArtworkStyle::blur (glow, 1.6f);
    glow.multiplyAllAlphas (0.75f);
    g.drawImageAt (glow, 0, 0);
    // The sharp figure goes on top so that its edges stay clear and the glow shows only around and
    // between the bars. Both land at the origin, which the caller must have moved to the cell.
    g.drawImageAt (layer, 0, 0);
}

juce::Image GlyphSheetArt::sheet()
{
    auto figures = ArtworkStyle::newImage (columns * cellWidth, rows * cellHeight);

    {
        juce::Graphics g (figures);
        g.setColour (ArtworkStyle::segment);

        for (int cell = 0; cell < columns * rows; ++cell)
        {
            // The remainder gives the column and the quotient the row, so cell number columns + 2
            // is the third cell of the second row.
            const juce::Point<float> origin { (float) (cellWidth * (cell % columns)), (float) (cellHeight * (cell / columns)) };

            if (cell == minusSignCell || cell == plusSignCell)
                drawSign (g, origin, cell == plusSignCell);
            else
                drawFigure (g, segmentsOfCell[cell], figureBox + origin, segmentThickness);
        }
    }

    // The result starts empty and the figures stay untouched as the source, so a glow already
    // drawn is never picked up and blurred again.
    auto image = ArtworkStyle::newImage (figures.getWidth(), figures.getHeight());
    juce::Graphics g (image);

    // Each cell is lit on its own, so that no glow bleeds into a neighbour or onto a margin.
    for (int cell = 0; cell < columns * rows; ++cell)
    {
        // The area leaves out the first column and row of pixels of the cell, which stay
        // transparent as the margin. The layer has just this size, so both the figure and its glow
        // are cut off at its edges.
        const juce::Rectangle<int> glyphArea { cellWidth * (cell % columns) + 1, cellHeight * (cell / columns) + 1,
                                               cellWidth - 1, cellHeight - 1 };
        auto layer = ArtworkStyle::newImage (glyphArea.getWidth(), glyphArea.getHeight());
        // Drawing the whole sheet at the negative offset copies just this cell, because the rest
        // falls outside the layer.
        juce::Graphics (layer).drawImageAt (figures, -glyphArea.getX(), -glyphArea.getY());

        // setOrigin is relative to the current origin, so without restoring the state at the end
        // of each turn the offsets would add up from cell to cell.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (glyphArea.getPosition());
        drawGlowing (g, layer);
    }

    return image;
}
