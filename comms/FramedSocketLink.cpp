#include "comms/FramedSocketLink.h"

#include <sys/socket.h>

namespace
{
    constexpr std::size_t headerSize = 8;
    // The reader waits for data in slices and checks for a stop request between them. A stop
    // also shuts the socket down, which on Linux and the BSDs wakes the wait at once, so there
    // the slice is only a backstop and long, to keep idle links from waking the CPU; elsewhere
    // (macOS) a shutdown does not end a waiting select, and the slice bounds a stop's delay.
   #if JUCE_LINUX || JUCE_BSD
    constexpr int readSliceMs = 1000;
   #else
    constexpr int readSliceMs = 100;
   #endif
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

    // A write to a socket whose peer has gone must fail, not raise SIGPIPE (the framework's
    // socket write would end the program then): per write where the system has MSG_NOSIGNAL,
    // else once per socket.
   #ifdef MSG_NOSIGNAL
    constexpr int sendFlags = MSG_NOSIGNAL;
    void preventSigPipe (juce::StreamingSocket&) {}
   #else
    constexpr int sendFlags = 0;
    void preventSigPipe (juce::StreamingSocket& socket)
    {
        const int on = 1;
        ::setsockopt (socket.getRawSocketHandle(), SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof (on));
    }
   #endif
}

FramedSocketLink::FramedSocketLink (std::uint32_t magicNumber, std::size_t maxPayloadSize)
    : magic (magicNumber), maxPayload (maxPayloadSize)
{
}

FramedSocketLink::~FramedSocketLink()
{
    // The derived class has disconnected already; this only makes sure no reader is left.
    jassert (socket == nullptr);
    disconnect (-1, Notify::no);
}

//==============================================================================
bool FramedSocketLink::connectToSocket (const juce::String& hostName, int portNumber, int timeOutMillisecs)
{
    disconnect();

    auto newSocket = std::make_unique<juce::StreamingSocket>();

    if (! newSocket->connect (hostName, portNumber, timeOutMillisecs))
        return false;

    preventSigPipe (*newSocket);
    socket = std::move (newSocket);
    madeConnection = true;
    readerReading = true;
    connectionMade();
    reader.startThread();
    return true;
}

void FramedSocketLink::disconnect (int timeoutMs, Notify notify)
{
    reader.signalThreadShouldExit();

    if (socket != nullptr)
        socket->close();   // shuts the socket down first, which wakes a blocked read

    reader.stopThread (timeoutMs);
    socket.reset();
    readerReading = false;

    if (notify == Notify::yes)
        lostConnection();

    madeConnection = false;
}

bool FramedSocketLink::isConnected() const
{
    return socket != nullptr && socket->isConnected() && readerReading;
}

bool FramedSocketLink::sendMessage (const juce::MemoryBlock& payload)
{
    if (socket == nullptr)
        return false;

    juce::MemoryBlock frame (headerSize + payload.getSize());
    auto* bytes = static_cast<std::uint8_t*> (frame.getData());
    putLittleEndian32 (bytes, magic);
    putLittleEndian32 (bytes + 4, (std::uint32_t) payload.getSize());
    frame.copyFrom (payload.getData(), (int) headerSize, payload.getSize());
    const auto sent = ::send (socket->getRawSocketHandle(), frame.getData(), frame.getSize(), sendFlags);
    return sent == (ssize_t) frame.getSize();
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
        const auto ready = socket->waitUntilReady (true, readSliceMs);

        if (ready == 0)
            continue;

        const auto result = ready < 0 ? FrameResult::lost : readFrame();

        if (result == FrameResult::lost && ! reader.threadShouldExit())
            lostConnection();   // else the owner's disconnect reports it

        if (result != FrameResult::delivered)
            break;
    }

    readerReading = false;
}

FramedSocketLink::FrameResult FramedSocketLink::readFrame()
{
    std::uint8_t header[headerSize];
    const auto headerBytes = socket->read (header, (int) headerSize, true);

    if (headerBytes <= 0)
        return FrameResult::lost;

    const auto length = getLittleEndian32 (header + 4);

    if (headerBytes < (int) headerSize || getLittleEndian32 (header) != magic)
        return FrameResult::malformed;

    if (length == 0 || (length & noPayloadBit) != 0)
        return FrameResult::delivered;   // a frame without payload

    if (length > maxPayload)
        return FrameResult::malformed;

    juce::MemoryBlock payload (length, true);
    const auto payloadBytes = socket->read (payload.getData(), (int) length, true);

    if (reader.threadShouldExit())
        return FrameResult::malformed;

    if (payloadBytes != (int) length)
        return FrameResult::lost;   // the stream ended inside the payload

    messageReceived (payload);
    return FrameResult::delivered;
}
