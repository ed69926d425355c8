/*
 * Accepts connections on the discovery port and cuts the incoming byte stream into requests,
 * however the bytes were split on the way. Each session reads, takes whole requests from its
 * pending bytes, and has the service log and answer them; a reply must be written before the next
 * request is taken. The name and device type are copies that can change while running, and the
 * record is built anew for each reply, so a change shows in the next one. The profile is held by
 * reference and must outlive the service.
 */
#include "DiscoveryService.h"

#include <sstream>
#include <stdexcept>

namespace asio = boost::asio;
using asio::ip::tcp;

namespace
{
    using namespace DiscoveryWire;
    constexpr std::size_t shortReplySize = 10;

    /** A unit closes a link whose header declares more than this behind it. */
    constexpr std::uint32_t maxPayload = 64;

    // Expects six groups of two hexadecimal characters, so "0a" gives 10 and "ff" gives 255. A
    // missing group, or one of another length, throws.
    std::array<std::uint8_t, 6> parseMac (const std::string& text)
    {
        std::array<std::uint8_t, 6> mac {};
        std::istringstream parts (text);
        std::string part;

        for (auto& byte : mac)
        {
            if (! std::getline (parts, part, ':') || part.size() != 2)
                throw std::invalid_argument ("not a MAC address: " + text);

            byte = (std::uint8_t) std::stoul (part, nullptr, 16);
        }

        return mac;
    }

}

//==============================================================================
/** One accepted connection: collects the bytes, hands each whole request to the service and
    writes its answer. */
class DiscoveryService::Session : public std::enable_shared_from_this<Session>
{
public:
    Session (DiscoveryService& s, tcp::socket sock, int number)
        : connection (number), service (s), socket (std::move (sock)) {}

    const int connection;

    void start()    { readNext(); }

    // The bytes left over are those that never became a whole request; they are logged with the
    // close.
    void close (const Bytes& leftOver = {})
    {
        if (! socket.is_open())
            return;

        boost::system::error_code ignored;
        socket.shutdown (tcp::socket::shutdown_both, ignored);
        socket.close (ignored);
        service.ended (shared_from_this(), leftOver);
    }

private:
    DiscoveryService& service;
    tcp::socket socket;
    std::array<std::uint8_t, 256> buffer {};
    // Carries an incomplete request from one read to the next.
    Bytes pending;
    // A member rather than a local, because the asynchronous write needs the bytes until it
    // completes.
    Bytes reply;

    void readNext()
    {
        socket.async_read_some (asio::buffer (buffer),
                                [self = shared_from_this()] (boost::system::error_code error, std::size_t count)
                                {
                                    if (error)
                                        return self->close (self->pending);

                                    self->pending.insert (self->pending.end(), self->buffer.begin(),
                                                          self->buffer.begin() + (long) count);
                                    self->takeRequests();
                                });
    }

    void takeRequests()
    {
        while (pending.size() >= headerSize)
        {
            const auto header = readHeader (pending.data());

            // A declared length of 64 passes and 65 closes the link. Checking this before waiting
            // for the payload bounds how much a header can make the session collect.
            if (header.marker != marker || header.payloadLength > maxPayload)
                return close (pending);

            const auto size = headerSize + header.payloadLength;

            // The request is still incomplete: its bytes stay in pending and the next read adds to
            // them.
            if (pending.size() < size)
                break;

            const Bytes request (pending.begin(), pending.begin() + (long) size);
            pending.erase (pending.begin(), pending.begin() + (long) size);
            reply = service.answer (request, connection);

            // Leaves the loop without reading, since sendReply() comes back to takeRequests()
            // after the write. Going on here would overwrite the reply while it is being sent.
            if (! reply.empty())
                return sendReply();
        }

        readNext();
    }

    void sendReply()
    {
        asio::async_write (socket, asio::buffer (reply),
                           [self = shared_from_this()] (boost::system::error_code error, std::size_t)
                           {
                               // A reply shorter than a full record, such as the 10 bytes of the
                               // short mode, ends the connection once it has been written.
                               if (error || self->reply.size() < recordSize)
                                   return self->close (self->pending);

                               self->takeRequests();
                           });
    }
};

//==============================================================================
DiscoveryService::DiscoveryService (asio::io_context& context, const UnitProfile& unitProfile, FrameLog& frameLog)
    : profile (unitProfile), log (frameLog), acceptor (context), name (unitProfile.name), deviceType (unitProfile.type)
{
    // A recordIp that is not an IPv4 address also throws here, before the port is opened.
    record();   // a bad MAC address fails here, at start
    const tcp::endpoint endpoint (asio::ip::make_address (profile.ip), discoveryPort);
    acceptor.open (endpoint.protocol());
    acceptor.set_option (tcp::acceptor::reuse_address (true));
    acceptor.bind (endpoint);
    acceptor.listen();
    acceptNext();
}

DiscoveryService::~DiscoveryService()
{
    // The copy keeps the loop valid while each close() erases its session from the set.
    auto all = sessions;

    for (auto& session : all)
        session->close();
}

DiscoveryService::Mode DiscoveryService::parseMode (const std::string& word)
{
    if (word == "normal")   return Mode::normal;
    if (word == "silent")   return Mode::silent;
    if (word == "short")    return Mode::shortReply;
    throw std::invalid_argument ("expected normal, silent or short, not '" + word + "'");
}

void DiscoveryService::acceptNext()
{
    acceptor.async_accept ([this] (boost::system::error_code error, tcp::socket socket)
                           {
                               if (error)
                                   return;

                               auto session = std::make_shared<Session> (*this, std::move (socket), log.newConnection());
                               sessions.insert (session);
                               log.entry (profile.ip, session->connection, "discovery-open");
                               session->start();
                               acceptNext();
                           });
}

void DiscoveryService::ended (const std::shared_ptr<Session>& session, const Bytes& leftOver)
{
    // Only the call that removes the session logs, so each connection gets one close entry.
    if (sessions.erase (session) > 0)
        log.entry (profile.ip, session->connection, "discovery-close", leftOver);
}

Bytes DiscoveryService::answer (const Bytes& request, int connection)
{
    log.entry (profile.ip, connection, "discovery-request", request);
    // Needs a complete header in the request; takeRequests() passes on nothing shorter.
    const auto header = readHeader (request.data());

    if (header.command == DiscoveryWire::identify)
        log.entry (profile.ip, connection, "identify");

    // The name changes before the record is built, so the reply already carries it, and it changes
    // in silent mode too. A rename of another size leaves the name alone but is still answered.
    if (header.command == DiscoveryWire::rename && request.size() == renameSize)
        name = renameName (request);

    const bool answered = header.command == DiscoveryWire::query || header.command == DiscoveryWire::rename;

    // An empty result makes the session go on to the next request with the link left open.
    if (! answered || mode == Mode::silent)
        return {};

    const auto bytes = record();
    Bytes reply (bytes.begin(), mode == Mode::shortReply ? bytes.begin() + shortReplySize : bytes.end());
    log.entry (profile.ip, connection, "discovery-reply", reply);
    return reply;
}

Bytes DiscoveryService::record() const
{
    Identity identity;
    identity.deviceType = deviceType;
    identity.firmware = (std::uint8_t) profile.firmware;
    identity.name = name;
    identity.mac = parseMac (profile.mac);
    identity.ipv4 = asio::ip::make_address_v4 (profile.recordIp).to_bytes();
    return DiscoveryWire::record (identity);
}
