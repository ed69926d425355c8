#include "comms/BoostSocketTCP.h"
#include "comms/GenericCommsBaseError.h"

#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <cstring>
#include <vector>

namespace qComms
{

namespace
{
    // Boost's read, write and post templates give a pointer parameter the default 0, which the
    // project's warning flags would report at every call.
   #pragma GCC diagnostic push
   #pragma GCC diagnostic ignored "-Wzero-as-null-pointer-constant"
    std::size_t writeAll (boost::asio::ip::tcp::socket& socket, const void* bytes, std::size_t size)
    {
        return boost::asio::write (socket, boost::asio::buffer (bytes, size));
    }

    std::size_t readAll (boost::asio::ip::tcp::socket& socket, void* bytes, std::size_t size)
    {
        return boost::asio::read (socket, boost::asio::buffer (bytes, size));
    }

    template <typename Handler>
    void postTo (boost::asio::io_context& context, Handler&& handler)
    {
        boost::asio::post (context, std::forward<Handler> (handler));
    }
   #pragma GCC diagnostic pop

    /** A blocking transfer of exactly numBytes under the operation's lock. */
    template <typename Transfer>
    int transferExactly (bool socketOpen, std::recursive_mutex& mutex, int numBytes, Transfer&& transfer)
    {
        if (! socketOpen)
            throw GenericCommsBaseError (GenericCommsBaseError::socketNotOpen);

        const std::lock_guard<std::recursive_mutex> lock (mutex);

        if (numBytes == 0)
            return 0;

        if (numBytes < 0 || transfer ((std::size_t) numBytes) != (std::size_t) numBytes)
            throw GenericCommsBaseError (GenericCommsBaseError::wrongSizedData);

        return numBytes;
    }
}

//==============================================================================
/** What a timed read shares with its pending socket operation: the operation reads into its
    own buffer and publishes its outcome here, so it may outlive the call that started it. */
struct BoostSocketTCP::TimedRead
{
    struct Outcome
    {
        ErrorCode error;
        std::size_t transferred = 0;
    };

    explicit TimedRead (std::size_t size) : data (size) {}

    /** Called once by the operation when it has ended; wakes the call. */
    void publish (const Outcome& finalOutcome)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            outcome = finalOutcome;
        }

        ended.notify_all();
    }

    /** Sleeps until bytes have arrived or timeoutMs has passed. A read that ends without a
        byte (the peer closes without answering) does not end the wait. */
    Outcome waitForBytes (int timeoutMs)
    {
        std::unique_lock<std::mutex> lock (mutex);
        ended.wait_for (lock, std::chrono::milliseconds (timeoutMs), [this] { return outcome.transferred != 0; });
        return outcome;
    }

    std::vector<std::uint8_t> data;
    std::size_t filled = 0;                  // touched by the operation only

private:
    std::mutex mutex;
    std::condition_variable ended;
    Outcome outcome;
};

//==============================================================================
std::shared_ptr<BoostSocketTCP> BoostSocketTCP::create (boost::asio::io_context& context)
{
    return std::shared_ptr<BoostSocketTCP> (new BoostSocketTCP (context));
}

BoostSocketTCP::BoostSocketTCP (boost::asio::io_context& context)
    : ioContext (context),
      socket (std::make_shared<boost::asio::ip::tcp::socket> (context))
{
    linkName = "Veln Discovery";
}

BoostSocketTCP::~BoostSocketTCP()
{
    BoostSocketTCP::disconnect();
}

//==============================================================================
bool BoostSocketTCP::connect (std::uint16_t newPort, const std::string& address)
{
    const std::lock_guard<std::recursive_mutex> lock (connectionMutex);

    try
    {
        peerAddress = address.empty() ? linkName : address;
        port = newPort;
        endpoint.reset();

        const auto target = address.empty() ? boost::asio::ip::address (boost::asio::ip::address_v4::any())
                                            : boost::asio::ip::make_address (address);
        endpoint = std::make_shared<boost::asio::ip::tcp::endpoint> (target, newPort);
        connectStartPending = true;

        // The connect starts on the I/O thread, which so registers every socket of a sweep
        // itself, one after the other: hundreds of probe threads registering theirs at once
        // would spin on the lock of the context's one readiness set.
        postTo (ioContext, [weakLink = weak_from_this()]
        {
            if (auto link = weakLink.lock())
                link->startConnect();
        });
    }
    catch (const std::exception&)
    {
        // No address: nothing is started, and the link never becomes connected.
    }

    return false;
}

void BoostSocketTCP::startConnect()
{
    const std::lock_guard<std::recursive_mutex> lock (connectionMutex);

    if (! connectStartPending)
        return;   // disconnected before it could start

    connectStartPending = false;

    try
    {
        socket->async_connect (*endpoint, [weakLink = weak_from_this()] (const ErrorCode& error)
        {
            if (auto link = weakLink.lock())
                link->handleConnect (error);
        });
    }
    catch (const std::exception&)
    {
        // Out of memory for the operation: the link never becomes connected.
    }
}

void BoostSocketTCP::handleConnect (const ErrorCode& error)
{
    if (error)
        return;

    const std::lock_guard<std::recursive_mutex> lock (connectionMutex);
    const bool open = socket->is_open();

    try
    {
        if (open)
            prepareConnectedSocket();
        else
            statusText = notConnectedText;
    }
    catch (const std::exception&)
    {
    }

    // Raised last, so that a caller that sees it finds the socket fully set up.
    {
        const std::lock_guard<std::mutex> waitLock (connectWaitMutex);
        connected = open;
    }

    connectionMade.notify_all();
}

void BoostSocketTCP::prepareConnectedSocket()
{
    socket->non_blocking (false);
    socket->set_option (boost::asio::ip::tcp::no_delay (true));
    statusText = socket->local_endpoint().address().to_string();
    peerAddress = socket->remote_endpoint().address().to_string();
}

void BoostSocketTCP::disconnect()
{
    try
    {
        const std::lock_guard<std::recursive_mutex> lock (connectionMutex);
        connectStartPending = false;

        if (! socket->is_open())
            return;

        ErrorCode ignored;
        socket->cancel (ignored);
        socket->close (ignored);
        connected = false;
        statusText = notConnectedText;
    }
    catch (const std::exception&)
    {
    }
}

bool BoostSocketTCP::waitForConnected (std::uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock (connectWaitMutex);
    connectionMade.wait_for (lock, std::chrono::milliseconds (timeoutMs), [this] { return connected.load(); });
    return connected;
}

//==============================================================================
int BoostSocketTCP::write (const void* buffer, int numBytes)
{
    return transferExactly (socket->is_open(), writeMutex, numBytes,
                            [&] (std::size_t size) { return writeAll (*socket, buffer, size); });
}

int BoostSocketTCP::read (void* buffer, int numBytes)
{
    try
    {
        return transferExactly (socket->is_open(), readMutex, numBytes,
                                [&] (std::size_t size) { return readAll (*socket, buffer, size); });
    }
    catch (const std::exception&)
    {
        disconnect();
        throw std::exception();
    }
}

//==============================================================================
int BoostSocketTCP::readWithTimeout (void* buffer, int numBytes, int timeoutMs)
{
    try
    {
        return timedRead (buffer, numBytes, timeoutMs);
    }
    catch (const std::exception&)
    {
        disconnect();   // after timedRead has released the read lock
        throw;
    }
}

int BoostSocketTCP::timedRead (void* buffer, int numBytes, int timeoutMs)
{
    if (! socket->is_open())
        throw GenericCommsBaseError (GenericCommsBaseError::socketNotOpen);

    if (numBytes < 0)
        throw GenericCommsBaseError (GenericCommsBaseError::wrongSizedData);

    const std::lock_guard<std::recursive_mutex> lock (readMutex);

    auto record = std::make_shared<TimedRead> ((std::size_t) numBytes);
    startReadPart (record);

    const auto outcome = record->waitForBytes (timeoutMs);
    const auto received = outcome.transferred;

    if (received == 0)
        throw GenericCommsBaseError (GenericCommsBaseError::readTimeout);   // the disconnect cancels the read

    if (outcome.error)
        throw boost::system::system_error (outcome.error);

    if (received != (std::size_t) numBytes)
        throw GenericCommsBaseError (GenericCommsBaseError::wrongSizedData);

    std::memcpy (buffer, record->data.data(), received);
    return numBytes;
}

void BoostSocketTCP::startReadPart (const std::shared_ptr<TimedRead>& record)
{
    auto* const start = record->data.data() + record->filled;
    const auto size = record->data.size() - record->filled;

    socket->async_read_some (boost::asio::buffer (start, size),
                             [weakLink = weak_from_this(), record] (const ErrorCode& error, std::size_t count)
                             {
                                 handleTimedRead (weakLink, record, error, count);
                             });
}

bool BoostSocketTCP::continueTimedRead (const std::shared_ptr<TimedRead>& record)
{
    // Runs on the I/O thread; the lock keeps a disconnect on the caller's thread from closing
    // the socket while the next part is started.
    const std::lock_guard<std::recursive_mutex> lock (connectionMutex);

    if (! socket->is_open())
        return false;

    startReadPart (record);
    return true;
}

void BoostSocketTCP::handleTimedRead (const std::weak_ptr<BoostSocketTCP>& weakLink,
                                      const std::shared_ptr<TimedRead>& record,
                                      const ErrorCode& error, std::size_t count)
{
    record->filled += count;
    const bool complete = record->filled == record->data.size();

    if (! error && ! complete)
        if (auto link = weakLink.lock())
            if (link->continueTimedRead (record))
                return;

    record->publish ({ (error || complete) ? error : boost::asio::error::make_error_code (boost::asio::error::operation_aborted),
                       record->filled });
}

//==============================================================================
std::string BoostSocketTCP::getStatusText() const
{
    const std::lock_guard<std::recursive_mutex> lock (connectionMutex);
    return statusText;
}

std::uint16_t BoostSocketTCP::getPort() const
{
    const std::lock_guard<std::recursive_mutex> lock (connectionMutex);
    return port;
}

} // namespace qComms
