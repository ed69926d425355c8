#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

//==============================================================================
/**
    The TCP client socket of a framed control link, on the POSIX socket interface.

    Every wait it makes is bounded and watches, in short slices, for an exit request of the
    calling juce::Thread, so that neither a unit that never answers a connect nor one that stops
    reading can hold up the stop of the thread that waits for it. A connected socket has TCP
    keepalive with short intervals (and a user time-out where the system has one): a unit that
    has gone without closing (cable pulled, power cut) shows as a failed socket within a few
    seconds, while a healthy unit, whose network stack answers the probes, is never dropped
    however quiet it is.

    One thread connects, sends and closes; one other thread (the link's reader) may wait and
    receive meanwhile, and shutdown() wakes it.
*/
class LinkSocket
{
public:
    enum class Result
    {
        done,       // everything asked for
        ended,      // the peer closed the stream first
        failed,     // the socket reported an error (a dead peer among them)
        timedOut,   // the time-out passed first
        stopped     // the calling thread was asked to exit
    };

    /** A unit that has gone is found within this time after its last sign of life. */
    static constexpr int keepaliveIdleSeconds = 1;
    static constexpr int keepaliveIntervalSeconds = 1;
    static constexpr int keepaliveProbes = 3;
    static constexpr unsigned int userTimeoutMs = 4000;

    LinkSocket() = default;
    ~LinkSocket();

    //==============================================================================
    /** Closes any open connection, then connects within the time-out. False when the connect
        fails, times out or the calling thread is asked to exit; the socket is closed then. */
    bool connect (const juce::String& hostName, int portNumber, int timeoutMs);

    /** Sends all the bytes within the time-out. */
    Result send (const void* bytes, std::size_t size, int timeoutMs);

    /** Waits, without a time-out, until data, the end of the stream or an error can be read. */
    Result waitUntilReadable();

    /** Reads exactly `size` bytes within the time-out; `received` tells how many arrived. */
    Result receive (void* bytes, std::size_t size, int timeoutMs, std::size_t& received);

    /** Ends both directions; a thread waiting to receive wakes and finds the stream ended. */
    void shutdown();

    /** Closes the socket; call it only once no other thread uses it. */
    void close();

    bool isOpen() const     { return handle >= 0; }

private:
    std::atomic<int> handle { -1 };

    JUCE_DECLARE_NON_COPYABLE (LinkSocket)
};
