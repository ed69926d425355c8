#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>

//==============================================================================
/**
    The far end of a loopback TCP link for the fuzz targets that feed the program's socket
    readers: a listening socket on 127.0.0.1 and the plain blocking calls on the accepted
    connection. Fuzz targets run inside scripts/isolated, like every test.
*/
class FuzzPeer
{
public:
    /** Listens on 127.0.0.1 at the port (0: any free one); ends the run if it cannot. */
    explicit FuzzPeer (std::uint16_t port = 0)
    {
        listener = ::socket (AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));

        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons (port);
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t length = sizeof (address);

        if (::bind (listener, (sockaddr*) &address, sizeof (address)) != 0 || ::listen (listener, 16) != 0
             || ::getsockname (listener, (sockaddr*) &address, &length) != 0)
        {
            std::perror ("fuzz peer: cannot listen on 127.0.0.1");
            std::abort();
        }

        boundPort = ntohs (address.sin_port);
    }

    ~FuzzPeer()     { ::close (listener); }

    /** Makes a waiting accept() return -1, and every later one. */
    void stop()     { ::shutdown (listener, SHUT_RDWR); }

    std::uint16_t port() const      { return boundPort; }

    /** Waits for the next connection; -1 on failure. */
    int accept() const
    {
        const int connection = ::accept (listener, nullptr, nullptr);

        if (connection >= 0)
        {
            const int on = 1;
            ::setsockopt (connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
        }

        return connection;
    }

    /** Writes all the bytes, or as many as the far end takes before it closes. */
    static void sendAll (int connection, const std::uint8_t* bytes, std::size_t size)
    {
        while (size > 0)
        {
            const auto sent = ::send (connection, bytes, size, MSG_NOSIGNAL);

            if (sent <= 0)
                return;

            bytes += sent;
            size -= (std::size_t) sent;
        }
    }

    /** Reads until `size` bytes have come or the far end has closed. */
    static void receive (int connection, std::size_t size)
    {
        std::uint8_t buffer[256];

        while (size > 0)
        {
            const auto count = ::recv (connection, buffer, size < sizeof (buffer) ? size : sizeof (buffer), 0);

            if (count <= 0)
                return;

            size -= (std::size_t) count;
        }
    }

    /** Ends the connection in order: no more bytes from here, then waits for the far end's close. */
    static void finish (int connection)
    {
        ::shutdown (connection, SHUT_WR);
        receive (connection, (std::size_t) -1);
        ::close (connection);
    }

private:
    int listener = -1;
    std::uint16_t boundPort = 0;
};
