/*
 * Checks the Knob outside any window: how it composes its layers into a cached image, how it
 * paints that image, and how keys, disabling and a hit rectangle affect it. The helpers build a 76
 * pixel knob, either from the program's own images or from plain marked layers whose colours tell
 * which layer lies at a pixel. The rendering tests call updateImage after setting a value, then
 * read the cached image or paint the knob.
 */
#include "ui/widgets/Knob.h"

#include "app/GuiConstants.h"
#include "helpers/PixelTools.h"
#include "helpers/RepaintCounter.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int size = 76;

    // The interval of 1/50 makes one step 0.02, which later expectations rely on, such as 0.52 for
    // one step above 0.5. A test may pass null images for layers it does not need.
    std::unique_ptr<Knob> makeKnob (juce::Image bezel, juce::Image cap, juce::Image ring, juce::Image shading)
    {
        auto knob = std::make_unique<Knob> ("Mic Gain 1", 3, 3, std::move (bezel), std::move (cap),
                                            std::move (ring), std::move (shading));
        knob->setRange (0.0, 1.0, 1.0 / 50.0);
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        knob->setSize (size, size);
        return knob;
    }

    std::unique_ptr<Knob> makeGainKnob()
    {
        return makeKnob (knobImageSet[0].load(), knobImageSet[1].load(), knobImageSet[2].load(), knobImageSet[3].load());
    }

    /** A transparent layer with one opaque square of colour centred on a point. */
    juce::Image markAt (juce::Colour colour, juce::Point<int> centre)
    {
        juce::Image image (juce::Image::ARGB, size, size, true);
        // The square reaches 2 pixels to each side of the centre, so the pixel read back still has
        // the mark's colour when rounding or resampling shifts a turned mark slightly.
        image.clear ({ centre.x - 2, centre.y - 2, 5, 5 }, colour);
        return image;
    }

    // Gives the pixel where a mark lands after a turn about the pivot. As y grows downwards,
    // positive angles turn clockwise: (38, 8) turned by 215 degrees about (38, 38) comes to about
    // (20.8, 62.6), so pixel (21, 63).
    juce::Point<int> turned (juce::Point<float> point, juce::Point<float> pivot, float degrees)
    {
        return point.transformedBy (juce::AffineTransform::rotation (juce::degreesToRadians (degrees), pivot.x, pivot.y))
                    .roundToInt();
    }
}

TEST (Knob, RendersOncePerPosition)
{
    auto knob = makeGainKnob();
    auto& repaints = RepaintCounter::watch (*knob);
    EXPECT_TRUE (knob->getCachedImage().isNull());

    knob->updateImage();
    // This copy shares the pixel data and keeps it alive, so a later rendering cannot reuse its
    // address and mislead the pointer comparisons.
    const auto first = knob->getCachedImage();
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (0, 0, size, size));
    EXPECT_EQ (repaints.count(), 1);

    knob->updateImage();
    EXPECT_EQ (knob->getCachedImage().getPixelData(), first.getPixelData());
    EXPECT_EQ (repaints.count(), 1);

    knob->setValue (0.5, juce::dontSendNotification);
    // Read after setValue, because the slider may repaint itself on a new value; the difference
    // then counts updateImage alone.
    const auto beforeRendering = repaints.count();
    knob->updateImage();
    EXPECT_NE (knob->getCachedImage().getPixelData(), first.getPixelData());
    EXPECT_EQ (repaints.count(), beforeRendering + 1);

    // The knob paints its rendering; the slider's own drawing does not take place.
    const auto picture = PixelTools::paint (*knob);
    EXPECT_EQ (PixelTools::largestDifference (picture, {}, knob->getCachedImage(), {}, { size, size }), 0);
}

TEST (Knob, ZeroSizeKnobRendersIntoOnePixel)
{
    auto knob = makeGainKnob();
    knob->setSize (0, 0);
    knob->updateImage();

    EXPECT_EQ (knob->getCachedImage().getWidth(), 1);
    EXPECT_EQ (knob->getCachedImage().getHeight(), 1);
}

// The expected angle is 215 + 290 * position degrees, about a separate pivot for each of the two
// turning layers. At 0.5 that is a full turn, so both marks lie where they were drawn; at 0 the
// shading mark lands on (35, 67).
TEST (Knob, ComposesTheLayersInOrderAndTurnsRingAndShading)
{
    const juce::Point<float> centre { 38.0f, 38.0f };
    const juce::Point<float> shadingPivot { 44.0f, 43.0f };    // 6 right of and 5 below the centre
    const juce::Point<int> ringMark { 38, 8 };                 // the index mark at the top
    const juce::Point<int> shadingMark { 38, 18 };

    auto knob = makeKnob (PixelTools::solid (juce::Colours::blue, size, size),
                          markAt (juce::Colours::green, { 38, 38 }),
                          markAt (juce::Colours::yellow, ringMark),
                          markAt (juce::Colours::red, shadingMark));

    struct Case { double position; float degrees; };

    for (const auto& c : { Case { 0.0, 215.0f }, Case { 0.5, 360.0f }, Case { 1.0, 505.0f } })
    {
        SCOPED_TRACE (c.position);
        knob->setValue (c.position, juce::dontSendNotification);
        knob->updateImage();
        const auto& image = knob->getCachedImage();

        const auto ringAt = turned (ringMark.toFloat(), centre, c.degrees);
        const auto shadingAt = turned (shadingMark.toFloat(), shadingPivot, c.degrees);

        EXPECT_EQ (image.getPixelAt (ringAt.x, ringAt.y), juce::Colours::yellow);
        EXPECT_EQ (image.getPixelAt (shadingAt.x, shadingAt.y), juce::Colours::red);
        EXPECT_EQ (image.getPixelAt (38, 38), juce::Colours::green);   // the cap lies above the shading
        // No mark comes near (70, 70) at these three angles, so the bezel shows through the
        // transparent layers.
        EXPECT_EQ (image.getPixelAt (70, 70), juce::Colours::blue);
    }

    // At position 0 the mark points to the lower left, at 1 to the lower right.
    knob->setValue (0.0, juce::dontSendNotification);
    knob->updateImage();
    const auto low = turned (ringMark.toFloat(), centre, 215.0f);
    EXPECT_LT (low.x, 38);
    EXPECT_GT (low.y, 38);
}

TEST (Knob, DrawsItsRenderingScaledToItsBounds)
{
    auto bezel = PixelTools::solid (juce::Colours::blue, size, size);
    bezel.clear ({ size / 2, 0, size / 2, size }, juce::Colours::red);
    auto knob = makeKnob (bezel, {}, {}, {});
    knob->updateImage();
    // No updateImage follows the resize, so painting has to stretch the 76 by 76 rendering to 152
    // by 38. The colour border moves from column 38 to 76, and columns 72 and 80 show source
    // columns 36 and 40, one on either side.
    knob->setSize (size * 2, size / 2);

    const auto picture = PixelTools::paint (*knob);
    EXPECT_EQ (picture.getPixelAt (size - 4, 10), juce::Colours::blue);
    EXPECT_EQ (picture.getPixelAt (size + 4, 10), juce::Colours::red);
    EXPECT_EQ (picture.getPixelAt (size * 2 - 4, size / 2 - 4), juce::Colours::red);
}

// Shift exchanges the two shares: the arrows go from 0.001 to 0.01 of the range and the page keys
// the other way.
TEST (Knob, KeysMoveByTheirShareOfTheRange)
{
    struct Case { int keyCode; float delta; float withShift; };

    const Case cases[] {
        { juce::KeyPress::upKey,       +0.001f, +0.01f },
        { juce::KeyPress::rightKey,    +0.001f, +0.01f },
        { juce::KeyPress::downKey,     -0.001f, -0.01f },
        { juce::KeyPress::leftKey,     -0.001f, -0.01f },
        { juce::KeyPress::pageUpKey,   +0.01f,  +0.001f },
        { juce::KeyPress::pageDownKey, -0.01f,  -0.001f },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (Knob::stepForKey (juce::KeyPress (c.keyCode)), c.delta) << c.keyCode;
        EXPECT_EQ (Knob::stepForKey (juce::KeyPress (c.keyCode, juce::ModifierKeys::shiftModifier, 0)), c.withShift) << c.keyCode;
    }

    // Other keys give an empty optional, which a caller can tell apart from a step of zero.
    for (const auto& other : { juce::KeyPress (juce::KeyPress::homeKey), juce::KeyPress ('a'), juce::KeyPress (juce::KeyPress::tabKey) })
        EXPECT_FALSE (Knob::stepForKey (other).has_value());
}

// Both shares are smaller than a step, which is 0.02 even with 50 steps, so adding 0.001 and
// snapping would lead back to the start. The knob has to move a whole step instead, from 25/50 to
// 26/50 with either share.
TEST (Knob, EveryKeyStepMovesAGainKnobOneStepAndStopsAtTheEnds)
{
    for (const auto steps : { 50, 40, 30 })
    {
        for (const auto delta : { 0.001f, 0.01f, -0.001f, -0.01f })
        {
            SCOPED_TRACE (juce::String (steps) + " steps, delta " + juce::String (delta));
            auto knob = makeGainKnob();
            knob->setRange (0.0, 1.0, 1.0 / steps);

            const auto startStep = steps / 2;
            knob->setValue ((double) startStep / steps, juce::dontSendNotification);
            knob->stepByProportion (delta);
            EXPECT_NEAR (knob->getValue() * steps, startStep + (delta > 0 ? 1 : -1), 1e-9);

            // At the end the key points to, nothing moves.
            const auto end = delta > 0 ? 1.0 : 0.0;
            knob->setValue (end, juce::dontSendNotification);
            knob->stepByProportion (delta);
            EXPECT_EQ (knob->getValue(), end);
        }
    }
}

TEST (Knob, StepIsIgnoredWhileDisabled)
{
    juce::Component parent;
    auto knob = makeGainKnob();
    parent.addAndMakeVisible (*knob);
    knob->setValue (0.5, juce::dontSendNotification);

    // The knob's own enabled flag stays set; a component also counts as disabled while its parent
    // is.
    parent.setEnabled (false);
    knob->stepByProportion (0.01f);
    EXPECT_EQ (knob->getValue(), 0.5);

    parent.setEnabled (true);
    knob->stepByProportion (0.01f);
    EXPECT_NEAR (knob->getValue(), 0.52, 1e-9);
}

TEST (Knob, HitRectLimitsTheHitTestOnlyWhenSet)
{
    auto knob = makeGainKnob();
    // Covers 10 to 29 in both directions, so (50, 50) is inside the knob but outside this
    // rectangle.
    knob->hitRect = { 10, 10, 20, 20 };

    EXPECT_TRUE (knob->hitTest (50, 50));
    knob->useHitRect = true;
    EXPECT_FALSE (knob->hitTest (50, 50));
    EXPECT_TRUE (knob->hitTest (15, 15));
}
