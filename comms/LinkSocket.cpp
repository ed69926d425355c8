#include "comms/LinkSocket.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    using Clock = std::chrono::steady_clock;
    using Result = LinkSocket::Result;

    // How often a connect or a send in progress looks at its thread's exit request.
    constexpr int ownerSliceMs = 10;

    // A reader waits in long slices: the shutdown that comes with a stop request wakes a waiting
    // poll at once on Linux and the BSDs, so there the slice is only a backstop, and idle links
    // do not wake the CPU; elsewhere (macOS) it bounds how late a stop is seen.
   #if JUCE_LINUX || JUCE_BSD
    constexpr int readerSliceMs = 1000;
   #else
    constexpr int readerSliceMs = 100;
   #endif

    // A write to a socket whose peer has gone must fail, not raise SIGPIPE: per write where the
    // system has MSG_NOSIGNAL, else once per socket.
   #ifdef MSG_NOSIGNAL
    constexpr int sendFlags = MSG_NOSIGNAL;
   #else
    constexpr int sendFlags = 0;
   #endif

    // The buffer sizes that the framework's own sockets have.
    constexpr int bufferSize = 65536;

    void setOption (int fd, int level, int name, int value)
    {
        ::setsockopt (fd, level, name, &value, sizeof (value));
    }

    /** What every connected control socket has: no delay for its small frames, and keepalive. */
    void configureConnected (int fd)
    {
        setOption (fd, IPPROTO_TCP, TCP_NODELAY, 1);
        setOption (fd, SOL_SOCKET, SO_RCVBUF, bufferSize);
        setOption (fd, SOL_SOCKET, SO_SNDBUF, bufferSize);
       #ifdef SO_NOSIGPIPE
        setOption (fd, SOL_SOCKET, SO_NOSIGPIPE, 1);
       #endif
        setOption (fd, SOL_SOCKET, SO_KEEPALIVE, 1);
       #if defined (TCP_KEEPIDLE)
        setOption (fd, IPPROTO_TCP, TCP_KEEPIDLE, LinkSocket::keepaliveIdleSeconds);
       #elif defined (TCP_KEEPALIVE)
        setOption (fd, IPPROTO_TCP, TCP_KEEPALIVE, LinkSocket::keepaliveIdleSeconds);
       #endif
       #ifdef TCP_KEEPINTVL
        setOption (fd, IPPROTO_TCP, TCP_KEEPINTVL, LinkSocket::keepaliveIntervalSeconds);
       #endif
       #ifdef TCP_KEEPCNT
        setOption (fd, IPPROTO_TCP, TCP_KEEPCNT, LinkSocket::keepaliveProbes);
       #endif
       #ifdef TCP_USER_TIMEOUT
        // Also bounds how long sent data may stay unacknowledged.
        setOption (fd, IPPROTO_TCP, TCP_USER_TIMEOUT, (int) LinkSocket::userTimeoutMs);
       #endif
    }

    /** Polls for the events in slices, looking at the calling thread's exit request between
        them. `done` means the socket is ready for the operation or has failed: the operation
        that follows tells which. */
    Result waitFor (int fd, short events, Clock::time_point deadline, int sliceMs)
    {
        for (;;)
        {
            if (juce::Thread::currentThreadShouldExit())
                return Result::stopped;

            const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();

            if (remaining <= 0)
                return Result::timedOut;

            pollfd entry { fd, events, 0 };
            const auto ready = ::poll (&entry, 1, (int) std::min<long long> (remaining, sliceMs));

            if (ready > 0)
                return Result::done;

            if (ready < 0 && errno != EINTR)
                return Result::failed;
        }
    }

    Clock::time_point deadlineIn (int timeoutMs)
    {
        return Clock::now() + std::chrono::milliseconds (timeoutMs);
    }

    int pendingError (int fd)
    {
        int error = 0;
        socklen_t size = sizeof (error);
        return ::getsockopt (fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 ? error : errno;
    }

    /** One non-blocking connect to one address within the deadline; the connected socket or -1. */
    int connectTo (const addrinfo& address, Clock::time_point deadline, Result& outcome)
    {
        const int fd = ::socket (address.ai_family, address.ai_socktype, address.ai_protocol);

        if (fd < 0)
            return -1;

        ::fcntl (fd, F_SETFD, FD_CLOEXEC);
        ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) | O_NONBLOCK);

        if (::connect (fd, address.ai_addr, address.ai_addrlen) == 0)
            return fd;

        if (errno == EINPROGRESS)
        {
            outcome = waitFor (fd, POLLOUT, deadline, ownerSliceMs);

            if (outcome == Result::done && pendingError (fd) == 0)
                return fd;
        }

        ::close (fd);
        return -1;
    }
}

LinkSocket::~LinkSocket()
{
    close();
}

//==============================================================================
bool LinkSocket::connect (const juce::String& hostName, int portNumber, int timeoutMs)
{
    close();

    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* addresses = nullptr;

    if (::getaddrinfo (hostName.toRawUTF8(), juce::String (portNumber).toRawUTF8(), &hints, &addresses) != 0)
        return false;

    const auto deadline = deadlineIn (timeoutMs);
    auto outcome = Result::done;
    int fd = -1;

    for (auto* address = addresses; address != nullptr && fd < 0; address = address->ai_next)
    {
        fd = connectTo (*address, deadline, outcome);

        if (outcome == Result::stopped || outcome == Result::timedOut)
            break;
    }

    ::freeaddrinfo (addresses);

    if (fd < 0)
        return false;

    configureConnected (fd);
    handle = fd;
    return true;
}

LinkSocket::Result LinkSocket::send (const void* bytes, std::size_t size, int timeoutMs)
{
    const auto deadline = deadlineIn (timeoutMs);
    const auto* next = static_cast<const char*> (bytes);
    std::size_t sent = 0;

    while (sent < size)
    {
        const auto count = ::send (handle, next + sent, size - sent, sendFlags);

        if (count > 0)
        {
            sent += (std::size_t) count;
            continue;
        }

        if (count < 0 && errno == EINTR)
            continue;

        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return Result::failed;

        if (const auto waited = waitFor (handle, POLLOUT, deadline, ownerSliceMs); waited != Result::done)
            return waited;
    }

    return Result::done;
}

LinkSocket::Result LinkSocket::waitUntilReadable()
{
    for (;;)
    {
        const auto waited = waitFor (handle, POLLIN, deadlineIn (readerSliceMs), readerSliceMs);

        if (waited != Result::timedOut)
            return waited;
    }
}

LinkSocket::Result LinkSocket::receive (void* bytes, std::size_t size, int timeoutMs, std::size_t& received)
{
    const auto deadline = deadlineIn (timeoutMs);
    auto* next = static_cast<char*> (bytes);
    received = 0;

    while (received < size)
    {
        const auto count = ::recv (handle, next + received, size - received, 0);

        if (count > 0)
        {
            received += (std::size_t) count;
            continue;
        }

        if (count == 0)
            return Result::ended;

        if (errno == EINTR)
            continue;

        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Result::failed;

        if (const auto waited = waitFor (handle, POLLIN, deadline, readerSliceMs); waited != Result::done)
            return waited;
    }

    return Result::done;
}

void LinkSocket::shutdown()
{
    if (isOpen())
        ::shutdown (handle, SHUT_RDWR);
}

void LinkSocket::close()
{
    const int fd = handle.exchange (-1);

    if (fd >= 0)
        ::close (fd);
}
