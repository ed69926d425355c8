#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

//==============================================================================
/**
    A TCP server in the test process that plays the far end of a link: it accepts every
    connection, keeps what it receives, and answers each one as its options say. It runs on a
    thread of its own, which its destructor stops.
*/
class LocalPeer
{
public:
    using Bytes = std::vector<std::uint8_t>;

    enum class AfterReply { stayOpen, close };

    /** Listens on the address and port (0: any free port). The reply is sent as soon as a
        connection is accepted, in two parts 50 ms apart when splitAt is inside it; then the
        connection stays open or is closed (with an empty reply: closed without an answer). */
    explicit LocalPeer (Bytes reply = {}, AfterReply after = AfterReply::stayOpen, std::size_t splitAt = 0,
                        const std::string& address = "127.0.0.1", std::uint16_t port = 0);
    ~LocalPeer();

    std::uint16_t port() const;

    /** Everything received so far, all connections together. */
    Bytes received() const;

    /** The local address of each accepted connection, in order (the address it was made to). */
    std::vector<std::string> acceptedAddresses() const;

    /** True once every accepted connection has been closed by its far end. */
    bool allClosedByPeer() const;

    /** Sends the bytes on every open connection. */
    void sendToAll (const Bytes& bytes);

    /** A port on which nothing listens (it was free a moment ago). */
    static std::uint16_t closedPort();

private:
    struct Session;

    Bytes reply;
    AfterReply afterReply;
    std::size_t splitAt;
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    std::list<std::shared_ptr<Session>> sessions;   // I/O thread only
    mutable std::mutex mutex;
    Bytes receivedBytes;
    std::vector<std::string> addresses;
    int openCount = 0;
    std::thread thread;

    void acceptNext();
    void start (const std::shared_ptr<Session>& session);
    void readNext (const std::shared_ptr<Session>& session);
    void sendPart (const std::shared_ptr<Session>& session, std::size_t from, std::size_t to, bool last);
    void finishReply (const std::shared_ptr<Session>& session);
};
