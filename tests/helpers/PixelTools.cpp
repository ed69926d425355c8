/*
 * Paints components into images and compares images channel by channel. Both difference measures
 * share one walk over two areas of equal size, which hands each absolute difference to a callback
 * that keeps the maximum or the sum. That walk doesn't clip, so both areas must lie inside their
 * images.
 */
#include "helpers/PixelTools.h"

namespace
{
    template <typename Combine>
    void forEachDifference (const juce::Image& a, juce::Point<int> atA, const juce::Image& b,
                            juce::Point<int> atB, juce::Point<int> size, Combine combine)
    {
        const juce::Image::BitmapData pixelsA (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pixelsB (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < size.y; ++y)
        {
            for (int x = 0; x < size.x; ++x)
            {
                const auto pa = pixelsA.getPixelColour (atA.x + x, atA.y + y);
                const auto pb = pixelsB.getPixelColour (atB.x + x, atB.y + y);
                combine (std::abs ((int) pa.getAlpha() - (int) pb.getAlpha()));
                combine (std::abs ((int) pa.getRed() - (int) pb.getRed()));
                combine (std::abs ((int) pa.getGreen() - (int) pb.getGreen()));
                combine (std::abs ((int) pa.getBlue() - (int) pb.getBlue()));
            }
        }
    }
}

juce::Image PixelTools::paint (juce::Component& component)
{
    // A component without a size still gets an image of one pixel, and the image starts cleared,
    // so whatever isn't painted stays transparent.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    // The flag ignores the component's own alpha, so a faded component is painted at full
    // strength.
    component.paintEntireComponent (g, true);
    return image;
}

juce::Image PixelTools::solid (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

bool PixelTools::isTransparent (const juce::Image& image, juce::Rectangle<int> area)
{
    // Clipping keeps the reads inside the image; an area wholly outside it becomes empty and
    // counts as transparent.
    area = area.getIntersection (image.getBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (pixels.getPixelColour (x, y).getAlpha() != 0)
                return false;

    return true;
}

bool PixelTools::isTransparent (const juce::Image& image)
{
    return isTransparent (image, image.getBounds());
}

int PixelTools::largestDifference (const juce::Image& a, juce::Point<int> atA,
                                   const juce::Image& b, juce::Point<int> atB, juce::Point<int> size)
{
    auto largest = 0;
    // The result runs from 0, for equal areas, to 255; an empty size also gives 0.
    forEachDifference (a, atA, b, atB, size, [&] (int d) { largest = juce::jmax (largest, d); });
    return largest;
}

juce::int64 PixelTools::totalDifference (const juce::Image& a, juce::Point<int> atA,
                                         const juce::Image& b, juce::Point<int> atB, juce::Point<int> size)
{
    // A pixel can add 4 times 255, or 1020, so a 32-bit sum could overflow beyond about 2.1
    // million pixels.
    juce::int64 total = 0;
    forEachDifference (a, atA, b, atB, size, [&] (int d) { total += d; });
    return total;
}
