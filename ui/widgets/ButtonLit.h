#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class RackData;

//==============================================================================
/**
    A switch drawn from four face images, chosen by its toggle state and by whether it is held
    down. It holds no control logic: clicking it does not change its lit state, the owning panel
    lights or darkens it from the stored value.

    Owners that build it from an ImageSet (on-up, on-pressed, off-up, off-pressed) pass the set's
    slots 0, 2, 1 and 3 as upOn, upOff, downOn and downOff.
*/
class ButtonLit : public juce::Button
{
public:
    ButtonLit (RackData* rackData, int index, int row, const juce::String& name,
               juce::Image upOn, juce::Image upOff, juce::Image downOn, juce::Image downOff);
    ~ButtonLit() override;

    //==============================================================================
    /** Draws the face for the current state at its own size at (0, 0); a null face draws nothing. */
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    //==============================================================================
    const juce::Image upOn, upOff, downOn, downOff;

    /** The shared state, kept for the owner; the button itself never reads it. */
    RackData* const rackData;
    /** The button's position in its owner's layout table. */
    const int index;
    /** The parameter row the button stands for. */
    const int row;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLit)
};
