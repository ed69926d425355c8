#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

//==============================================================================
/**
    The printed front panel (1184 by 217, opaque): brushed dark metal with mounting ears and slots
    at both ends, eight channel strips at a pitch of 116 pixels and the unit section at the right.

    Every legend, ring and window is placed from the positions at which the channel panel and the
    unit panel put their controls over the background, so that the printing lines up with them.
*/
struct PanelArt
{
    static constexpr int width = 1184;
    static constexpr int height = 217;

    static juce::Image background();

    /** One legend printed on the panel: its text and the box that holds its pixels. */
    struct Legend
    {
        juce::String text;
        juce::Rectangle<int> box;
        juce::Colour ink;
        bool upwards = false;   // printed turned a quarter anticlockwise, reading from the bottom
    };

    /** Every legend, where background() prints it. */
    static std::vector<Legend> legends();

private:
    static void drawBrushedMetal (juce::Image&);
    static void drawEars (juce::Graphics&);
    static void drawChannelStrip (juce::Graphics&, int channel);
    static void drawKnobScale (juce::Graphics&, juce::Point<float> centre);
    static void drawReadoutWindow (juce::Graphics&, juce::Rectangle<float> area);
    static void drawUnitSection (juce::Graphics&);
    static void drawLevelDial (juce::Graphics&, juce::Point<float> centre);
    static void drawHeadphoneSocket (juce::Graphics&, juce::Point<float> centre);
    static void drawMakersMark (juce::Graphics&, juce::Point<float> centre);
};
