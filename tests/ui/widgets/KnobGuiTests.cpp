#include "ui/widgets/Knob.h"

#include <gtest/gtest.h>

TEST (KnobGui, ConsumesItsSixKeysEvenWhenTheyMoveNothing)
{
    Knob knob ("Line Gain 1", 8, 8, {}, {}, {}, {});
    knob.setRange (0.0, 1.0, 1.0 / 40.0);
    knob.setValue (1.0, juce::dontSendNotification);

    for (const auto keyCode : { juce::KeyPress::upKey, juce::KeyPress::rightKey, juce::KeyPress::pageUpKey,
                                juce::KeyPress::downKey, juce::KeyPress::leftKey, juce::KeyPress::pageDownKey })
    {
        for (const auto modifiers : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::shiftModifier) })
        {
            EXPECT_TRUE (knob.keyPressed (juce::KeyPress (keyCode, modifiers, 0), &knob)) << keyCode;
        }
    }

    // A key that is not actually held down moves nothing.
    EXPECT_EQ (knob.getValue(), 1.0);

    EXPECT_FALSE (knob.keyPressed (juce::KeyPress (juce::KeyPress::homeKey), &knob));
    EXPECT_FALSE (knob.keyPressed (juce::KeyPress ('+'), &knob));
}
