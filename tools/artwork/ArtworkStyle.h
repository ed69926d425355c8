#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    The palette, the legend type and the small drawing helpers that every piece of the artwork
    shares, so that the buttons, lamps, knobs and the printed panel look like one product.
*/
struct ArtworkStyle
{
    //==============================================================================
    // Lamp and button colours when lit.
    static inline const juce::Colour blue   { 0xff3f8cff };
    static inline const juce::Colour green  { 0xff3fe060 };
    static inline const juce::Colour red    { 0xffff3322 };
    static inline const juce::Colour yellow { 0xffffd426 };
    static inline const juce::Colour orange { 0xffff8a1c };

    /** The printing on the panel. */
    static inline const juce::Colour legend { 0xffd9dad6 };
    /** The printing that is meant to recede, such as the product line along the side. */
    static inline const juce::Colour faintLegend { 0xff8a8b89 };
    /** The brand's accent, used sparingly on the panel. */
    static inline const juce::Colour accent { 0xffd0342c };
    /** The segment colour of the readout glyphs. */
    static inline const juce::Colour segment { 0xffff2a18 };

    //==============================================================================
    /** A new, fully transparent ARGB image. */
    static juce::Image newImage (int width, int height);

    /** The condensed bold sans face of the panel's larger printing (the small legends are
        printed in LegendFont). */
    static juce::Font legendFont (float height);

    /** Draws text centred on a point. */
    static void drawLegend (juce::Graphics&, const juce::String& text, juce::Point<float> centre,
                            float height, juce::Colour colour);

    /** A soft shadow of a shape, drawn by blurring its silhouette. */
    static void drawSoftShadow (juce::Graphics&, const juce::Path& shape, juce::Colour colour,
                                float blurRadius, juce::Point<float> offset);

    /** Blurs an image in place with a Gaussian kernel. */
    static void blur (juce::Image&, float radius);

    /** A disc with a metallic sheen that varies with the angle around its centre, as a turned
        or brushed metal surface catches a light from the upper left. */
    static void fillMetalDisc (juce::Graphics&, juce::Point<float> centre, float radius,
                               juce::Colour base, float sheen);
};
