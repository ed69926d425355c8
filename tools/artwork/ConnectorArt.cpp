/*
 * Draws the empty socket into a caller's context and, as separate images, the plugs that are laid
 * over it. The plug is centred on socketX and socketY and is slightly smaller than the flange, so
 * the two line up when the picture is placed with that point on the socket's middle. A cable
 * picture is made in a fixed order: cable and its shadow, fade, then plug. The fade works on the
 * pixels of the whole image, so whatever must keep its full strength has to be drawn after it.
 */
#include "ConnectorArt.h"

#include "ArtworkStyle.h"

namespace
{
    juce::Rectangle<float> disc (juce::Point<float> centre, float radius)
    {
        return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    }

    // The curve starts at (20, 31), where the plug's boot later covers its end, and finishes at
    // (24, 82), two pixels past fadeBottom, so its cut end is already fully faded.
    juce::Path cableRun()
    {
        juce::Path run;
        run.startNewSubPath (ConnectorArt::socketX, ConnectorArt::socketY + 2.0f);
        run.cubicTo (ConnectorArt::socketX + 1.0f, ConnectorArt::socketY + 22.0f,
                     ConnectorArt::socketX + 5.0f, ConnectorArt::socketY + 34.0f,
                     ConnectorArt::socketX + 4.0f, ConnectorArt::fadeBottom + 2.0f);
        return run;
    }

    /** Multiplies the alpha of every row by a curve that falls smoothly from 1 at `top` to 0 at
        `bottom`. */
    void fadeOutDownwards (juce::Image& image, float top, float bottom)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < image.getHeight(); ++y)
        {
            // The half pixel samples the middle of the row, and the limit keeps rows outside the
            // range at 1 or 0. From 50 to 80, row 49 keeps all its alpha, row 65 about 0.47 of it
            // and row 80 none. The bottom must lie below the top, since their difference is the
            // divisor.
            const auto t = juce::jlimit (0.0f, 1.0f, ((float) y + 0.5f - top) / (bottom - top));
            const auto keep = 1.0f - t * t * (3.0f - 2.0f * t);

            for (int x = 0; x < image.getWidth(); ++x)
                pixels.setPixelColour (x, y, pixels.getPixelColour (x, y).withMultipliedAlpha (keep));
        }
    }

    // The shift moves the finished stroke sideways, which lets several strokes of one run be
    // stacked off centre to shade the cable.
    void strokeRun (juce::Graphics& g, const juce::Path& run, float width, juce::Colour colour,
                    juce::Point<float> shift = {})
    {
        g.setColour (colour);
        g.strokePath (run, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::butt),
                      juce::AffineTransform::translation (shift));
    }
}

// Works outwards in, from flange to insert to contacts and jack, each covering the middle of the
// one before. All sizes other than the flange's are fixed or derived from flangeRadius by a fixed
// inset.
void ConnectorArt::drawSocket (juce::Graphics& g, juce::Point<float> centre)
{
    juce::Path flange;
    flange.addEllipse (disc (centre, flangeRadius));
    ArtworkStyle::drawSoftShadow (g, flange, juce::Colours::black.withAlpha (0.8f), 2.0f, { 0.5f, 1.8f });

    ArtworkStyle::fillMetalDisc (g, centre, flangeRadius, juce::Colour (0xff8e9297), 0.5f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (disc (centre, flangeRadius - 0.4f), 0.8f);

    // The black insert with its three contacts and the jack's opening in the middle.
    const auto insertRadius = flangeRadius - 3.5f;
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff050506), centre.y - insertRadius,
                                                       juce::Colour (0xff1d1e21), centre.y + insertRadius));
    g.fillEllipse (disc (centre, insertRadius));

    for (const auto angle : { -0.95f, 0.95f, juce::MathConstants<float>::pi })
    {
        // Angles run clockwise from the top, so 0.95 puts a contact at about (7.7, -5.5) from the
        // centre and pi puts one straight below. At 9.5 out with a radius of 2.3 they clear both
        // the jack's ring at 5.2 and the insert's edge at 15.5.
        const auto at = centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * 9.5f;
        g.setColour (juce::Colour (0xff2c2d31));
        g.fillEllipse (disc (at, 2.3f));
        g.setColour (juce::Colour (0xff000000));
        g.fillEllipse (disc (at, 1.4f));
    }

    g.setColour (juce::Colour (0xff6f7378));
    g.fillEllipse (disc (centre, 5.2f));
    g.setColour (juce::Colour (0xff000000));
    g.fillEllipse (disc (centre, 3.6f));

    // The latch above the insert.
    g.setColour (juce::Colour (0xff55585d));
    // The latch lies between 15.9 and 18.5 above the centre, on the metal ring between the insert
    // and the flange's edge.
    g.fillRoundedRectangle (juce::Rectangle<float> (6.0f, 2.6f).withCentre (centre.translated (0.0f, -flangeRadius + 1.8f)), 1.0f);
}

juce::Image ConnectorArt::cable (juce::Colour colour)
{
    auto image = ArtworkStyle::newImage (cableWidth, height);

    {
        // The cable hangs down out of the plug, throws a shadow onto the panel and fades out
        // before the panel's lower edge.
        juce::Graphics g (image);
        const auto run = cableRun();
        juce::Path runOutline;
        juce::PathStrokeType (8.0f).createStrokedPath (runOutline, run);
        ArtworkStyle::drawSoftShadow (g, runOutline, juce::Colours::black.withAlpha (0.7f), 2.5f, { 3.0f, 2.0f });

        // The strokes get narrower, lighter and further left. The dark one shows 0.6 wide on the
        // left and 1.4 on the right, which makes the flat bands look like a round cable lit from
        // the left.
        strokeRun (g, run, 8.0f, colour.darker (0.9f));
        strokeRun (g, run, 6.0f, colour.darker (0.2f), { -0.4f, 0.0f });
        strokeRun (g, run, 2.2f, colour.brighter (0.5f).withAlpha (0.8f), { -1.6f, 0.0f });
    }

    // The first context has been closed by its scope before the pixels are changed directly. The
    // plug follows only now, because its shadow reaches below fadeTop and would otherwise be
    // thinned as well.
    fadeOutDownwards (image, fadeTop, fadeBottom);

    juce::Graphics g (image);
    const juce::Point<float> socket { socketX, socketY };

    // The plug's body: a black boot with grip rings, a coloured band and the cable's gland.
    const auto bootRadius = flangeRadius - 1.5f;
    juce::Path boot;
    boot.addEllipse (disc (socket, bootRadius));
    ArtworkStyle::drawSoftShadow (g, boot, juce::Colours::black.withAlpha (0.85f), 2.0f, { 1.0f, 2.5f });

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3b3d41), socket.x - 6.0f, socket.y - 9.0f,
                                             juce::Colour (0xff0e0f11), socket.x + 8.0f, socket.y + 12.0f, false));
    g.fillEllipse (disc (socket, bootRadius));

    // The rings fall at 15, 12.8 and 10.6; the loop stops above 9 to stay outside the coloured
    // band of radius 8. Each is a light line nudged up and a dark one nudged down, which reads as
    // a groove.
    for (float r = bootRadius - 2.5f; r > 9.0f; r -= 2.2f)
    {
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.drawEllipse (disc (socket.translated (0.0f, -0.4f), r), 0.6f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (disc (socket.translated (0.0f, 0.4f), r), 0.6f);
    }

    g.setGradientFill (juce::ColourGradient (colour.brighter (0.4f), socket.x - 4.0f, socket.y - 5.0f,
                                             colour.darker (0.6f), socket.x + 5.0f, socket.y + 6.0f, false));
    g.fillEllipse (disc (socket, 8.0f));
    g.setColour (juce::Colour (0xff111214));
    g.fillEllipse (disc (socket, 5.6f));
    g.setGradientFill (juce::ColourGradient (colour.brighter (0.3f), socket.x - 2.0f, socket.y - 2.5f,
                                             colour.darker (0.5f), socket.x + 3.0f, socket.y + 3.0f, false));
    g.fillEllipse (disc (socket, 4.0f));

    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.drawEllipse (disc (socket, bootRadius - 0.6f), 0.6f);
    return image;
}

// newImage already clears the pixels, so nothing needs drawing here.
juce::Image ConnectorArt::noInput()
{
    return ArtworkStyle::newImage (noInputWidth, height);
}
