#pragma once

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>

//==============================================================================
/**
    The fixture of tests that need the framework's message loop: components, timers, windows.
    The test body runs on the message thread; these run the loop in between.
*/
class MessageLoopTest : public ::testing::Test
{
protected:
    /** Runs the message loop for the given time. */
    static void runMessageLoop (int milliseconds);

    /** Runs the message loop until `condition` holds or `timeoutMilliseconds` have passed;
        returns whether it held. */
    static bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds);
};
