#include "ui/widgets/KMTBrivexDisplay.h"

#include "app/GuiConstants.h"
#include "helpers/PixelTools.h"
#include "helpers/RepaintCounter.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int cells = 64;
    constexpr int spaceCell = 0;
    constexpr int minusSignCell = 6;
    constexpr int plusSignCell = 7;
    constexpr int lastCell = 63;
    const juce::Point<int> cellSize { 22, 30 };
    constexpr int glyphX[] { 3, 27, 51 };
    constexpr int glyphY = 1;

    int cellOf (char c)    { return c - 32; }

    /** How the readout draws one cell of the sheet: its 21 by 29 glyph area stretched to 22 by 30. */
    const juce::Image& drawnCell (int cell)
    {
        static const auto drawn = []
        {
            const auto sheet = image23.load();
            std::array<juce::Image, cells> images;

            for (int c = 0; c < cells; ++c)
            {
                images[(size_t) c] = juce::Image (juce::Image::ARGB, cellSize.x, cellSize.y, true);
                juce::Graphics g (images[(size_t) c]);
                g.drawImage (sheet, 0, 0, cellSize.x, cellSize.y, 22 * (c % 16) + 1, 30 * (c / 16) + 1, 21, 29);
            }

            return images;
        }();

        return drawn[(size_t) cell];
    }

    /** Reads back which cell of the sheet a readout shows at each of its three glyph places;
        where several cells look alike the first is named. */
    std::array<int, 3> shownCells (const juce::Image& picture)
    {
        std::array<int, 3> shown {};

        for (size_t place = 0; place < shown.size(); ++place)
        {
            auto best = std::numeric_limits<juce::int64>::max();

            for (int cell = 0; cell < cells; ++cell)
            {
                const auto difference = PixelTools::totalDifference (picture, { glyphX[place], glyphY },
                                                                     drawnCell (cell), {}, cellSize);
                if (difference < best)
                {
                    best = difference;
                    shown[place] = cell;
                }
            }

            // The best cell must be what is drawn, not merely the nearest: apart from rounding at
            // its edges it matches to within a small share of its ink.
            const auto blank = juce::Image (juce::Image::ARGB, cellSize.x, cellSize.y, true);
            const auto ink = PixelTools::totalDifference (drawnCell (shown[place]), {}, blank, {}, cellSize);
            EXPECT_LE (best, ink / 50) << "glyph place " << place;
        }

        return shown;
    }

    struct ReadoutFixture : ::testing::Test
    {
        ReadoutFixture()
        {
            readout.setBounds (0, 0, 76, 32);
            readout.channelIndex = 2;
        }

        std::array<int, 3> show (const juce::String& text, int sign)
        {
            readout.unitGlyph = (juce::uint8) sign;
            readout.setText (text, juce::dontSendNotification);
            return shownCells (PixelTools::paint (readout));
        }

        KMTBrivexDisplay readout;
    };

    using Cells = std::array<int, 3>;
}

TEST_F (ReadoutFixture, ShowsTwoCharactersAndTheSignAtTheirPlaces)
{
    EXPECT_EQ (show ("42", 1), (Cells { cellOf ('4'), cellOf ('2'), plusSignCell }));

    const auto picture = PixelTools::paint (readout);

    // Nothing between or around the three glyphs: they cover x 3-24, 27-48, 51-72 and y 1-30.
    for (const auto gap : { juce::Rectangle<int> (0, 0, 3, 32), { 25, 0, 2, 32 }, { 49, 0, 2, 32 },
                            { 73, 0, 3, 32 }, { 0, 0, 76, 1 }, { 0, 31, 76, 1 } })
        EXPECT_TRUE (PixelTools::isTransparent (picture, gap)) << gap.toString();
}

TEST_F (ReadoutFixture, ShortAndLongTexts)
{
    EXPECT_EQ (show ("", 0), (Cells { spaceCell, spaceCell, minusSignCell }));
    EXPECT_EQ (show ("7", 1), (Cells { cellOf ('7'), spaceCell, plusSignCell }));
    EXPECT_EQ (show ("123", 0), (Cells { cellOf ('1'), cellOf ('2'), minusSignCell }));
    EXPECT_EQ (show ("05", 0), (Cells { cellOf ('0'), cellOf ('5'), minusSignCell }));
}

TEST_F (ReadoutFixture, CharactersWithoutAGlyph)
{
    // A tab and every code point from 160 to 255 lie 128 or more cells on: the last cell.
    EXPECT_EQ (show ("\t8", 1), (Cells { lastCell, cellOf ('8'), plusSignCell }));

    for (juce::juce_wchar c = 160; c <= 255; ++c)
        EXPECT_EQ (show (juce::String::charToString (c), 1)[0], lastCell) << "code point " << (int) c;

    // Lower-case letters lie past the sheet's last row and draw nothing; capitals have a glyph.
    for (auto c = 'a'; c <= 'z'; ++c)
        EXPECT_EQ (show (juce::String::charToString (c) + "z", 1), (Cells { spaceCell, spaceCell, plusSignCell })) << c;

    EXPECT_EQ (show ("AH", 1), (Cells { cellOf ('A'), cellOf ('H'), plusSignCell }));

    // Above 255 only the low eight bits count: 304 - 32 = 272 is cell 16, the 0.
    EXPECT_EQ (show (juce::String::charToString (304) + "9", 0), (Cells { cellOf ('0'), cellOf ('9'), minusSignCell }));
}

TEST_F (ReadoutFixture, LowerCaseLettersLeaveTheirPlaceEmpty)
{
    show ("ab", 1);
    const auto picture = PixelTools::paint (readout);

    EXPECT_TRUE (PixelTools::isTransparent (picture, { 0, 0, 50, 32 }));
    EXPECT_FALSE (PixelTools::isTransparent (picture, { 51, 1, 22, 30 }));
}

TEST_F (ReadoutFixture, UnboundReadoutDrawsNothing)
{
    show ("42", 1);
    readout.channelIndex = -1;

    EXPECT_TRUE (PixelTools::isTransparent (PixelTools::paint (readout)));
}

TEST_F (ReadoutFixture, ASignChangeAloneWaitsForTheNextRepaint)
{
    KMTBrivexDisplay fresh;
    EXPECT_EQ (fresh.channelIndex, -1);
    EXPECT_EQ (fresh.getText(), "Ch 1");

    readout.setText ("42", juce::dontSendNotification);
    auto& repaints = RepaintCounter::watch (readout);

    readout.unitGlyph = 1;
    EXPECT_EQ (repaints.count(), 0);

    readout.setText ("43", juce::dontSendNotification);
    EXPECT_GT (repaints.count(), 0);
}
