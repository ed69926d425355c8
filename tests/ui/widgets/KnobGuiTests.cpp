#include "ui/widgets/Knob.h"

#include <gtest/gtest.h>

namespace
{
    /** The knob's parent in its window: records the keys that the knob let through. */
    struct KeyRecorder : juce::Component
    {
        bool keyPressed (const juce::KeyPress&) override
        {
            ++keysReceived;
            return true;
        }

        int keysReceived = 0;
    };

    /** A gain knob of 40 steps alone in a window on the test display, with the keyboard focus,
        so that keys typed on the display reach it as they do in the program. */
    struct FocusedKnob : ::testing::Test
    {
        static constexpr int steps = 40;

        FocusedKnob()
        {
            knob.setRange (0.0, 1.0, 1.0 / steps);
            knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
            window.setBounds (100, 100, 76, 76);
            window.addAndMakeVisible (knob);
            knob.setBounds (window.getLocalBounds());
            window.addToDesktop (0);
            window.setVisible (true);
            settle();
            knob.grabKeyboardFocus();
            settle();
        }

        ~FocusedKnob() override
        {
            window.removeFromDesktop();
        }

        static void settle()    { juce::MessageManager::getInstance()->runDispatchLoopUntil (100); }

        /** Types a key on the display (xdotool's key syntax, e.g. "shift+Prior") and returns the
            knob's step number afterwards. */
        double typeAt (double step, const juce::String& key)
        {
            knob.setValue (step / steps, juce::dontSendNotification);

            juce::ChildProcess xdotool;
            EXPECT_TRUE (xdotool.start (juce::StringArray { "xdotool", "key", key }));
            xdotool.waitForProcessToFinish (5000);
            settle();
            return knob.getValue() * steps;
        }

        KeyRecorder window;
        Knob knob { "Line Gain 1", 8, 8, {}, {}, {}, {} };
    };
}

TEST_F (FocusedKnob, EachOfTheSixKeysMovesOneStepWithOrWithoutShift)
{
    ASSERT_TRUE (knob.hasKeyboardFocus (false));

    struct Case { const char* key; int direction; };
    const Case cases[] { { "Up", +1 }, { "Right", +1 }, { "Prior", +1 }, { "Down", -1 }, { "Left", -1 }, { "Next", -1 } };

    for (const auto& c : cases)
    {
        for (const juce::String modifier : { "", "shift+" })
        {
            const auto key = modifier + c.key;
            EXPECT_NEAR (typeAt (20, key), 20 + c.direction, 1e-9) << key;

            // At the end the key points to nothing moves, and the key is still the knob's.
            EXPECT_NEAR (typeAt (c.direction > 0 ? steps : 0, key), c.direction > 0 ? steps : 0, 1e-9) << key;
        }
    }

    EXPECT_EQ (window.keysReceived, 0);

    typeAt (20, "a");
    EXPECT_EQ (window.keysReceived, 1);
}
