#include "KnobArt.h"

#include "ArtworkStyle.h"

namespace
{
    juce::Rectangle<float> disc (float radius, juce::Point<float> at = { KnobArt::centre, KnobArt::centre })
    {
        return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (at);
    }

    juce::Point<float> onCircle (float radius, float angle)
    {
        return { KnobArt::centre + radius * std::sin (angle), KnobArt::centre - radius * std::cos (angle) };
    }
}

juce::Image KnobArt::bezel()
{
    auto image = ArtworkStyle::newImage (size, size);
    juce::Graphics g (image);

    juce::Path body;
    body.addEllipse (disc (bodyRadius));
    ArtworkStyle::drawSoftShadow (g, body, juce::Colours::black.withAlpha (0.85f), 3.0f, { 1.0f, 3.5f });

    // The turned aluminium skirt with its sheen, a dark edge and a bright chamfer inside it.
    ArtworkStyle::fillMetalDisc (g, { centre, centre }, bodyRadius, juce::Colour (0xffa9adb2), 0.55f);

    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (disc (bodyRadius - 0.4f), 0.9f);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.drawEllipse (disc (bodyRadius - 3.2f), 0.7f);
    g.setColour (juce::Colours::black.withAlpha (0.18f));
    g.drawEllipse (disc (bodyRadius - 4.0f), 0.6f);

    return image;
}

juce::Image KnobArt::cap()
{
    auto image = ArtworkStyle::newImage (size, size);
    juce::Graphics g (image);

    juce::Path capShape;
    capShape.addEllipse (disc (capRadius));
    ArtworkStyle::drawSoftShadow (g, capShape, juce::Colours::black.withAlpha (0.8f), 2.0f, { 0.8f, 2.2f });

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff8e1a1c), centre - 5.0f, centre - 6.0f,
                                             juce::Colour (0xff3a0708), centre + 9.0f, centre + 11.0f, false));
    g.fillEllipse (disc (capRadius));

    // A shallow dish in the top of the cap and a bright lip where its edge meets the light.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3e0a0b), centre - 4.0f, centre - 5.0f,
                                             juce::Colour (0xff7a1416), centre + 6.0f, centre + 7.0f, false));
    g.fillEllipse (disc (capRadius - 2.4f));

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.45f), centre - 8.0f, centre - 10.0f,
                                             juce::Colours::white.withAlpha (0.0f), centre + 2.0f, centre + 3.0f, false));
    g.drawEllipse (disc (capRadius - 0.7f), 1.2f);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (disc (capRadius), 0.7f);
    return image;
}

juce::Image KnobArt::ring()
{
    auto image = ArtworkStyle::newImage (size, size);
    juce::Graphics g (image);

    // Fine knurling around the outer part of the skirt.
    constexpr int ridges = 64;
    const auto inner = bodyRadius - 3.0f;
    const auto outer = bodyRadius - 0.6f;

    for (int i = 0; i < ridges; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
        g.setColour (juce::Colours::black.withAlpha (0.36f));
        g.drawLine ({ onCircle (inner, angle), onCircle (outer, angle) }, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.drawLine ({ onCircle (inner, angle + 0.035f), onCircle (outer, angle + 0.035f) }, 0.6f);
    }

    // The index marks, the upper one the pointer: red lines across the skirt, outside the cap.
    for (const auto angle : { 0.0f, juce::MathConstants<float>::pi })
    {
        juce::Path mark;
        mark.startNewSubPath (onCircle (capRadius + 2.0f, angle));
        mark.lineTo (onCircle (bodyRadius - 1.2f, angle));
        juce::Path stroked;
        juce::PathStrokeType (angle == 0.0f ? 2.4f : 1.6f, juce::PathStrokeType::mitered,
                              juce::PathStrokeType::rounded).createStrokedPath (stroked, mark);

        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillPath (stroked, juce::AffineTransform::translation (0.0f, 0.6f));
        g.setColour (juce::Colour (angle == 0.0f ? 0xffe8261c : 0xffb01c16));
        g.fillPath (stroked);
    }

    return image;
}

juce::Image KnobArt::shading()
{
    auto image = ArtworkStyle::newImage (size, size);
    juce::Graphics g (image);

    // A soft grey spot under the cap; turning about a point beside the centre, it peeks out
    // beside the cap as a faint moving reflection.
    const auto radius = 11.0f;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff202226).withAlpha (shadingAlpha), centre, centre,
                                             juce::Colour (0xff202226).withAlpha (0.0f), centre + radius, centre, true));
    g.fillEllipse (disc (radius));
    return image;
}
