#pragma once

#include "comms/LinkSocket.h"

#include <atomic>

//==============================================================================
/**
    A TCP client link that exchanges framed messages: each frame is a 4-byte magic number and
    a 4-byte payload length, both little-endian, followed by the payload. Its interface and its
    framing follow juce::InterprocessConnection in socket mode with callbacks on its own
    threads; unlike that class it stands up to a faulty or vanished peer:
    - a header that declares more than `maxPayloadSize` bytes is refused before any memory is
      reserved for it, so a peer cannot make it reserve the declared length (up to 2 GB);
    - a frame whose bytes stop coming half-way (in the header or the payload) for
      `frameTimeoutMs` counts as a lost link;
    - a send that cannot go out whole within `sendTimeoutMs` (a peer that stops reading) counts
      as a lost link, and so does any failed send;
    - a peer that has gone without closing is found by the socket's keepalive (LinkSocket);
    - connecting and sending give way at once to an exit request of the calling thread.

    One thread owns the link and makes every call on it (connect, send, disconnect); incoming
    frames arrive on the link's reader thread, which exists only while the link is up.
*/
class FramedSocketLink
{
public:
    enum class Notify { no, yes };

    /** Bounds on a send, and on the rest of a frame once its first byte has arrived. */
    static constexpr int sendTimeoutMs = 2000;
    static constexpr int frameTimeoutMs = 3000;

    FramedSocketLink (std::uint32_t magicNumber, std::size_t maxPayloadSize);

    /** A derived class must call disconnect() in its destructor. */
    virtual ~FramedSocketLink();

    //==============================================================================
    /** Closes any open connection, then connects. On success connectionMade() runs on the
        calling thread before the reader thread starts, so what it sends is the first frame. */
    bool connectToSocket (const juce::String& hostName, int portNumber, int timeOutMillisecs);

    /** Closes the connection and joins the reader thread (time-out -1 waits as long as it
        takes); calls connectionLost() if notified and the connection had been made. */
    void disconnect (int timeoutMs = -1, Notify notify = Notify::yes);

    /** True while the socket is open, the reader thread reads from it and no send has failed. */
    bool isConnected() const;

    /** Writes one frame, header and payload in one write; false when it did not go out whole
        within `sendTimeoutMs`, and the link is then lost. */
    bool sendMessage (const juce::MemoryBlock& payload);

    //==============================================================================
    virtual void connectionMade() = 0;
    virtual void connectionLost() = 0;

    /** Called on the reader thread with each payload, in arrival order. */
    virtual void messageReceived (const juce::MemoryBlock& payload) = 0;

private:
    //==============================================================================
    class Reader : public juce::Thread
    {
    public:
        explicit Reader (FramedSocketLink& l) : juce::Thread ("Rack Link Reader"), link (l) {}
        void run() override     { link.readFrames(); }

    private:
        FramedSocketLink& link;
        JUCE_DECLARE_NON_COPYABLE (Reader)
    };

    enum class FrameResult { delivered, lost, malformed };

    const std::uint32_t magic;
    const std::size_t maxPayload;
    LinkSocket socket;
    Reader reader { *this };
    std::atomic<bool> readerReading { false };
    std::atomic<bool> madeConnection { false };
    std::atomic<bool> sendFailed { false };

    void readFrames();
    FrameResult readFrame();
    void lostConnection();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FramedSocketLink)
};
