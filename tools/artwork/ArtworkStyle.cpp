/*
 * Holds the drawing helpers the artwork is built from. Pictures start as a cleared image from
 * newImage, and the other helpers paint into a context or image that the caller hands over.
 * drawSoftShadow combines two of them: it fills a shape into a scratch image, softens it with blur
 * and lays it back into the caller's context.
 */
#include "ArtworkStyle.h"

juce::Image ArtworkStyle::newImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

juce::Font ArtworkStyle::legendFont (float height)
{
    return juce::Font ("DejaVu Sans", "Condensed Bold", height);
}

void ArtworkStyle::drawLegend (juce::Graphics& g, const juce::String& text, juce::Point<float> centre,
                               float height, juce::Colour colour)
{
    const auto font = legendFont (height);
    const auto width = font.getStringWidthFloat (text) + 2.0f;

    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, juce::Rectangle<float> (width, height * 1.4f).withCentre (centre),
                juce::Justification::centred, false);
}

void ArtworkStyle::blur (juce::Image& image, float radius)
{
    const auto size = juce::jmax (3, (int) std::ceil (radius * 2.0f) * 2 + 1);
    juce::ImageConvolutionKernel kernel (size);
    kernel.createGaussianBlur (radius);
    kernel.applyToImage (image, image, image.getBounds());
}

void ArtworkStyle::drawSoftShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour,
                                   float blurRadius, juce::Point<float> offset)
{
    const auto clip = shape.getBounds().translated (offset.x, offset.y)
                           .expanded (blurRadius * 3.0f + 2.0f)
                           .getSmallestIntegerContainer()
                           .getIntersection (g.getClipBounds());

    // Nothing of the shadow can show, and an image without an area could not be drawn into.
    if (clip.isEmpty())
        return;

    // The margin of three radii plus two pixels is wider than the blur's reach, so the soft edge
    // ends inside the scratch image unless the context's clip cuts it.
    auto silhouette = newImage (clip.getWidth(), clip.getHeight());

    {
        juce::Graphics sg (silhouette);
        sg.setColour (colour);
        sg.fillPath (shape, juce::AffineTransform::translation (offset.x - (float) clip.getX(),
                                                                offset.y - (float) clip.getY()));
    }

    blur (silhouette, blurRadius);
    g.drawImageAt (silhouette, clip.getX(), clip.getY());
}

void ArtworkStyle::fillMetalDisc (juce::Graphics& g, juce::Point<float> centre, float radius,
                                  juce::Colour base, float sheen)
{
    constexpr int wedges = 360;

    for (int i = 0; i < wedges; ++i)
    {
        const auto from = juce::MathConstants<float>::twoPi * (float) i / (float) wedges;
        const auto to = juce::MathConstants<float>::twoPi * (float) (i + 1) / (float) wedges;
        const auto middle = (from + to) / 2.0f;

        // Two bright and two dark sectors, the brightest towards the upper left.
        const auto light = std::cos (2.0f * (middle + juce::MathConstants<float>::pi / 4.0f))
                         + 0.35f * std::cos (middle + juce::MathConstants<float>::pi / 4.0f);

        // With angles clockwise from the top, light is 1.35 at 315 degrees, 0.65 at 135 and -1 at
        // 45 and 225. The small overlap into the next wedge hides hairline seams.
        juce::Path wedge;
        wedge.addPieSegment (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f,
                             from, to + 0.004f, 0.0f);
        g.setColour (light >= 0.0f ? base.brighter (sheen * light) : base.darker (-sheen * light));
        g.fillPath (wedge);
    }
}
