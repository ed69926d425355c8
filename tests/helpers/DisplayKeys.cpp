/*
 * Runs xdotool as a child process, one argument per key, and waits at most five seconds.
 */
#include "helpers/DisplayKeys.h"

bool DisplayKeys::type (const juce::String& keys)
{
    juce::StringArray command { "xdotool", "key" };
    command.addTokens (keys, " ", {});

    juce::ChildProcess xdotool;

    if (! xdotool.start (command))
        return false;

    return xdotool.waitForProcessToFinish (5000) && xdotool.getExitCode() == 0;
}
