#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The two-digit gain readout of a channel strip: a label that shows the first two characters of
    its text and a sign glyph, all cut from the seven-segment glyph sheet (image 23).

    The sheet holds code points 32 to 95 in 16 columns and 4 rows of cells; the label's own text
    drawing never runs. The owner binds it to a channel, sets unitGlyph and then the text; a change
    of unitGlyph alone is shown at the next repaint.
*/
class KMTBrivexDisplay : public juce::Label
{
public:
    KMTBrivexDisplay();
    ~KMTBrivexDisplay() override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    //==============================================================================
    /** The knob position (0 to 1) whose value the readout shows; only the owner uses it. */
    double shownValue = 0.0;
    /** The sign glyph after the two characters: 0 the minus sign glyph, 1 the plus sign glyph. */
    juce::uint8 unitGlyph = 0;
    /** The channel the readout belongs to; -1 leaves it unbound, and then it draws nothing. */
    int channelIndex = -1;
    int originX = 3;
    int originY = 1;

    //==============================================================================
    static constexpr int cellWidth = 22;
    static constexpr int cellHeight = 30;
    static constexpr int glyphWidth = 21;       // the drawn part of a cell, after its margin
    static constexpr int glyphHeight = 29;
    static constexpr int glyphPitch = 24;       // from one glyph on the display to the next

private:
    /** The top-left corner on the sheet of the glyph drawn for a code point. */
    static juce::Point<int> glyphOrigin (juce::juce_wchar codePoint);
    /** The top-left corner on the sheet of sign glyph 0 (minus) or 1 (plus). */
    static juce::Point<int> signGlyphOrigin (int unitGlyph);

    void drawGlyph (juce::Graphics&, const juce::Image& sheet, juce::Point<int> source, int x) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KMTBrivexDisplay)
};
