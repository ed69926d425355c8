/*
 * Triggers clicks through the JUCE message loop and checks that each reaches the listener once,
 * with the toggle state left as it was set.
 */
#include "ui/widgets/ButtonLit.h"

#include "helpers/PixelTools.h"

#include <gtest/gtest.h>

namespace
{
    struct ClickCounter : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override    { ++clicks; }
        int clicks = 0;
    };
}

TEST (ButtonLitGui, AClickReachesTheListenerAndLeavesTheToggleStateAlone)
{
    const auto face = PixelTools::solid (juce::Colours::red, 8, 8);
    ButtonLit button (nullptr, 0, 24, "48V", face, face, face, face);
    ClickCounter counter;
    button.addListener (&counter);

    for (const auto on : { false, true })
    {
        button.setToggleState (on, juce::dontSendNotification);
        const auto before = counter.clicks;

        button.triggerClick();
        // `triggerClick()` only posts a message, so the count cannot change until the loop has
        // run.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

        EXPECT_EQ (counter.clicks, before + 1);
        EXPECT_EQ (button.getToggleState(), on);
    }

    // The counter is destroyed before the button, which must not keep a pointer to it.
    button.removeListener (&counter);
}
