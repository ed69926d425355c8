#include "app/GuiConstants.h"

#include "helpers/PixelTools.h"

#include <gtest/gtest.h>

namespace
{
    struct Size { int width, height; };

    constexpr Size expectedSizes[29] {
        { 33, 33 }, { 33, 33 }, { 33, 33 }, { 33, 33 }, { 33, 33 }, { 33, 33 },     // 1-6 square faces
        { 17, 17 }, { 17, 17 }, { 17, 17 }, { 17, 17 }, { 17, 17 },                 // 7-11 lamps
        { 33, 33 }, { 33, 33 }, { 33, 33 }, { 33, 33 }, { 33, 33 }, { 33, 33 },     // 12-17
        { 62, 86 }, { 46, 46 }, { 46, 46 }, { 60, 86 },                             // 18-21
        { 1184, 217 }, { 352, 120 },                                                // 22 background, 23 glyphs
        { 76, 76 }, { 76, 76 }, { 76, 76 }, { 76, 76 },                             // 24-27 knob layers
        { 60, 86 }, { 60, 86 },                                                     // 28-29 cables
    };

    juce::uint32 bigEndian (const char* bytes)
    {
        return juce::ByteOrder::bigEndianInt (bytes);
    }

    juce::uint8 highestAlpha (const juce::Image& image)
    {
        juce::uint8 highest = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                highest = juce::jmax (highest, image.getPixelAt (x, y).getAlpha());

        return highest;
    }
}

TEST (Artwork, EveryImageIsAnRgbaPngOfItsSize)
{
    for (size_t i = 0; i < artworkImages.size(); ++i)
    {
        SCOPED_TRACE ("image " + juce::String ((int) i + 1));
        const auto& embedded = artworkImages[i];
        const auto* png = embedded.data;

        // The header chunk of the file: signature, IHDR, width, height, bit depth 8, colour type 6.
        ASSERT_GT (embedded.size, 33);
        EXPECT_EQ (juce::String (juce::CharPointer_ASCII (png + 1)).substring (0, 3), "PNG");
        EXPECT_EQ (juce::String (png + 12, 4), "IHDR");
        EXPECT_EQ (bigEndian (png + 16), (juce::uint32) expectedSizes[i].width);
        EXPECT_EQ (bigEndian (png + 20), (juce::uint32) expectedSizes[i].height);
        EXPECT_EQ (png[24], 8);
        EXPECT_EQ (png[25], 6);

        const auto image = embedded.load();
        EXPECT_EQ (image.getWidth(), expectedSizes[i].width);
        EXPECT_EQ (image.getHeight(), expectedSizes[i].height);
    }
}

TEST (Artwork, BackgroundIsOpaqueAndEveryOtherImageHasTransparentSurroundings)
{
    const auto background = image22.load();

    for (int y = 0; y < background.getHeight(); ++y)
        for (int x = 0; x < background.getWidth(); ++x)
            ASSERT_EQ (background.getPixelAt (x, y).getAlpha(), 255) << x << ", " << y;

    for (size_t i = 0; i < artworkImages.size(); ++i)
    {
        if (i + 1 == 22)
            continue;

        const auto image = artworkImages[i].load();
        const auto last = juce::Point<int> (image.getWidth() - 1, image.getHeight() - 1);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "image " << i + 1;
        EXPECT_EQ (image.getPixelAt (last.x, 0).getAlpha(), 0) << "image " << i + 1;
        EXPECT_EQ (image.getPixelAt (0, last.y).getAlpha(), 0) << "image " << i + 1;
    }

    EXPECT_TRUE (PixelTools::isTransparent (image18.load()));
}

TEST (Artwork, KnobShadingStaysFaint)
{
    EXPECT_LE (highestAlpha (image27.load()), 103);
    EXPECT_GT (highestAlpha (image27.load()), 0);
}

TEST (Artwork, GlyphSheetKeepsItsCellMarginsEmpty)
{
    const auto sheet = image23.load();

    for (int column = 0; column < 16; ++column)
        EXPECT_TRUE (PixelTools::isTransparent (sheet, { 22 * column, 0, 1, 120 })) << "column " << column;

    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE (PixelTools::isTransparent (sheet, { 0, 30 * row, 352, 1 })) << "row " << row;

    // The space is blank; the digits, the signs and the last cell are not.
    EXPECT_TRUE (PixelTools::isTransparent (sheet, { 0, 0, 22, 30 }));

    for (const auto cell : { 6, 7, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 63 })
        EXPECT_FALSE (PixelTools::isTransparent (sheet, { 22 * (cell % 16) + 1, 30 * (cell / 16) + 1, 21, 29 })) << "cell " << cell;
}
