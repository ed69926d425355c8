#include "ui/widgets/KMTBrivexDisplay.h"

#include "app/GuiConstants.h"

namespace
{
    constexpr int sheetColumns = 16;
    constexpr int firstCodePoint = 32;          // the space, in the top-left cell
    constexpr int firstCellWithoutGlyph = 128;  // cell indexes from here on show the last cell
    constexpr juce::Point<int> lastCellOrigin { 331, 91 };
    constexpr int firstSignGlyphColumn = 6;

    juce::juce_wchar codePointAt (const juce::String& text, int position)
    {
        return text.length() > position ? text[position] : juce::juce_wchar (' ');
    }
}

KMTBrivexDisplay::KMTBrivexDisplay()
    : juce::Label ("Ch 1", "Ch 1")
{
    setBufferedToImage (true);
}

KMTBrivexDisplay::~KMTBrivexDisplay() = default;

void KMTBrivexDisplay::mouseDown (const juce::MouseEvent&) {}

void KMTBrivexDisplay::mouseUp (const juce::MouseEvent&) {}

juce::Point<int> KMTBrivexDisplay::glyphOrigin (juce::juce_wchar codePoint)
{
    const auto cell = static_cast<int> ((static_cast<juce::uint32> (codePoint) - firstCodePoint) & 0xffu);

    if (cell >= firstCellWithoutGlyph)
        return lastCellOrigin;

    return { cellWidth * (cell % sheetColumns) + 1, cellHeight * (cell / sheetColumns) + 1 };
}

juce::Point<int> KMTBrivexDisplay::signGlyphOrigin (int sign)
{
    return { cellWidth * (firstSignGlyphColumn + sign) + 1, 1 };
}

void KMTBrivexDisplay::paint (juce::Graphics& g)
{
    if (channelIndex == -1)
        return;

    const auto sheet = image23.load();
    const auto text = getText();

    drawGlyph (g, sheet, glyphOrigin (codePointAt (text, 0)), originX);
    drawGlyph (g, sheet, glyphOrigin (codePointAt (text, 1)), originX + glyphPitch);
    drawGlyph (g, sheet, signGlyphOrigin (unitGlyph), originX + 2 * glyphPitch);
}

void KMTBrivexDisplay::drawGlyph (juce::Graphics& g, const juce::Image& sheet, juce::Point<int> source, int x) const
{
    // Graphics::drawImage clips the source rectangle to the sheet and draws nothing when it lies
    // wholly outside, which is what the cells without a glyph (code points 96 to 159) rely on.
    g.drawImage (sheet, x, originY, cellWidth, cellHeight, source.x, source.y, glyphWidth, glyphHeight);
}
