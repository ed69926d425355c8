/*
 * Composes the still background of the whole panel, over which the controls are placed. The
 * positions in Strip and Unit drive both the drawn parts and the legends, so a control that moves
 * there takes its printing along. background() writes the metal first, then paints ears, channel
 * strips and unit section, and prints the legends last. The legends are worked out apart from the
 * drawing, as a list of texts with whole-pixel boxes, and rows of them are spread apart where
 * neighbours would crowd each other.
 */
#include "PanelArt.h"

#include "ArtworkStyle.h"
#include "ButtonArt.h"
#include "ConnectorArt.h"
#include "KnobArt.h"
#include "LampArt.h"
#include "LegendFont.h"

#include <array>
#include <vector>

namespace
{
    //==============================================================================
    // Where the panels put their controls over the background, in background pixels.
    namespace Strip
    {
        // Positions in this namespace are those of the first strip; channel n, counted from 0,
        // adds 116 * n to x. The knob of channel 2 thus starts at 107 + 232 = 339.
        constexpr int pitch = 116;
        constexpr juce::Point<float> knob { 107.0f, 14.0f };
        constexpr juce::Point<float> channelLamp { 171.0f, 6.0f };
        constexpr juce::Point<float> readout { 75.0f, 96.0f };
        constexpr juce::Point<float> inputSelect { 138.0f, 102.0f };
        constexpr float inputSelectSpacing = 16.0f;
        constexpr juce::Point<float> indicator { 82.0f, 132.0f };

        struct Button
        {
            float x, y;
            const char* legend;
        };

        constexpr Button buttons[] {
            { 69.0f,   6.0f, "48V" },
            { 69.0f,  33.0f, "PAD" },
            { 69.0f,  60.0f, "LO Z" },
            { 146.0f, 118.0f, "INPUT" },
            { 146.0f, 145.0f, "FRONT" },
            { 146.0f, 172.0f, "HPF" },
        };

        constexpr const char* inputSelectLegends[] { "MIC", "LINE", "DI" };
    }

    namespace Unit
    {
        // The x values below are relative to this edge and need it added, unlike makersMark and
        // phonesSocket further down, which are already positions on the whole panel.
        constexpr float left = 1000.0f;
        constexpr juce::Point<float> power { 35.0f, 8.0f };
        constexpr juce::Point<float> lockButton { 23.0f, 84.0f };
        constexpr juce::Point<float> setButton { 54.0f, 84.0f };
        constexpr juce::Point<float> monoButton { 1.0f, 118.0f };
        constexpr juce::Point<float> sourceButton { 65.0f, 162.0f };
        constexpr juce::Point<float> sampleRateLamps { 2.0f, 40.0f };
        constexpr float lampSpacing = 17.0f;
        constexpr const char* sampleRateLegends[] { "44", "48", "88", "96", "176", "192" };

        struct Lamp
        {
            float x, y;
            const char* legend;
        };

        constexpr Lamp statusLamps[] {
            { 2.0f, 62.0f, "WCK" }, { 19.0f, 62.0f, "USB" }, { 36.0f, 62.0f, "DANTE" },
            { 53.0f, 62.0f, "ADAT" }, { 70.0f, 62.0f, "LCK" }, { 87.0f, 62.0f, "COMS" },
        };

        constexpr juce::Point<float> matrix { 30.0f, 118.0f };
        constexpr float matrixSpacing = 16.0f;
        constexpr float matrixRowDistance = 21.0f;
        constexpr const char* matrixLegends[] { "1/2", "3/4", "5/6", "7/8", "MON", "DMON" };
    }

    //==============================================================================
    constexpr int earWidth = 32;
    // A fixed seed makes the noise repeat from run to run, so the generated background does not
    // change unless the code does.
    constexpr juce::int64 brushingSeed = 3906;
    constexpr juce::Point<float> makersMark { 1112.0f, 18.0f };
    constexpr juce::Point<float> phonesSocket { 1133.0f, 184.0f };

    // The layout gives the top left corner of a lamp's image, but the lens is not in the middle of
    // that image, so its centre has to come from LampArt::centre and not from half the size.
    juce::Point<float> lampCentre (juce::Point<float> lampOrigin)
    {
        return lampOrigin + juce::Point<float> (LampArt::centre, LampArt::centre);
    }

    // Legends are centred on this one cap area, whereas their distance is measured from
    // openingOf(), which covers both states of the button.
    juce::Rectangle<float> capOf (juce::Point<float> buttonOrigin)
    {
        return ButtonArt::capArea (false) + buttonOrigin;
    }

    // The result already includes Unit::left, so callers must not add the unit's origin again. The
    // dial's ticks and the HP LEVEL legend both take their centre from here and stay aligned.
    juce::Point<float> levelDialCentre()
    {
        return Unit::sourceButton + juce::Point<float> (Unit::left + ButtonArt::roundSize / 2.0f, ButtonArt::roundSize / 2.0f - 1.0f);
    }

    //==============================================================================
    // The legends are placed on whole pixels, this many blank pixels clear of the button or
    // printing that they stand beside; a lamp's legend sits closer, one pixel below or above
    // its bezel, so that it reads as the lamp's own where lamps are packed tightly. Legends in a
    // row are a word space apart.
    constexpr int clearance = 2;
    constexpr int lampGap = 1;
    constexpr int wordSpace = 3;

    using Legend = PanelArt::Legend;

    // The box is measured from the text itself, so it has the size that LegendFont::draw() fills.
    // The fourth value, which sideLegend() sets to true for upward printing, is left out here.
    Legend legendAt (const juce::String& text, int x, int top)
    {
        return { text, LegendFont::box (text).withPosition (x, top), ArtworkStyle::legend };
    }

    // An odd width centres exactly on a lamp, whose middle lies on a half pixel: SIG is 9 wide,
    // and 178.5 - 4.5 gives 174. An even width leaves a half for the rounding to settle, so such a
    // legend sits half a pixel to one side.
    Legend centredLegend (const juce::String& text, float centreX, int top)
    {
        return legendAt (text, juce::roundToInt (centreX - (float) LegendFont::width (text) / 2.0f), top);
    }

    int topCentredOn (float centreY)
    {
        return juce::roundToInt (centreY - (float) LegendFont::height / 2.0f);
    }

    /** The pixels of a lamp's bezel. */
    juce::Rectangle<int> bezelOf (juce::Point<float> lampOrigin)
    {
        const auto r = LampArt::bezelRadius;
        // The channel lamp at 171, 6 has its centre at 178.5, 13.5, so its bezel covers x 172 to
        // 184 and y 7 to 19. getBottom() is then 20, the first row below the bezel.
        return juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (lampCentre (lampOrigin)).getSmallestIntegerContainer();
    }

    /** The pixels of a square button's opening in the panel, whether the cap is up or pressed. */
    juce::Rectangle<int> openingOf (juce::Point<float> buttonOrigin)
    {
        // Uniting both cap positions keeps a legend clear of the button in either state, and
        // rounding outwards to whole pixels means the clearance is never cut short by a fraction.
        return (ButtonArt::capArea (false).getUnion (ButtonArt::capArea (true)).expanded (1.5f) + buttonOrigin)
                   .getSmallestIntegerContainer();
    }

    Legend belowLamp (const juce::String& text, juce::Point<float> lampOrigin)
    {
        // With the bezel's bottom at 20 and a gap of 1, the text starts on row 21 and row 20 stays
        // blank.
        return centredLegend (text, lampCentre (lampOrigin).x, bezelOf (lampOrigin).getBottom() + lampGap);
    }

    Legend aboveLamp (const juce::String& text, juce::Point<float> lampOrigin)
    {
        // The text's own height comes off as well, because the position is that of its top. For a
        // bezel starting at row 103 the legend fills rows 97 to 101 and leaves 102 blank.
        return centredLegend (text, lampCentre (lampOrigin).x, bezelOf (lampOrigin).getY() - lampGap - LegendFont::height);
    }

    // The legend is aligned by its right end: its width is subtracted so that the last column
    // stops two blank pixels short of the opening, however long the text is. dy moves it up or
    // down from the cap's middle.
    Legend leftOfButton (const juce::String& text, juce::Point<float> buttonOrigin, float dy = 0.0f)
    {
        const auto opening = openingOf (buttonOrigin);
        return legendAt (text, opening.getX() - clearance - LegendFont::width (text), topCentredOn (capOf (buttonOrigin).getCentreY() + dy));
    }

    Legend rightOfButton (const juce::String& text, juce::Point<float> buttonOrigin, float dy = 0.0f)
    {
        return legendAt (text, openingOf (buttonOrigin).getRight() + clearance, topCentredOn (capOf (buttonOrigin).getCentreY() + dy));
    }

    Legend belowButton (const juce::String& text, juce::Point<float> buttonOrigin)
    {
        return centredLegend (text, capOf (buttonOrigin).getCentreX(), openingOf (buttonOrigin).getBottom() + clearance);
    }

    /** Places the legends of one row, given from left to right, as near to where they were put
        as they can be (least squares) with a word space between every two neighbours. */
    void spreadApart (std::vector<Legend>& row)
    {
        // Less each legend's offset from the row's start, the row keeps its word spaces exactly
        // when the positions never decrease from left to right; the nearest such positions come
        // from pooling every run that decreases into its mean.
        struct Pool
        {
            // Keeping sum and count instead of the mean lets two pools merge by plain addition,
            // with each legend still weighing the same.
            float sum;
            int count;
            float mean() const { return sum / (float) count; }
        };

        std::vector<Pool> pools;
        std::vector<int> offsets;
        auto offset = 0;

        for (const auto& legend : row)
        {
            // The offset is where the legend would start if the row were packed with word spaces
            // only, so subtracting it turns "far enough apart" into "not less than the one
            // before".
            offsets.push_back (offset);
            pools.push_back ({ (float) (legend.box.getX() - offset), 1 });
            offset += legend.box.getWidth() + wordSpace;

            // Merging can lower the mean below that of the pool before it, hence a loop and not a
            // single test. In the lower matrix row the legends want x = 1032, 1048 and 1060 with
            // offsets 0, 14 and 28, which leaves 1032, 1034 and 1032. The last two pool to 1033,
            // and as 1032 is not above that, the loop ends. The row is placed at 1032, 1047 and
            // 1061, with 3 blank pixels before DMON instead of 1.
            while (pools.size() > 1 && pools[pools.size() - 2].mean() > pools.back().mean())
            {
                const auto last = pools.back();
                pools.pop_back();
                pools.back().sum += last.sum;
                pools.back().count += last.count;
            }
        }

        size_t i = 0;

        // The mean is rounded once for the whole pool and the whole-number offsets are added
        // afterwards, so rounding cannot eat into a word space. Between pools the means do not
        // decrease, and rounding keeps that order.
        for (const auto& pool : pools)
            for (int k = 0; k < pool.count; ++k, ++i)
                row[i].box.setX (juce::roundToInt (pool.mean()) + offsets[i]);
    }

    // The row is taken by value, so spreading moves the copy and leaves the caller's legends where
    // they were. It must hold one printed line only, in order from left to right.
    void append (std::vector<Legend>& all, std::vector<Legend> row)
    {
        spreadApart (row);
        all.insert (all.end(), row.begin(), row.end());
    }

    std::vector<Legend> channelLegends (int channel)
    {
        const auto x0 = (float) (Strip::pitch * channel);
        std::vector<Legend> legends;

        // The legends sit on the inner side of each column of buttons: right of the upper three,
        // left of the lower three, between them and the input socket.
        for (const auto& button : Strip::buttons)
        {
            // The strip's shift goes into the origin alone. The test for the side below compares
            // the unshifted x with the knob's unshifted x, and so gives the same answer in every
            // strip.
            const juce::Point<float> origin { x0 + button.x, button.y };
            legends.push_back (button.x < Strip::knob.x ? rightOfButton (button.legend, origin)
                                                        : leftOfButton (button.legend, origin));
        }

        legends.push_back (belowLamp ("SIG", Strip::channelLamp.translated (x0, 0.0f)));

        std::vector<Legend> inputs;
        for (int i = 0; i < 3; ++i)
            inputs.push_back (aboveLamp (Strip::inputSelectLegends[i],
                                         Strip::inputSelect.translated (x0 + Strip::inputSelectSpacing * (float) i, 0.0f)));

        // Lamps 16 pixels apart leave little room for these words, LINE alone being 14 wide, so
        // the three go through the spreading as one row.
        append (legends, inputs);
        return legends;
    }

    std::vector<Legend> unitLegends()
    {
        const juce::Point<float> origin { Unit::left, 0.0f };
        std::vector<Legend> legends { leftOfButton ("POWER", origin + Unit::power) };

        std::vector<Legend> sampleRates;
        for (int i = 0; i < 6; ++i)
            sampleRates.push_back (belowLamp (Unit::sampleRateLegends[i],
                                              origin + Unit::sampleRateLamps.translated (Unit::lampSpacing * (float) i, 0.0f)));
        // Each row of lamps is appended separately, because spreadApart() looks at x alone and
        // would push a second row off to the right of the first. These legends fill rows 55 to 59,
        // just above the status lamps, whose bezels start at row 63.
        append (legends, sampleRates);

        std::vector<Legend> status;
        for (const auto& lamp : Unit::statusLamps)
            status.push_back (belowLamp (lamp.legend, origin + juce::Point<float> (lamp.x, lamp.y)));
        append (legends, status);

        legends.push_back (leftOfButton ("USB", origin + Unit::lockButton));
        // The two legends share one button. Moving them 4 up and 4 down puts their tops 8 rows
        // apart, which leaves 3 blank rows between texts 5 high.
        legends.push_back (rightOfButton ("DANTE", origin + Unit::setButton, -4.0f));
        legends.push_back (rightOfButton ("ADAT", origin + Unit::setButton, 4.0f));
        legends.push_back (belowButton ("MONO", origin + Unit::monoButton));

        // The legend table runs down the columns, two entries for each. Index 2 * column +
        // matrixRow therefore picks 1/2, 5/6 and MON for the upper row and 3/4, 7/8 and DMON for
        // the lower.
        for (int matrixRow = 0; matrixRow < 2; ++matrixRow)
        {
            std::vector<Legend> cells;
            for (int column = 0; column < 3; ++column)
                cells.push_back (belowLamp (Unit::matrixLegends[2 * column + matrixRow],
                                            origin + Unit::matrix + juce::Point<float> (Unit::matrixSpacing * (float) column,
                                                                                        Unit::matrixRowDistance * (float) matrixRow)));
            append (legends, cells);
        }

        // HP LEVEL and PHONES share one line along the panel's lower edge.
        const auto bottomLine = (int) (Unit::sourceButton.y + ButtonArt::roundSize) + 1;
        legends.push_back (centredLegend ("HP LEVEL", levelDialCentre().x, bottomLine));
        legends.push_back (centredLegend ("PHONES", phonesSocket.x, bottomLine));
        // 15 below the mark's centre is row 33. The line that drawMakersMark() draws under the
        // name ends at 18 + 11.5 + 0.8 = 30.3, so two rows stay blank between them.
        legends.push_back (centredLegend ("3906 QDX", makersMark.x, (int) makersMark.y + 15));
        return legends;
    }

    /** The product line, printed upwards between the left ear and the first strip. */
    Legend sideLegend()
    {
        const juce::String text ("8 CHANNEL MICROPHONE PREAMPLIFIER");
        // Width and height change places, since drawUpwards() expects the box as it is after the
        // turn. The centre lies midway between the ear's edge at 32 and the first buttons at 69,
        // at 50.5 before rounding.
        const auto turned = juce::Rectangle<int> (LegendFont::height, LegendFont::width (text));
        const auto centreX = (float) earWidth + (Strip::buttons[0].x - (float) earWidth) / 2.0f;
        return { text, turned.withCentre ({ juce::roundToInt (centreX), PanelArt::height / 2 }), ArtworkStyle::faintLegend, true };
    }

    /** Smooths a row of noise with a running average, for the long streaks of brushed metal. */
    std::vector<float> streaks (juce::Random& random, int length, int window)
    {
        // The extra window entries feed the average at the right end: the last pass of the loop
        // reads index length - 1 + window, which is the last entry.
        std::vector<float> noise ((size_t) (length + window));
        for (auto& n : noise)
            n = random.nextFloat() * 2.0f - 1.0f;

        std::vector<float> smooth ((size_t) length);
        auto sum = 0.0f;

        for (int i = 0; i < window; ++i)
            sum += noise[(size_t) i];

        for (int x = 0; x < length; ++x)
        {
            // Dividing by the square root of the window, not by the window, keeps the strength of
            // the streaks about the same for any window, as the spread of a sum of independent
            // values grows with that root. The weights in drawBrushedMetal() can thus be set
            // without regard to the streak length.
            smooth[(size_t) x] = sum / std::sqrt ((float) window);
            // Sliding the sum by one entry in and one out saves adding up the window again for
            // each pixel.
            sum += noise[(size_t) (x + window)] - noise[(size_t) x];
        }

        return smooth;
    }
}

//==============================================================================
void PanelArt::drawBrushedMetal (juce::Image& image)
{
    // One generator serves the whole picture, so the order of its calls is part of the result:
    // adding, removing or swapping a draw changes the grain from that point on.
    juce::Random random (brushingSeed);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        // One value for the whole row gives the faint line-to-line difference of brushed sheet,
        // while the streaks vary along the row and the grain from pixel to pixel.
        const auto rowTone = (random.nextFloat() * 2.0f - 1.0f) * 1.6f;
        const auto longStreaks = streaks (random, width, 90);
        const auto shortStreaks = streaks (random, width, 14);
        const auto light = 5.0f * (1.0f - (float) y / (float) height);   // a light from above

        for (int x = 0; x < width; ++x)
        {
            const auto grain = (random.nextFloat() * 2.0f - 1.0f) * 1.3f;
            const auto v = 40.0f + light + rowTone + 2.2f * longStreaks[(size_t) x]
                         + 1.4f * shortStreaks[(size_t) x] + grain;
            // The offsets tint the grey slightly towards blue: a v of 42.2 becomes 42, 43 and 46.
            // The clamp must come before the cast, which would otherwise wrap a value outside 0 to
            // 255.
            const auto level = [v] (float offset) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v + offset)); };
            pixels.setPixelColour (x, y, juce::Colour (level (0.0f), level (1.0f), level (3.5f)));
        }
    }
}

void PanelArt::drawEars (juce::Graphics& g)
{
    for (const auto left : { 0, width - earWidth })
    {
        const auto ear = juce::Rectangle<int> (left, 0, earWidth, height).toFloat();

        // The ears are the same sheet bent forward: a touch lighter, with a fold line at the panel.
        g.setColour (juce::Colours::white.withAlpha (0.035f));
        g.fillRect (ear);

        // The fold is at the ear's inner edge: its right side for the left ear, its left side for
        // the right one. The dark line lies just left of it and the bright one just right of it on
        // both ears.
        const auto foldX = left == 0 ? ear.getRight() : ear.getX();
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRect (juce::Rectangle<float> (foldX - 1.0f, 0.0f, 1.0f, (float) height));
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.fillRect (juce::Rectangle<float> (foldX, 0.0f, 1.0f, (float) height));

        for (const auto slotY : { 34.0f, 183.0f })
        {
            const auto slot = juce::Rectangle<float> (9.0f, 22.0f).withCentre ({ ear.getCentreX(), slotY });
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            // The slot is built up in three layers. A light shape, slightly larger and lower,
            // shows as a lit lower rim; the near-black slot covers its middle; and a paler inset,
            // cut back by 5 at the top, leaves the upper part in shadow.
            g.fillRoundedRectangle (slot.translated (0.0f, 0.8f).expanded (0.6f), 4.5f);
            g.setColour (juce::Colour (0xff060607));
            g.fillRoundedRectangle (slot, 4.5f);
            g.setColour (juce::Colour (0xff18191b));
            g.fillRoundedRectangle (slot.reduced (1.5f).withTrimmedTop (5.0f), 3.0f);
        }
    }

    // The sheet's edges catch the light above and fall into shadow below.
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    // These two lines run across the ears as well, so they are drawn after the loop has painted
    // them.
    g.fillRect (0, 0, width, 1);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (0, height - 1, width, 1);
}

void PanelArt::drawKnobScale (juce::Graphics& g, juce::Point<float> centre)
{
    constexpr int ticks = 11;
    constexpr float startDegrees = 215.0f;
    constexpr float sweepDegrees = 290.0f;
    const auto radius = KnobArt::bodyRadius + 5.5f;

    for (int i = 0; i < ticks; ++i)
    {
        // Angles run clockwise from straight up, hence sine for x and negated cosine for y. The
        // sweep goes from 215 degrees at the lower left to 505, which is 145 at the lower right,
        // in steps of 29. Tick 5 falls on 360, the top; an even number of ticks would leave none
        // there.
        const auto angle = juce::degreesToRadians (startDegrees + sweepDegrees * (float) i / (float) (ticks - 1));
        const auto at = centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * radius;
        const auto major = i == 0 || i == ticks - 1 || i == ticks / 2;
        const auto dot = major ? 2.6f : 1.9f;
        g.setColour (ArtworkStyle::legend.withAlpha (major ? 0.95f : 0.75f));
        g.fillEllipse (juce::Rectangle<float> (dot, dot).withCentre (at));
    }
}

void PanelArt::drawReadoutWindow (juce::Graphics& g, juce::Rectangle<float> area)
{
    // A dark red filter glass set into the panel, with a shadow inside its upper edge.
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.fillRoundedRectangle (area.expanded (1.0f).translated (0.0f, 0.7f), 3.0f);
    g.setColour (juce::Colour (0xff050404));
    // The dark surround covers all of the light shape before it except a thin edge at the bottom,
    // where the shape was moved down by 0.7.
    g.fillRoundedRectangle (area.expanded (1.0f), 3.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff120505), area.getY(),
                                                       juce::Colour (0xff1d0908), area.getBottom()));
    g.fillRoundedRectangle (area, 2.5f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.07f), area.getY(),
                                                       juce::Colours::white.withAlpha (0.0f), area.getCentreY()));
    // In a window 33 high this sheen ends 16.35 below the top, just before the gradient fades out
    // at 16.5, so no edge shows across the glass.
    g.fillRoundedRectangle (area.reduced (1.5f).withHeight (area.getHeight() * 0.45f), 2.0f);
}

void PanelArt::drawChannelStrip (juce::Graphics& g, int channel)
{
    const auto x0 = (float) (Strip::pitch * channel);
    // The knob's position is the corner of its 76-pixel image, so half of that is added to centre
    // the scale on the turning axis: 145, 52 in the first strip.
    const auto knobCentre = Strip::knob + juce::Point<float> (x0 + KnobArt::centre, KnobArt::centre);

    drawKnobScale (g, knobCentre);

    // The channel number, on a light plate above the knob.
    const auto plate = juce::Rectangle<float> (14.0f, 11.0f).withCentre ({ knobCentre.x, 8.0f });
    g.setColour (ArtworkStyle::legend);
    g.fillRoundedRectangle (plate, 2.0f);
    ArtworkStyle::drawLegend (g, juce::String (channel + 1), plate.getCentre().translated (0.0f, 0.3f), 10.5f,
                              juce::Colour (0xff1b1c1f));

    // The last strip gets no groove here. It would fall at 812 + 186 = 998, right beside the one
    // that drawUnitSection() draws at 1000.
    if (channel < 7)
    {
        // A groove between this strip and the next.
        const auto grooveX = x0 + Strip::pitch + Strip::buttons[0].x + 1.0f;
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRect (juce::Rectangle<float> (grooveX - 1.0f, 3.0f, 1.0f, (float) height - 6.0f));
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.fillRect (juce::Rectangle<float> (grooveX, 3.0f, 1.0f, (float) height - 6.0f));
    }

    // The readout's window is as wide as the two figures and the sign glyph's drawn part.
    drawReadoutWindow (g, { x0 + Strip::readout.x + 0.5f, Strip::readout.y - 1.0f, 62.0f, 33.0f });

    // The socket is placed from the indicator's origin, so moving the indicator moves the printed
    // socket with it.
    ConnectorArt::drawSocket (g, Strip::indicator + juce::Point<float> (x0 + ConnectorArt::socketX, ConnectorArt::socketY));
}

void PanelArt::drawLevelDial (juce::Graphics& g, juce::Point<float> centre)
{
    constexpr int ticks = 21;

    for (int i = 0; i < ticks; ++i)
    {
        // The sweep is the same as on the knob scale, but 21 ticks make the steps 14.5 degrees.
        // Every fifth tick is long, which includes both ends and tick 10 at the top.
        const auto angle = juce::degreesToRadians (215.0f + 290.0f * (float) i / (float) (ticks - 1));
        const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));
        const auto major = i % 5 == 0;
        g.setColour (ArtworkStyle::legend.withAlpha (major ? 0.95f : 0.7f));
        g.drawLine ({ centre + direction * 22.0f, centre + direction * (major ? 26.0f : 24.0f) }, major ? 1.3f : 0.9f);
    }
}

void PanelArt::drawHeadphoneSocket (juce::Graphics& g, juce::Point<float> centre)
{
    const auto disc = [centre] (float radius) { return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre); };

    juce::Path nut;
    // The turn of 30 degrees puts flat sides at the top and bottom. The flats lie about 10 from
    // the centre, so the metal disc of radius 8 drawn next fits inside them.
    nut.addPolygon (centre, 6, 11.5f, juce::MathConstants<float>::pi / 6.0f);
    ArtworkStyle::drawSoftShadow (g, nut, juce::Colours::black.withAlpha (0.8f), 1.5f, { 0.5f, 1.5f });
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffc3c6ca), centre.x - 6.0f, centre.y - 8.0f,
                                             juce::Colour (0xff55585d), centre.x + 6.0f, centre.y + 9.0f, false));
    g.fillPath (nut);
    ArtworkStyle::fillMetalDisc (g, centre, 8.0f, juce::Colour (0xff9a9da2), 0.5f);
    g.setColour (juce::Colour (0xff0d0d0f));
    g.fillEllipse (disc (5.6f));
    g.setColour (juce::Colour (0xff000000));
    g.fillEllipse (disc (3.6f));
    g.setColour (juce::Colours::white.withAlpha (0.15f));
    g.drawEllipse (disc (5.6f).translated (0.0f, 0.5f), 0.5f);
}

void PanelArt::drawMakersMark (juce::Graphics& g, juce::Point<float> centre)
{
    const juce::Font mark ("DejaVu Sans", "Bold Oblique", 20.0f);
    g.setFont (mark);
    g.setColour (ArtworkStyle::legend);
    // The name is set in a vector typeface and not in the pixel face, so its look depends on the
    // fonts of the machine that runs the generator. The final false keeps a name too wide for the
    // box from being shortened with an ellipsis.
    g.drawText ("Veln", juce::Rectangle<float> (70.0f, 24.0f).withCentre (centre), juce::Justification::centred, false);

    g.setColour (ArtworkStyle::accent);
    g.fillRect (juce::Rectangle<float> (44.0f, 1.6f).withCentre (centre.translated (0.0f, 11.5f)));
}

void PanelArt::drawUnitSection (juce::Graphics& g)
{
    // A groove sets the unit section off from the channel strips.
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (juce::Rectangle<float> (Unit::left - 1.0f, 3.0f, 1.0f, (float) height - 6.0f));
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillRect (juce::Rectangle<float> (Unit::left, 3.0f, 1.0f, (float) height - 6.0f));

    // The three parts take positions on the whole panel, so Unit::left is not added to them here.
    drawLevelDial (g, levelDialCentre());
    drawHeadphoneSocket (g, phonesSocket);
    drawMakersMark (g, makersMark);
}

// The list is built afresh on each call from the layout constants and needs no image, so the boxes
// it returns are the same ones that background() prints into.
std::vector<PanelArt::Legend> PanelArt::legends()
{
    std::vector<Legend> all;

    for (int channel = 0; channel < 8; ++channel)
    {
        const auto strip = channelLegends (channel);
        all.insert (all.end(), strip.begin(), strip.end());
    }

    const auto unit = unitLegends();
    all.insert (all.end(), unit.begin(), unit.end());
    all.push_back (sideLegend());
    return all;
}

juce::Image PanelArt::background()
{
    auto image = ArtworkStyle::newImage (width, height);
    // This writes straight into the pixels and replaces whatever they held, so it has to come
    // before any drawing.
    drawBrushedMetal (image);

    juce::Graphics g (image);
    drawEars (g);

    for (int channel = 0; channel < 8; ++channel)
        drawChannelStrip (g, channel);

    drawUnitSection (g);

    // The legends go on last so that no groove, scale or socket covers them. The box of an upward
    // legend is already turned and is passed whole, while draw() needs only the top left corner.
    for (const auto& legend : legends())
    {
        if (legend.upwards)
            LegendFont::drawUpwards (g, legend.text, legend.box, legend.ink);
        else
            LegendFont::draw (g, legend.text, legend.box.getPosition(), legend.ink);
    }

    return image;
}
