/*
 * Draws the switch faces from back to front onto transparent images: first the opening and shadow,
 * then the cap, then any mark. The square and power buttons share the recess and take their
 * position from capArea, so one flag moves cap, mark and shadow together. The round button has its
 * own geometry and borrows only the metal and shadow helpers. Later layers cover the edges of
 * earlier ones, so the order of the calls matters.
 */
#include "ButtonArt.h"

#include "ArtworkStyle.h"

namespace
{
    constexpr float capCorner = 3.0f;
    // The cap spans 4 to 25 in both directions at rest. That leaves 8 of the 33 pixels on the
    // right and below for the pressed position, the opening's rim and the shadow.
    constexpr float capSize = 21.0f;
    constexpr float capLeft = 4.0f;
    constexpr float capTop = 4.0f;
    constexpr float pressDepth = 1.0f;

    juce::Path roundedSquare (juce::Rectangle<float> area, float corner)
    {
        juce::Path path;
        path.addRoundedRectangle (area, corner);
        return path;
    }
}

// Pressing moves the cap without resizing it: its top goes from 4 to 5 and its bottom from 25 to
// 26.
juce::Rectangle<float> ButtonArt::capArea (bool pressed)
{
    return { capLeft, capTop + (pressed ? pressDepth : 0.0f), capSize, capSize };
}

// The opening takes its top and sides from the resting cap and its bottom from the pressed one,
// which gives 2.5 to 26.5 across and 2.5 to 27.5 down. It is therefore the same in both states,
// and only the cap and its shadow appear to move.
void ButtonArt::drawRecessAndShadow (juce::Graphics& g, const juce::Path& cap, bool pressed)
{
    // The dark opening in the panel that the cap sits in.
    const auto opening = capArea (false).expanded (1.5f).withBottom (capArea (true).getBottom() + 1.5f);
    g.setColour (juce::Colour (0xff0b0c0e));
    g.fillRoundedRectangle (opening, capCorner + 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.drawRoundedRectangle (opening.expanded (0.5f).translated (0.0f, 0.5f), capCorner + 1.5f, 0.8f);

    ArtworkStyle::drawSoftShadow (g, cap, juce::Colours::black.withAlpha (pressed ? 0.45f : 0.75f),
                                  pressed ? 1.0f : 1.6f, { 0.0f, pressed ? 0.8f : 1.8f });
}

// Paints the grey body, the dish, the lit edge and the outline in that order, so that the thin
// lines stay crisp over the gradients. The pressed state only swaps colours and strengths; the
// shift is already in the area passed in.
void ButtonArt::drawUnlitCap (juce::Graphics& g, juce::Rectangle<float> area, bool pressed)
{
    const auto top = pressed ? juce::Colour (0xff4c4f55) : juce::Colour (0xff62666d);
    const auto bottom = pressed ? juce::Colour (0xff2c2e32) : juce::Colour (0xff36383d);

    g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
    g.fillRoundedRectangle (area, capCorner);

    // A slightly dished top: darker towards the middle, with a light upper edge.
    const auto centre = area.getCentre();
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.16f), centre.x, centre.y + 1.0f,
                                             juce::Colours::transparentBlack, area.getX(), area.getY(), true));
    g.fillRoundedRectangle (area.reduced (2.0f), capCorner - 1.0f);

    g.setColour (juce::Colours::white.withAlpha (pressed ? 0.10f : 0.22f));
    // The highlight starts and stops one corner radius in from the sides, so it stays on the
    // straight part of the edge and does not run across the rounded corners.
    g.drawLine (area.getX() + capCorner, area.getY() + 0.6f, area.getRight() - capCorner, area.getY() + 0.6f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawRoundedRectangle (area.reduced (0.25f), capCorner, 0.6f);
}

// Builds the lit look in layers. The glow comes first, because the opaque body then hides all of
// it but the part that spills past the cap. Pressing dims the glow and the white highlights to 80
// percent and uses a less bright, darker body gradient.
void ButtonArt::drawLitCap (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool pressed)
{
    const auto centre = area.getCentre();
    const auto strength = pressed ? 0.8f : 1.0f;

    // The glow that the lit cap throws onto the panel around it.
    ArtworkStyle::drawSoftShadow (g, roundedSquare (area, capCorner), colour.withAlpha (0.6f * strength), 2.4f, {});

    // The light behind the diffuser is brightest in the middle and falls off to the edges.
    g.setGradientFill (juce::ColourGradient (colour.brighter (pressed ? 0.25f : 0.5f), centre.x, centre.y,
                                             colour.darker (pressed ? 0.6f : 0.35f), area.getX() - 2.0f, area.getY() - 2.0f, true));
    g.fillRoundedRectangle (area, capCorner);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.35f * strength), centre.x, centre.y,
                                             juce::Colours::white.withAlpha (0.0f), centre.x + 7.0f, centre.y, true));
    // The ellipse is 14 across and the gradient's radius is 7, so the white reaches zero right at
    // the rim and the hot spot shows no edge.
    g.fillEllipse (juce::Rectangle<float> (14.0f, 14.0f).withCentre (centre));

    // The frosted lens catches the light above along its upper half.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.22f * strength), area.getY(),
                                                       juce::Colours::white.withAlpha (0.0f), centre.y));
    // The shape ends about 11.7 below the cap's top, but the gradient is already clear at the
    // middle, 10.5 below it, so the lower end of the sheen cannot be seen.
    g.fillRoundedRectangle (area.reduced (1.2f).withHeight (area.getHeight() * 0.5f), capCorner - 1.0f);

    g.setColour (colour.darker (1.2f).withAlpha (0.9f));
    g.drawRoundedRectangle (area.reduced (0.25f), capCorner, 0.7f);
}

// An empty colour means the unlit cap. Both kinds get the same recess and the same area, so
// swapping a lit picture for an unlit one does not make the cap jump.
juce::Image ButtonArt::squareButton (std::optional<juce::Colour> lit, bool pressed)
{
    auto image = ArtworkStyle::newImage (squareSize, squareSize);
    juce::Graphics g (image);
    const auto area = capArea (pressed);

    drawRecessAndShadow (g, roundedSquare (area, capCorner), pressed);

    if (lit.has_value())
        drawLitCap (g, area, *lit, pressed);
    else
        drawUnlitCap (g, area, pressed);

    return image;
}

void ButtonArt::drawPowerMark (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    juce::Path mark;
    // Arc angles run clockwise from the top, so going from 35 to 325 degrees leaves a gap of 70
    // degrees there for the upright bar.
    mark.addCentredArc (centre.x, centre.y, radius, radius, 0.0f,
                        juce::degreesToRadians (35.0f), juce::degreesToRadians (325.0f), true);
    // For a radius of 5 the bar runs from 6.2 above the centre to 0.8 above it, passing through
    // the gap.
    mark.startNewSubPath (centre.x, centre.y - radius - 1.2f);
    mark.lineTo (centre.x, centre.y - 0.8f);

    const juce::PathStrokeType stroke (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path outline;
    // The stroke is turned into a filled outline once, so the glow and the mark itself come from
    // exactly the same shape.
    stroke.createStrokedPath (outline, mark);

    ArtworkStyle::drawSoftShadow (g, outline, ArtworkStyle::red.withAlpha (0.6f), 1.2f, {});
    g.setColour (ArtworkStyle::red);
    g.fillPath (outline);
}

juce::Image ButtonArt::powerButton (bool pressed)
{
    auto image = ArtworkStyle::newImage (squareSize, squareSize);
    juce::Graphics g (image);
    const auto area = capArea (pressed);

    drawRecessAndShadow (g, roundedSquare (area, capCorner), pressed);
    drawUnlitCap (g, area, pressed);
    // The mark is centred on the shifted area and so sinks with the cap; its colour is the same
    // whether pressed or not.
    drawPowerMark (g, area.getCentre(), 5.0f);
    return image;
}

juce::Image ButtonArt::roundButton (bool pressed)
{
    auto image = ArtworkStyle::newImage (roundSize, roundSize);
    juce::Graphics g (image);

    juce::Path shadowLimit;
    shadowLimit.addEllipse (0.0f, 0.0f, (float) roundSize, (float) roundSize);
    // The clip stays in force for everything drawn below. At rest the shadow's blur would reach
    // past the image's lower edge; the circle cuts it round instead of straight and keeps the
    // corners transparent.
    g.reduceClipRegion (shadowLimit);

    // The centre is (23, 22) at rest and (23, 23) when pressed, so the pressed button lies exactly
    // in the middle of the image.
    const juce::Point<float> centre { roundSize / 2.0f, roundSize / 2.0f - 1.0f + (pressed ? 1.0f : 0.0f) };
    const auto rimRadius = 19.5f;
    const auto topRadius = 15.5f;

    juce::Path body;
    body.addEllipse (centre.x - rimRadius, centre.y - rimRadius, rimRadius * 2.0f, rimRadius * 2.0f);
    ArtworkStyle::drawSoftShadow (g, body, juce::Colours::black.withAlpha (pressed ? 0.5f : 0.8f),
                                  pressed ? 1.5f : 2.5f, { 0.0f, pressed ? 1.0f : 2.5f });

    // The knurled rim: fine ridges around a grey body.
    ArtworkStyle::fillMetalDisc (g, centre, rimRadius, juce::Colour (pressed ? 0xff63666b : 0xff74777c), 0.45f);

    // One ridge every 5 degrees, dark and light in turn. The count must stay even, or two dark
    // ridges would meet where the circle closes.
    constexpr int ridges = 72;
    for (int i = 0; i < ridges; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
        // Angle 0 points up and grows clockwise, the same convention as in fillMetalDisc. The
        // ridge then runs from 16.3 to 19.2, between the turned top and the rim's outline.
        const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));
        g.setColour (i % 2 == 0 ? juce::Colours::black.withAlpha (0.35f) : juce::Colours::white.withAlpha (0.12f));
        g.drawLine ({ centre + direction * (topRadius + 0.8f), centre + direction * (rimRadius - 0.3f) }, 1.1f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (centre.x - rimRadius, centre.y - rimRadius, rimRadius * 2.0f, rimRadius * 2.0f, 0.8f);

    // The turned top, with its concentric machining and a light from the upper left.
    ArtworkStyle::fillMetalDisc (g, centre, topRadius, juce::Colour (pressed ? 0xff8c8f94 : 0xffa3a6ab), 0.35f);

    // The rings have radii 2, 3.5 and so on up to 14; the next would be 15.5, which equals
    // topRadius and ends the loop.
    for (float r = 2.0f; r < topRadius; r += 1.5f)
    {
        g.setColour (juce::Colours::black.withAlpha (0.05f));
        g.drawEllipse (centre.x - r, centre.y - r, r * 2.0f, r * 2.0f, 0.5f);
    }

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (pressed ? 0.12f : 0.25f), centre.x - 6.0f, centre.y - 7.0f,
                                             juce::Colours::transparentWhite, centre.x + 6.0f, centre.y + 8.0f, false));
    g.fillEllipse (centre.x - topRadius, centre.y - topRadius, topRadius * 2.0f, topRadius * 2.0f);

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawEllipse (centre.x - topRadius, centre.y - topRadius, topRadius * 2.0f, topRadius * 2.0f, 0.8f);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.drawEllipse (centre.x - topRadius + 0.8f, centre.y - topRadius + 0.8f, (topRadius - 0.8f) * 2.0f, (topRadius - 0.8f) * 2.0f, 0.5f);

    // This veil comes last so that it darkens the ridges, rings and highlights too, which the
    // darker base colours of the pressed state do not reach.
    if (pressed)
    {
        g.setColour (juce::Colours::black.withAlpha (0.12f));
        g.fillEllipse (centre.x - rimRadius, centre.y - rimRadius, rimRadius * 2.0f, rimRadius * 2.0f);
    }

    return image;
}
