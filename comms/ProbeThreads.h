#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <pthread.h>

//==============================================================================
/**
    The short-lived probe threads of one network sweep, one per candidate address, all started
    together and joined together by the sweep that owns them.

    Their stacks come from one block that the sweep reserves up front and gives back at its end.
    A thread whose stack the system library allocated hands the stack's pages back to the kernel
    when it ends, and with hundreds of probes ending at once each of those hand-backs has every
    processor that runs another probe flush its address cache: that was most of what a sweep
    cost. Stacks of the owner's are not handed back by the thread, and the block goes in one step.
    On the GNU C library the program keeps to eight allocation arenas, which the probes share
    (see ProbeThreads.cpp).
*/
class ProbeThreads
{
public:
    /** Room for at most maxThreads threads. */
    explicit ProbeThreads (std::size_t maxThreads);

    /** Joins every thread that is still running, then frees the stacks. */
    ~ProbeThreads();

    /** Starts a thread that runs the body; false (and nothing started) when there is no room
        or the system cannot make another thread. */
    bool start (std::function<void()> body);

    /** Waits for every started thread to end. */
    void joinAll();

private:
    /** Room for a probe's calls (the socket library's connect and read among them), also in a
        sanitizer build, whose runtime keeps part of each thread's stack for itself; a guard page
        below it ends a run-away thread at once. Only the pages a probe touches take memory. */
    static constexpr std::size_t stackBytes = 4 * 1024 * 1024;

    static void* run (void* body);
    char* stackOf (std::size_t index) const;

    std::size_t capacity = 0, blockBytes = 0, guardBytes = 0;
    char* block = nullptr;
    std::vector<pthread_t> threads;
    std::vector<std::unique_ptr<std::function<void()>>> bodies;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProbeThreads)
};
