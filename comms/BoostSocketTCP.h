#pragma once

#include "comms/GenericCommsUnbuffered.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace qComms
{

//==============================================================================
/**
    A TCP client link on Boost.Asio for short request-and-reply exchanges with a unit.

    The connect and the timed read run asynchronously on the thread that runs the io_context,
    which also starts each connect, so that the sockets of hundreds of probes join its readiness
    set one at a time; the calling thread sleeps until the connect completes and until the reply
    arrives. A link is always owned by a shared pointer (create()): a pending connect holds only
    a weak reference, so its completion does nothing once the link is gone, and a pending timed
    read writes only into a record that it shares with the call, never into the caller's buffer.
    The io_context must outlive every link made on it.
*/
class BoostSocketTCP : public GenericCommsUnbuffered,
                       public std::enable_shared_from_this<BoostSocketTCP>
{
public:
    static std::shared_ptr<BoostSocketTCP> create (boost::asio::io_context& context);
    ~BoostSocketTCP() override;

    //==============================================================================
    /** Has the I/O thread start an asynchronous connect and returns false at once; an empty
        address is the IPv4 any-address. A disconnect before the start keeps the link closed.
        Throws nothing. */
    bool connect (std::uint16_t newPort, const std::string& address) override;

    /** Cancels pending operations and closes the socket. Throws nothing. */
    void disconnect() override;

    /** Blocking read of exactly numBytes; any failure disconnects and throws a plain
        std::exception. */
    int read (void* buffer, int numBytes) override;

    /** Blocking write of exactly numBytes. */
    int write (const void* buffer, int numBytes) override;

    /** Reads exactly numBytes, or disconnects and throws when they have not all arrived
        within timeoutMs (ReadTimeout when nothing arrived). */
    virtual int readWithTimeout (void* buffer, int numBytes, int timeoutMs);

    /** Sleeps until a connect has completed on an open socket or timeoutMs has passed, and
        returns the connected flag. A failed connect does not end the wait. */
    bool waitForConnected (std::uint32_t timeoutMs);

    //==============================================================================
    /** The local address text while connected, else "not Connected". */
    std::string getStatusText() const;
    std::uint16_t getPort() const;

private:
    static constexpr const char* notConnectedText = "not Connected";

    struct TimedRead;
    using ErrorCode = boost::system::error_code;

    explicit BoostSocketTCP (boost::asio::io_context& context);

    void startConnect();
    void handleConnect (const ErrorCode& error);
    void prepareConnectedSocket();
    int timedRead (void* buffer, int numBytes, int timeoutMs);
    void startReadPart (const std::shared_ptr<TimedRead>& record);
    bool continueTimedRead (const std::shared_ptr<TimedRead>& record);
    static void handleTimedRead (const std::weak_ptr<BoostSocketTCP>& weakLink,
                                 const std::shared_ptr<TimedRead>& record,
                                 const ErrorCode& error, std::size_t count);

    //==============================================================================
    std::uint16_t port = 0xFFFF;
    boost::asio::io_context& ioContext;
    std::shared_ptr<boost::asio::ip::tcp::socket> socket;
    std::shared_ptr<boost::asio::ip::tcp::endpoint> endpoint;
    std::string statusText { notConnectedText };
    bool connectStartPending = false;   // a connect waits for the I/O thread to start it; lock connectionMutex

    // The connect completion raises the connected flag under this lock and then wakes
    // waitForConnected, which checks the flag under it: the wake-up cannot fall between the
    // waiter's check and its sleep.
    std::mutex connectWaitMutex;
    std::condition_variable connectionMade;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoostSocketTCP)
};

} // namespace qComms
