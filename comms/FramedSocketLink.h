#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

//==============================================================================
/**
    A TCP client link that exchanges framed messages: each frame is a 4-byte magic number and
    a 4-byte payload length, both little-endian, followed by the payload. Its interface and its
    framing follow juce::InterprocessConnection in socket mode with callbacks on its own
    threads; unlike that class it refuses a header that declares more than `maxPayloadSize`
    bytes before reserving any memory for it, so a faulty peer cannot make it reserve the
    declared length (up to 2 GB) or wait for data that never comes.

    One thread owns the link and makes every call on it (connect, send, disconnect); incoming
    frames arrive on the link's reader thread, which exists only while the link is up.
*/
class FramedSocketLink
{
public:
    enum class Notify { no, yes };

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

    /** True while the socket is open and the reader thread reads from it. */
    bool isConnected() const;

    /** Writes one frame, header and payload in one write. */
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
    std::unique_ptr<juce::StreamingSocket> socket;
    Reader reader { *this };
    std::atomic<bool> readerReading { false };
    std::atomic<bool> madeConnection { false };

    void readFrames();
    FrameResult readFrame();
    void lostConnection();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FramedSocketLink)
};
