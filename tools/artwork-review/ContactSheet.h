#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Review pictures of the artwork as the program embeds it: every image by its number, enlarged
    where it is small, with the widgets that compose images (knob, lit button, segment readout)
    shown as they draw; and the main window with whatever panels the main screen holds.
*/
struct ContactSheet
{
    static juce::Image images();
    static juce::Image mainWindow();

    /** The first channel strip and the unit section of a picture of the main window, four times
        enlarged pixel for pixel, side by side: the small printing is judged here. */
    static juce::Image details (const juce::Image& window);

private:
    static juce::Image widgets();
};
