#include "ui/widgets/ledMeter.h"

#include "helpers/PixelTools.h"
#include "helpers/RepaintCounter.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour colours[] { juce::Colour (0xffff0000), juce::Colour (0xff00ff00),
                                   juce::Colour (0xff0000ff), juce::Colour (0xff808080) };

    /** Lamps of one colour each, so that a pixel tells which image was drawn there. */
    std::vector<juce::Image> lamps (int count, int width = 17, int height = 17)
    {
        std::vector<juce::Image> images;

        for (int i = 0; i < count; ++i)
            images.push_back (PixelTools::solid (colours[i], width, height));

        return images;
    }

    /** The index of the image whose colour is at a pixel, or -1 where nothing is drawn. */
    int imageAt (const juce::Image& picture, int x, int y)
    {
        const auto pixel = picture.getPixelAt (x, y);

        for (int i = 0; i < 4; ++i)
            if (pixel == colours[i])
                return i;

        EXPECT_EQ (pixel.getAlpha(), 0) << "at " << x << ", " << y;
        return -1;
    }

    juce::Image paintAt (ledMeter& meter, int level)
    {
        meter.setLevel (level, true);
        return PixelTools::paint (meter);
    }
}

TEST (ledMeter, LampRowLightsTheLampBeforeTheLevel)
{
    ledMeter meter (lamps (4), 16, 2);   // three lamps and the unlit face
    meter.setSize (55, 17);

    struct Case { int level; std::array<int, 3> shown; };
    const Case cases[] {
        { 0, { 3, 3, 3 } },
        { 1, { 0, 3, 3 } },
        { 2, { 3, 1, 3 } },
        { 3, { 3, 3, 2 } },
        { 4, { 3, 3, 3 } },      // past the last lamp: none lit
        { 65535, { 3, 3, 3 } },
    };

    for (const auto& c : cases)
    {
        const auto picture = paintAt (meter, c.level);

        for (int lamp = 0; lamp < 3; ++lamp)
            EXPECT_EQ (imageAt (picture, 16 * lamp + 8, 8), c.shown[(size_t) lamp]) << "level " << c.level << ", lamp " << lamp;
    }
}

TEST (ledMeter, SingleImageModes)
{
    // Mode 0 aligns the image of the level to the bottom and draws any of them.
    auto images = lamps (2);
    images[1] = PixelTools::solid (colours[1], 17, 10);
    ledMeter bottomAligned (images, 17, 0);
    bottomAligned.setSize (25, 25);

    EXPECT_EQ (imageAt (paintAt (bottomAligned, 0), 5, 8), 0);
    EXPECT_EQ (imageAt (paintAt (bottomAligned, 0), 5, 7), -1);
    EXPECT_EQ (imageAt (paintAt (bottomAligned, 1), 5, 15), 1);
    EXPECT_EQ (imageAt (paintAt (bottomAligned, 1), 5, 14), -1);
    EXPECT_TRUE (PixelTools::isTransparent (paintAt (bottomAligned, 2)));

    // Mode 3 draws the image of the level at the top left, but never the last one.
    ledMeter withoutLast (lamps (4), 17, 3);
    withoutLast.setSize (20, 20);

    for (int level = 0; level < 3; ++level)
        EXPECT_EQ (imageAt (paintAt (withoutLast, level), 0, 0), level);

    EXPECT_TRUE (PixelTools::isTransparent (paintAt (withoutLast, 3)));
    EXPECT_TRUE (PixelTools::isTransparent (paintAt (withoutLast, 4)));
}

TEST (ledMeter, MatrixShowsTwoBitsPerCell)
{
    ledMeter matrix (lamps (4), 16, 4);
    matrix.setSize (48, 35);

    const auto cellImages = [&matrix] (int level)
    {
        const auto picture = paintAt (matrix, level);
        std::array<int, 6> shown {};

        for (int cell = 0; cell < 6; ++cell)
            shown[(size_t) cell] = imageAt (picture, 16 * (cell / 2) + 4, 21 * (cell % 2) + 4);

        return shown;
    };

    using Cells = std::array<int, 6>;
    EXPECT_EQ (cellImages (0), (Cells { 3, 3, 3, 3, 3, 3 }));
    EXPECT_EQ (cellImages (1), (Cells { 0, 3, 3, 3, 3, 3 }));
    EXPECT_EQ (cellImages (2 << 2 | 3 << 6), (Cells { 3, 1, 3, 2, 3, 3 }));
    EXPECT_EQ (cellImages (1 << 8 | 3 << 10), (Cells { 3, 3, 3, 3, 2, 2 }));
    EXPECT_EQ (cellImages (0xffff), (Cells { 2, 2, 2, 2, 2, 2 }));

    // With fewer images than an index asks for, that cell stays empty.
    ledMeter short3 (lamps (3), 16, 4);
    short3.setSize (48, 35);
    short3.setLevel (1, true);
    const auto picture = PixelTools::paint (short3);
    EXPECT_EQ (imageAt (picture, 4, 4), 0);
    EXPECT_EQ (imageAt (picture, 4, 25), -1);
}

TEST (ledMeter, StackModeDrawsTheFirstLevelImagesUpwards)
{
    ledMeter stack (lamps (3, 10, 20), 0, 1);
    stack.setSize (10, 60);

    // Image i lies at y = 60 - 20 - 8i: rows 40-59, 32-51 and 24-43.
    EXPECT_TRUE (PixelTools::isTransparent (paintAt (stack, 0)));
    EXPECT_EQ (imageAt (paintAt (stack, 1), 5, 40), 0);
    EXPECT_EQ (imageAt (paintAt (stack, 1), 5, 39), -1);
    EXPECT_EQ (imageAt (paintAt (stack, 2), 5, 32), 1);
    EXPECT_EQ (imageAt (paintAt (stack, 2), 5, 31), -1);
    EXPECT_EQ (imageAt (paintAt (stack, 9), 5, 24), 2);
    EXPECT_EQ (imageAt (paintAt (stack, 9), 5, 23), -1);
}

TEST (ledMeter, SetLevelStoresAndRepaintsOnlyOnChangeOrForce)
{
    ledMeter meter (lamps (4), 16, 2);
    meter.setSize (55, 17);
    auto& repaints = RepaintCounter::watch (meter);

    EXPECT_FALSE (meter.setLevel (0, false));
    EXPECT_EQ (repaints.count(), 0);

    EXPECT_TRUE (meter.setLevel (0, true));
    EXPECT_EQ (repaints.count(), 1);

    EXPECT_TRUE (meter.setLevel (2, false));
    EXPECT_EQ (meter.getLevel(), 2);
    EXPECT_EQ (repaints.count(), 2);

    EXPECT_FALSE (meter.setLevel (2, false));
    EXPECT_EQ (repaints.count(), 2);

    // Outside 0 to 65535 the level is stored as 0.
    for (const auto outside : { -1, 65536, std::numeric_limits<int>::min() })
    {
        meter.setLevel (3, false);
        EXPECT_TRUE (meter.setLevel (outside, false));
        EXPECT_EQ (meter.getLevel(), 0) << outside;
    }

    EXPECT_TRUE (meter.setLevel (65535, false));
    EXPECT_EQ (meter.getLevel(), 65535);
}
