/*
 * Paints one indicator lamp from the outside in: halo, bezel ring, dark seat, lens and reflection,
 * each layer covering the middle of the one before. The optional colour decides whether the halo
 * is drawn, which gradient fills the lens and how strong the reflection is; the geometry is the
 * same lit or unlit, so the two images can be swapped in place.
 */
#include "LampArt.h"

#include "ArtworkStyle.h"

juce::Image LampArt::lamp (std::optional<juce::Colour> lit)
{
    auto image = ArtworkStyle::newImage (size, size);
    juce::Graphics g (image);

    // The glow fades out well inside the image, which stays transparent at its edges.
    juce::Path glowLimit;
    glowLimit.addEllipse (juce::Rectangle<float> (16.0f, 16.0f).withCentre ({ centre, centre }));
    g.reduceClipRegion (glowLimit);

    const auto lensRadius = bezelRadius - 1.6f;
    const auto disc = [] (float radius) { return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f)
                                                     .withCentre ({ centre, centre }); };

    if (lit.has_value())
    {
        juce::Path halo;
        halo.addEllipse (disc (lensRadius));
        // The halo has to come before the bezel, which hides all of it but the light spilling past
        // the rim.
        ArtworkStyle::drawSoftShadow (g, halo, lit->withAlpha (0.8f), 1.8f, {});
    }

    // The bezel: a dark metal ring, lighter where the light from above catches it.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff6c6f75), centre - bezelRadius,
                                                       juce::Colour (0xff17181b), centre + bezelRadius));
    g.fillEllipse (disc (bezelRadius));
    g.setColour (juce::Colour (0xff0c0c0e));
    g.fillEllipse (disc (lensRadius + 0.7f));

    if (lit.has_value())
    {
        // The gradient's radius is about 7.9 while the lens reaches only 4.9 from its centre, so
        // the rim stops short of the full end colour.
        g.setGradientFill (juce::ColourGradient (lit->brighter (1.2f).withMultipliedSaturation (0.5f), centre - 0.5f, centre - 0.8f,
                                                 lit->darker (0.25f), centre + lensRadius, centre + lensRadius, true));
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3c40), centre - 1.0f, centre - 1.5f,
                                                 juce::Colour (0xff1b1c1f), centre + lensRadius, centre + lensRadius, true));
    }

    g.fillEllipse (disc (lensRadius));

    // The dome's reflection of the light above.
    g.setColour (juce::Colours::white.withAlpha (lit.has_value() ? 0.55f : 0.28f));
    g.fillEllipse (juce::Rectangle<float> (3.6f, 2.2f).withCentre ({ centre - 1.3f, centre - 2.3f }));

    return image;
}
