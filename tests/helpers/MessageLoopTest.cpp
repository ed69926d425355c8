/*
 * Pumps the message loop in 10 ms slices between checks of a condition, which comes before the
 * deadline test, so a zero timeout still checks it once.
 */
#include "helpers/MessageLoopTest.h"

void MessageLoopTest::runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool MessageLoopTest::runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        runMessageLoop (10);
    }

    return true;
}
