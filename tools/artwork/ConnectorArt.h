#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    The input connector of a channel strip: the combination socket printed on the panel and the
    pictures of a plug with a coloured cable in it (60 by 86), which the input-type indicator
    lays over the socket. The picture for no input (62 by 86) is empty, so the socket shows.
*/
struct ConnectorArt
{
    static constexpr int cableWidth = 60;
    static constexpr int noInputWidth = 62;
    static constexpr int height = 86;

    /** Where the socket's middle lies inside the indicator's area. */
    static constexpr float socketX = 20.0f;
    static constexpr float socketY = 29.0f;
    static constexpr float flangeRadius = 19.0f;

    /** Draws the empty combination socket (XLR with a jack in its middle) around a point. */
    static void drawSocket (juce::Graphics&, juce::Point<float> centre);

    /** The cable fades out between these heights of the picture, above its lower edge, where
        the panel ends. */
    static constexpr float fadeTop = 50.0f;
    static constexpr float fadeBottom = 80.0f;

    /** A plug in the socket with its cable hanging down and fading out. */
    static juce::Image cable (juce::Colour colour);

    /** The fully transparent picture that stands for no input. */
    static juce::Image noInput();
};
