/*
 * Turns text into pixels by looking up each character in a table of small bitmaps. Measuring,
 * counting and both ways of drawing use the same lookup and the same advance of glyph width plus
 * spacing, so a measured box fits what is drawn. The two drawing methods differ only in how they
 * map a text pixel to the image.
 */
#include "LegendFont.h"

#include <array>
#include <cstring>
#include <functional>

namespace
{
    struct Glyph
    {
        char character;
        // The rows of a glyph must be equally long: the width is taken from the first one, and a
        // shorter row would be read past its end.
        std::array<const char*, LegendFont::height> rows;   // '#' is ink, '.' is panel
    };

    constexpr Glyph glyphs[] {
        { ' ', { "..",    "..",    "..",    "..",    ".."    } },
        { '/', { "..#",   "..#",   ".#.",   "#..",   "#.."   } },
        { '0', { "###",   "#.#",   "#.#",   "#.#",   "###"   } },
        { '1', { ".#",    "##",    ".#",    ".#",    ".#"    } },
        { '2', { "##.",   "..#",   ".#.",   "#..",   "###"   } },
        { '3', { "###",   "..#",   ".##",   "..#",   "###"   } },
        { '4', { "#.#",   "#.#",   "###",   "..#",   "..#"   } },
        { '5', { "###",   "#..",   "##.",   "..#",   "##."   } },
        { '6', { ".##",   "#..",   "###",   "#.#",   "###"   } },
        { '7', { "###",   "..#",   "..#",   ".#.",   ".#."   } },
        { '8', { "###",   "#.#",   "###",   "#.#",   "###"   } },
        { '9', { "###",   "#.#",   "###",   "..#",   "##."   } },
        { 'A', { ".#.",   "#.#",   "###",   "#.#",   "#.#"   } },
        { 'B', { "##.",   "#.#",   "##.",   "#.#",   "##."   } },
        { 'C', { ".##",   "#..",   "#..",   "#..",   ".##"   } },
        { 'D', { "##.",   "#.#",   "#.#",   "#.#",   "##."   } },
        { 'E', { "###",   "#..",   "##.",   "#..",   "###"   } },
        { 'F', { "###",   "#..",   "##.",   "#..",   "#.."   } },
        { 'G', { ".##",   "#..",   "#.#",   "#.#",   ".##"   } },
        { 'H', { "#.#",   "#.#",   "###",   "#.#",   "#.#"   } },
        { 'I', { "#",     "#",     "#",     "#",     "#"     } },
        { 'K', { "#.#",   "#.#",   "##.",   "#.#",   "#.#"   } },
        { 'L', { "#..",   "#..",   "#..",   "#..",   "###"   } },
        { 'M', { "#...#", "##.##", "#.#.#", "#...#", "#...#" } },
        { 'N', { "#..#",  "##.#",  "#.##",  "#..#",  "#..#"  } },
        { 'O', { ".##.",  "#..#",  "#..#",  "#..#",  ".##."  } },
        { 'P', { "##.",   "#.#",   "##.",   "#..",   "#.."   } },
        { 'Q', { ".##.",  "#..#",  "#..#",  "#.#.",  ".#.#"  } },
        { 'R', { "##.",   "#.#",   "##.",   "#.#",   "#.#"   } },
        { 'S', { ".##",   "#..",   ".#.",   "..#",   "##."   } },
        { 'T', { "###",   ".#.",   ".#.",   ".#.",   ".#."   } },
        { 'U', { "#.#",   "#.#",   "#.#",   "#.#",   "###"   } },
        { 'V', { "#.#",   "#.#",   "#.#",   ".#.",   ".#."   } },
        { 'W', { "#...#", "#...#", "#.#.#", "#.#.#", ".#.#." } },
        { 'X', { "#.#",   "#.#",   ".#.",   "#.#",   "#.#"   } },
        { 'Y', { "#.#",   "#.#",   ".#.",   ".#.",   ".#."   } },
        { 'Z', { "###",   "..#",   ".#.",   "#..",   "###"   } },
    };

    // Only the characters in the table match, so a lower-case letter stops a debug build at the
    // assertion and otherwise prints as a blank two columns wide.
    const Glyph& glyphFor (juce::juce_wchar character)
    {
        for (const auto& glyph : glyphs)
            if (glyph.character == character)
                return glyph;

        jassertfalse;   // a legend uses a character that the face does not have
        return glyphs[0];
    }

    int glyphWidth (const Glyph& glyph)
    {
        return (int) std::strlen (glyph.rows[0]);
    }

    /** Calls back with the position of every ink pixel of a text, its box's top left at 0, 0. */
    void forEachInkPixel (const juce::String& text, const std::function<void (int x, int y)>& pixel)
    {
        auto left = 0;

        for (const auto character : text)
        {
            const auto& glyph = glyphFor (character);

            for (int y = 0; y < LegendFont::height; ++y)
                for (int x = 0; x < glyphWidth (glyph); ++x)
                    if (glyph.rows[(size_t) y][x] == '#')
                        pixel (left + x, y);

            // A space therefore parts two words by four columns: its own two and the spacing on
            // either side.
            left += glyphWidth (glyph) + LegendFont::spacing;
        }
    }
}

int LegendFont::width (const juce::String& text)
{
    auto total = 0;

    for (const auto character : text)
        total += glyphWidth (glyphFor (character)) + spacing;

    // The loop adds a spacing after the last glyph too, which is taken off here. "DI" gives (3 +
    // 1) + (1 + 1) - 1 = 5; an empty text would give -1 and is held at 0.
    return juce::jmax (0, total - spacing);
}

juce::Rectangle<int> LegendFont::box (const juce::String& text)
{
    return { width (text), height };
}

int LegendFont::inkPixels (const juce::String& text)
{
    auto count = 0;
    forEachInkPixel (text, [&count] (int, int) { ++count; });
    return count;
}

void LegendFont::draw (juce::Graphics& g, const juce::String& text, juce::Point<int> topLeft, juce::Colour colour)
{
    g.setColour (colour);
    forEachInkPixel (text, [&] (int x, int y) { g.fillRect (topLeft.x + x, topLeft.y + y, 1, 1); });
}

void LegendFont::drawUpwards (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> turnedBox, juce::Colour colour)
{
    // Turned a quarter anticlockwise, the text's first column becomes the box's bottom row and
    // its top row the box's left column.
    g.setColour (colour);
    // Column x counts up from the bottom, and the 1 is there because getBottom() lies just outside
    // the box. In a box 11 high with its top at 20, column 0 lands on row 30 and column 10 on row
    // 20.
    forEachInkPixel (text, [&] (int x, int y) { g.fillRect (turnedBox.getX() + y, turnedBox.getBottom() - 1 - x, 1, 1); });
}
