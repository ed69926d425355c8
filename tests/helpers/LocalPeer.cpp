/*
 * Accepts connections on one I/O thread, sends each the configured reply and records what arrives.
 * Accepting, reading and the delayed second part are handlers on the same io_context, so the
 * session list needs no lock. The mutex guards the received bytes, the addresses and the open
 * count, which other threads ask for. Bytes to send later are posted to the context, so that the
 * sockets are written on its thread.
 */
#include "helpers/LocalPeer.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <array>

// Asio's templates give pointer parameters the default 0, which the warning flags report here.
#pragma GCC diagnostic ignored "-Wzero-as-null-pointer-constant"

namespace asio = boost::asio;
using asio::ip::tcp;

// Held by the session list and by each pending handler, so the buffer and the timer outlive the
// operations that use them.
struct LocalPeer::Session
{
    explicit Session (tcp::socket s) : socket (std::move (s)), timer (socket.get_executor()) {}

    tcp::socket socket;
    asio::steady_timer timer;
    std::array<std::uint8_t, 512> buffer {};
};

LocalPeer::LocalPeer (Bytes replyBytes, AfterReply after, std::size_t splitPoint,
                      const std::string& address, std::uint16_t port)
    : reply (std::move (replyBytes)), afterReply (after), splitAt (splitPoint),
      acceptor (io, tcp::endpoint (asio::ip::make_address (address), port))
{
    // The first accept is queued before the thread starts, because run() returns at once when the
    // context has no work.
    acceptNext();
    thread = std::thread ([this] { io.run(); });
}

LocalPeer::~LocalPeer()
{
    // Makes run() return even with reads pending; the join has to come before the members that the
    // handlers use are destroyed.
    io.stop();
    thread.join();
}

std::uint16_t LocalPeer::port() const
{
    return acceptor.local_endpoint().port();
}

LocalPeer::Bytes LocalPeer::received() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return receivedBytes;
}

std::vector<std::string> LocalPeer::acceptedAddresses() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return addresses;
}

bool LocalPeer::allClosedByPeer() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    // No connection yet counts as not closed, so a wait for this can't end before the first one
    // arrives.
    return ! addresses.empty() && openCount == 0;
}

void LocalPeer::sendToAll (const Bytes& bytes)
{
    // The bytes are captured by value, as the caller's vector may be gone when the handler runs.
    asio::post (io, [this, bytes]
    {
        boost::system::error_code ignored;

        for (auto& session : sessions)
            if (session->socket.is_open())
                asio::write (session->socket, asio::buffer (bytes), ignored);
    });
}

std::uint16_t LocalPeer::closedPort()
{
    asio::io_context context;
    tcp::acceptor probe (context, tcp::endpoint (asio::ip::make_address ("127.0.0.1"), 0));
    // Port 0 lets the system choose; the probe closes on return, which frees the port again.
    return probe.local_endpoint().port();
}

//==============================================================================
void LocalPeer::acceptNext()
{
    acceptor.async_accept ([this] (boost::system::error_code error, tcp::socket socket)
    {
        if (error)
            return;

        auto session = std::make_shared<Session> (std::move (socket));
        sessions.push_back (session);
        start (session);
        acceptNext();
    });
}

void LocalPeer::start (const std::shared_ptr<Session>& session)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        boost::system::error_code ignored;
        addresses.push_back (session->socket.local_endpoint (ignored).address().to_string());
        ++openCount;
    }

    readNext (session);
    const auto size = reply.size();
    // With a 10-byte reply and splitAt 4, bytes 0 to 3 go now and 4 to 9 after the pause. A
    // splitAt of 0, or of 10 and more, sends everything as one part.
    const auto split = splitAt > 0 && splitAt < size ? splitAt : size;
    sendPart (session, 0, split, split == size);

    if (split < size)
    {
        session->timer.expires_after (std::chrono::milliseconds (50));
        session->timer.async_wait ([this, session, split, size] (boost::system::error_code error)
        {
            if (! error)
                sendPart (session, split, size, true);
        });
    }
}

void LocalPeer::readNext (const std::shared_ptr<Session>& session)
{
    session->socket.async_read_some (asio::buffer (session->buffer),
                                     [this, session] (boost::system::error_code error, std::size_t count)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        receivedBytes.insert (receivedBytes.end(), session->buffer.begin(), session->buffer.begin() + (long) count);

        if (! error)
            return readNext (session);

        // A close made by finishReply aborts the read or leaves the socket closed, so only an end
        // from the far side lowers the count.
        if (error != asio::error::operation_aborted && session->socket.is_open())
            --openCount;
    });
}

void LocalPeer::sendPart (const std::shared_ptr<Session>& session, std::size_t from, std::size_t to, bool last)
{
    boost::system::error_code ignored;
    // An empty reply writes nothing but still arrives with `last` set, so the connection can be
    // closed unanswered.
    asio::write (session->socket, asio::buffer (reply.data() + from, to - from), ignored);

    if (last)
        finishReply (session);
}

void LocalPeer::finishReply (const std::shared_ptr<Session>& session)
{
    if (afterReply == AfterReply::stayOpen)
        return;

    boost::system::error_code ignored;
    session->socket.shutdown (tcp::socket::shutdown_both, ignored);
    session->socket.close (ignored);
}
