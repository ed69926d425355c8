/*
 * On Linux and BSD, turns SIGTERM into a call of onQuitRequest through a non-blocking pipe;
 * elsewhere it just stores the function. The handler finds the pipe through a file-wide
 * descriptor, so the code serves one bridge at a time.
 */
#include "app/QuitSignalBridge.h"

#if JUCE_LINUX || JUCE_BSD

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    volatile std::sig_atomic_t signalPipeWriteEnd = -1;
    struct sigaction previousAction {};

    void onTerminateSignal (int)
    {
        const char byte = 1;
        [[maybe_unused]] auto written = ::write (signalPipeWriteEnd, &byte, 1);
    }
}

QuitSignalBridge::QuitSignalBridge (std::function<void()> callback)
    : onQuitRequest (std::move (callback))
{
    // On failure both ends stay -1, which the destructor takes as nothing to undo.
    if (::pipe (pipeEnds) != 0)
        return;

    for (auto end : pipeEnds)
    {
        ::fcntl (end, F_SETFL, ::fcntl (end, F_GETFL) | O_NONBLOCK);
        ::fcntl (end, F_SETFD, FD_CLOEXEC);
    }

    juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], [this] (int fd)
    {
        char bytes[16];
        // Empties the pipe, so signals that pile up lead to one call; non-blocking mode ends the
        // loop when no bytes are left.
        while (::read (fd, bytes, sizeof (bytes)) > 0) {}
        onQuitRequest();
    });

    // Set before the handler is installed, so that the handler has a descriptor to write to from
    // its first signal.
    signalPipeWriteEnd = pipeEnds[1];

    struct sigaction action {};
    action.sa_handler = onTerminateSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction (SIGTERM, &action, &previousAction);
}

QuitSignalBridge::~QuitSignalBridge()
{
    if (pipeEnds[0] < 0)
        return;

    ::sigaction (SIGTERM, &previousAction, nullptr);
    signalPipeWriteEnd = -1;
    juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);

    for (auto end : pipeEnds)
        ::close (end);
}

#else

QuitSignalBridge::QuitSignalBridge (std::function<void()> callback)
    : onQuitRequest (std::move (callback))
{
}

QuitSignalBridge::~QuitSignalBridge() = default;

#endif
