#include "ui/widgets/Knob.h"

#include <gtest/gtest.h>

namespace
{
    /** The knob's parent in its window: records the keys that the knob let through. The marker
        key, typed after each key under test, shows that the key before it has been handled. */
    struct KeyRecorder : juce::Component
    {
        static constexpr juce::juce_wchar marker = 'm';

        bool keyPressed (const juce::KeyPress& key) override
        {
            ++(key.getTextCharacter() == marker ? markers : otherKeys);
            return true;
        }

        int markers = 0;
        int otherKeys = 0;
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
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
            knob.grabKeyboardFocus();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        }

        ~FocusedKnob() override
        {
            window.removeFromDesktop();
        }

        /** Types a key on the display (xdotool's key syntax, e.g. "shift+Prior") with the knob at
            a step, and returns the knob's step once the key has been handled. */
        double typeAt (double step, const juce::String& key)
        {
            knob.setValue (step / steps, juce::dontSendNotification);
            const auto markersBefore = window.markers;

            juce::ChildProcess xdotool;
            EXPECT_TRUE (xdotool.start (juce::StringArray { "xdotool", "key", key, juce::String::charToString (KeyRecorder::marker) }));
            xdotool.waitForProcessToFinish (5000);

            for (int i = 0; i < 500 && window.markers == markersBefore; ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

            EXPECT_EQ (window.markers, markersBefore + 1) << key;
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

    EXPECT_EQ (window.otherKeys, 0);

    // Any other key goes on to the knob's parents.
    EXPECT_NEAR (typeAt (20, "a"), 20, 1e-9);
    EXPECT_EQ (window.otherKeys, 1);
}
