#pragma once

#include <juce_events/juce_events.h>

#include <functional>

//==============================================================================
/**
    Hands the system's request to quit to the application on the message thread.

    macOS delivers its quit requests through the framework already. On Linux the system asks a
    program to quit with SIGTERM: the signal handler only writes one byte into a pipe, and the
    message loop, which watches the pipe, calls the given function. The previous handler is put
    back when the bridge is destroyed.
*/
class QuitSignalBridge
{
public:
    explicit QuitSignalBridge (std::function<void()> onQuitRequest);
    ~QuitSignalBridge();

private:
    std::function<void()> onQuitRequest;

   #if JUCE_LINUX || JUCE_BSD
    int pipeEnds[2] { -1, -1 };
   #endif

    JUCE_DECLARE_NON_COPYABLE (QuitSignalBridge)
};
