#include "comms/FramedSocketLink.h"

namespace
{
    constexpr std::size_t headerSize = 8;
    constexpr std::uint32_t noPayloadBit = 0x80000000;   // a negative length as a signed number

    void putLittleEndian32 (std::uint8_t* bytes, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[i] = (std::uint8_t) (value >> (8 * i));
    }

    std::uint32_t getLittleEndian32 (const std::uint8_t* bytes)
    {
        return (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8)
             | ((std::uint32_t) bytes[2] << 16) | ((std::uint32_t) bytes[3] << 24);
    }
}

FramedSocketLink::FramedSocketLink (std::uint32_t magicNumber, std::size_t maxPayloadSize)
    : magic (magicNumber), maxPayload (maxPayloadSize)
{
}

FramedSocketLink::~FramedSocketLink()
{
    // The derived class has disconnected already; this only makes sure no reader is left.
    jassert (! socket.isOpen());
    disconnect (-1, Notify::no);
}

//==============================================================================
bool FramedSocketLink::connectToSocket (const juce::String& hostName, int portNumber, int timeOutMillisecs)
{
    disconnect();

    if (! socket.connect (hostName, portNumber, timeOutMillisecs))
        return false;

    sendFailed = false;
    madeConnection = true;
    readerReading = true;
    connectionMade();
    reader.startThread();
    return true;
}

void FramedSocketLink::disconnect (int timeoutMs, Notify notify)
{
    reader.signalThreadShouldExit();
    socket.shutdown();   // wakes a waiting reader
    reader.stopThread (timeoutMs);
    socket.close();
    readerReading = false;

    if (notify == Notify::yes)
        lostConnection();

    madeConnection = false;
}

bool FramedSocketLink::isConnected() const
{
    return socket.isOpen() && readerReading && ! sendFailed;
}

bool FramedSocketLink::sendMessage (const juce::MemoryBlock& payload)
{
    if (! socket.isOpen() || sendFailed)
        return false;

    juce::MemoryBlock frame (headerSize + payload.getSize());
    auto* bytes = static_cast<std::uint8_t*> (frame.getData());
    putLittleEndian32 (bytes, magic);
    putLittleEndian32 (bytes + 4, (std::uint32_t) payload.getSize());
    frame.copyFrom (payload.getData(), (int) headerSize, payload.getSize());

    if (socket.send (frame.getData(), frame.getSize(), sendTimeoutMs) == LinkSocket::Result::done)
        return true;

    // A frame that did not go out whole leaves the stream in the middle of it, and a peer that
    // takes nothing for this long is as good as gone: the link is lost. The shutdown ends the
    // reader, which reports the loss.
    sendFailed = true;
    socket.shutdown();
    return false;
}

void FramedSocketLink::lostConnection()
{
    if (madeConnection.exchange (false))
        connectionLost();
}

//==============================================================================
void FramedSocketLink::readFrames()
{
    while (! reader.threadShouldExit())
    {
        const auto ready = socket.waitUntilReadable();

        if (ready == LinkSocket::Result::stopped)
            break;

        const auto result = ready == LinkSocket::Result::done ? readFrame() : FrameResult::lost;

        if (result == FrameResult::lost && ! reader.threadShouldExit())
            lostConnection();   // else the owner's disconnect reports it

        if (result != FrameResult::delivered)
            break;
    }

    readerReading = false;
}

FramedSocketLink::FrameResult FramedSocketLink::readFrame()
{
    using Result = LinkSocket::Result;

    std::uint8_t header[headerSize];
    std::size_t headerBytes = 0;
    const auto headerRead = socket.receive (header, headerSize, frameTimeoutMs, headerBytes);

    if (headerRead == Result::stopped || (headerRead == Result::ended && headerBytes > 0))
        return FrameResult::malformed;

    if (headerRead != Result::done)
        return FrameResult::lost;   // closed before the frame began, failed, or stalled in the header

    const auto length = getLittleEndian32 (header + 4);

    if (getLittleEndian32 (header) != magic)
        return FrameResult::malformed;

    if (length == 0 || (length & noPayloadBit) != 0)
        return FrameResult::delivered;   // a frame without payload

    if (length > maxPayload)
        return FrameResult::malformed;

    juce::MemoryBlock payload (length, true);
    std::size_t payloadBytes = 0;
    const auto payloadRead = socket.receive (payload.getData(), length, frameTimeoutMs, payloadBytes);

    if (payloadRead == Result::stopped)
        return FrameResult::malformed;

    if (payloadRead != Result::done)
        return FrameResult::lost;   // the stream ended, failed or stalled inside the payload

    messageReceived (payload);
    return FrameResult::delivered;
}
