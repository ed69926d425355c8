#include "comms/BoostSocketTCP.h"
#include "comms/GenericCommsBaseError.h"
#include "helpers/LocalPeer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <numeric>
#include <vector>

#include <sys/resource.h>

// The link layer against small servers in the test process (LocalPeer), all on loopback.

namespace
{
    using qComms::BoostSocketTCP;
    using qComms::GenericCommsBaseError;
    using Bytes = LocalPeer::Bytes;
    using Clock = std::chrono::steady_clock;

    constexpr std::uint32_t timeoutMs = 2500;
    const auto waitLowerBound = std::chrono::milliseconds (timeoutMs);
    const auto waitUpperBound = std::chrono::milliseconds (timeoutMs + 1500);

    // A thread that sleeps through a wait goes to sleep about once; one that polls every 10 ms
    // goes 250 times.
    constexpr long maxSleepsOfOneWait = 10;

    /** The io_context and the one thread that runs it, as the discovery object has them. */
    struct IoThread
    {
        boost::asio::io_context io;
        boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work { io.get_executor() };
        std::thread thread { [this] { io.run(); } };

        ~IoThread()
        {
            io.stop();
            thread.join();
        }
    };

    Bytes numberedBytes (std::size_t size)
    {
        Bytes bytes (size);
        std::iota (bytes.begin(), bytes.end(), std::uint8_t { 1 });
        return bytes;
    }

    std::chrono::milliseconds timeOf (const std::function<void()>& action)
    {
        const auto start = Clock::now();
        action();
        return std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start);
    }

    /** How often the calling thread has gone to sleep so far (counted on Linux only). */
    long sleepsOfThisThread()
    {
       #if defined (__linux__)
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
       #else
        return 0;
       #endif
    }

    /** The error code that the call throws as a GenericCommsBaseError; -100 for any other
        exception, -200 when it returns. */
    int codeThrownBy (const std::function<void()>& call)
    {
        try { call(); }
        catch (const GenericCommsBaseError& e)  { return e.getCode(); }
        catch (const std::exception&)           { return -100; }
        return -200;
    }

    bool becomesTrue (const std::function<bool()>& condition)
    {
        for (const auto deadline = Clock::now() + std::chrono::seconds (2); Clock::now() < deadline; )
        {
            if (condition())
                return true;

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        return condition();
    }

    std::shared_ptr<BoostSocketTCP> connectedLink (boost::asio::io_context& io, const LocalPeer& peer)
    {
        auto link = BoostSocketTCP::create (io);
        link->connect (peer.port(), "127.0.0.1");
        EXPECT_TRUE (link->waitForConnected (timeoutMs));
        return link;
    }

    void expectClosed (const BoostSocketTCP& link)
    {
        EXPECT_FALSE (link.isConnected());
        EXPECT_EQ (link.getStatusText(), "not Connected");
    }
}

//==============================================================================
TEST (BoostSocketTCP, ConnectsSendsAndClosesAsAPeerSeesIt)
{
    IoThread ioThread;
    LocalPeer peer;
    auto link = BoostSocketTCP::create (ioThread.io);

    EXPECT_EQ (link->getLinkName(), "Veln Discovery");
    EXPECT_EQ (link->getPort(), 0xFFFF);
    expectClosed (*link);
    EXPECT_FALSE (link->waitForConnected (0));

    EXPECT_FALSE (link->connect (peer.port(), "127.0.0.1"));
    ASSERT_TRUE (link->waitForConnected (timeoutMs));
    EXPECT_TRUE (link->waitForConnected (0));
    EXPECT_EQ (link->getPort(), peer.port());
    EXPECT_EQ (link->getStatusText(), "127.0.0.1");
    EXPECT_EQ (link->getPeerAddress(), "127.0.0.1");

    const auto request = numberedBytes (12);
    EXPECT_EQ (link->write (request.data(), 12), 12);
    EXPECT_EQ (link->write (request.data(), 0), 0);
    EXPECT_TRUE (becomesTrue ([&] { return peer.received().size() >= 12; }));
    EXPECT_EQ (peer.received(), request);

    link->disconnect();
    expectClosed (*link);
    EXPECT_EQ (codeThrownBy ([&] { link->write (request.data(), 12); }), GenericCommsBaseError::socketNotOpen);
    EXPECT_EQ (codeThrownBy ([&] { link->disconnect(); }), -200);
    expectClosed (*link);
}

TEST (BoostSocketTCP, WaitForConnectedReturnsTheFlagAtOnceForATimeoutOfZero)
{
    IoThread ioThread;
    auto link = BoostSocketTCP::create (ioThread.io);
    std::vector<std::chrono::milliseconds> times;

    // A loaded machine may take the processor away in the middle of one call; it does not do so
    // in every call, so the quickest of them shows what the call itself takes.
    for (int call = 0; call < 20; ++call)
    {
        bool result = true;
        times.push_back (timeOf ([&] { result = link->waitForConnected (0); }));
        EXPECT_FALSE (result);
    }

    EXPECT_LT (*std::min_element (times.begin(), times.end()), std::chrono::milliseconds (5));
}

TEST (BoostSocketTCP, AnEmptyAddressConnectsToTheAnyAddress)
{
    IoThread ioThread;
    LocalPeer peer ({}, LocalPeer::AfterReply::stayOpen, 0, "0.0.0.0");
    auto link = BoostSocketTCP::create (ioThread.io);

    link->connect (peer.port(), "");
    EXPECT_TRUE (link->waitForConnected (timeoutMs));
    EXPECT_TRUE (becomesTrue ([&] { return peer.acceptedAddresses().size() == 1; }));
}

TEST (BoostSocketTCP, WritingToANewOrClosedLinkFailsWithSocketNotOpen)
{
    IoThread ioThread;
    auto link = BoostSocketTCP::create (ioThread.io);
    const auto bytes = numberedBytes (12);

    EXPECT_EQ (codeThrownBy ([&] { link->write (bytes.data(), 12); }), GenericCommsBaseError::socketNotOpen);
    expectClosed (*link);
    EXPECT_EQ (codeThrownBy ([&] { link->disconnect(); }), -200);
    EXPECT_EQ (codeThrownBy ([&] { link->readWithTimeout (nullptr, 12, 100); }), GenericCommsBaseError::socketNotOpen);
    EXPECT_EQ (std::string (GenericCommsBaseError (GenericCommsBaseError::socketNotOpen).what()), "SocketNotOpen");
}

// Every failed connect runs the wait out, asleep: it is not noticed before the timeout, and
// nothing wakes the waiter in between.
TEST (BoostSocketTCP, FailedConnectsRunTheFullWaitAsleep)
{
    IoThread ioThread;
    const auto closedPort = LocalPeer::closedPort();

    const struct { const char* address; const char* peerAddressAfter; bool socketOpened; } cases[] =
    {
        { "no address",   "no address",     false },   // starts nothing
        { "127.0.0.1",    "127.0.0.1",      true  },   // refused
        { "",             "Veln Discovery", true  },   // the any-address, refused
    };

    struct Wait { std::chrono::milliseconds duration; long sleeps; };
    std::vector<std::future<Wait>> waits;
    std::vector<std::shared_ptr<BoostSocketTCP>> links;

    for (const auto& c : cases)
    {
        auto link = BoostSocketTCP::create (ioThread.io);
        EXPECT_FALSE (link->connect (closedPort, c.address));
        links.push_back (link);
        waits.push_back (std::async (std::launch::async, [link]
        {
            const auto sleepsBefore = sleepsOfThisThread();
            const auto duration = timeOf ([&] { EXPECT_FALSE (link->waitForConnected (timeoutMs)); });
            return Wait { duration, sleepsOfThisThread() - sleepsBefore };
        }));
    }

    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        const auto wait = waits[i].get();
        auto& link = *links[i];
        SCOPED_TRACE (cases[i].address);
        EXPECT_GE (wait.duration, waitLowerBound);
        EXPECT_LT (wait.duration, waitUpperBound);
        EXPECT_LE (wait.sleeps, maxSleepsOfOneWait);
        EXPECT_FALSE (link.isConnected());
        EXPECT_EQ (link.getPeerAddress(), cases[i].peerAddressAfter);

        // After a failed connect the socket is open: the send itself fails.
        const auto bytes = numberedBytes (12);
        const auto code = codeThrownBy ([&] { link.write (bytes.data(), 12); });
        EXPECT_EQ (code, cases[i].socketOpened ? -100 : (int) GenericCommsBaseError::socketNotOpen);
    }
}

// A sweep's worth of links waiting at once, each on its own thread: every wait ends when its
// connect completes, however the completion and the start of the wait fall, never by running
// out its (here long) time.
TEST (BoostSocketTCP, EveryWaitEndsWhenItsConnectCompletes)
{
    constexpr std::uint32_t longTimeoutMs = 60000;
    constexpr int linkCount = 253;
    IoThread ioThread;
    LocalPeer peer;
    std::vector<std::future<std::chrono::milliseconds>> waits;

    for (int i = 0; i < linkCount; ++i)
        waits.push_back (std::async (std::launch::async, [&ioThread, &peer]
        {
            auto link = BoostSocketTCP::create (ioThread.io);
            link->connect (peer.port(), "127.0.0.1");
            return timeOf ([&] { EXPECT_TRUE (link->waitForConnected (longTimeoutMs)); });
        }));

    for (auto& wait : waits)
        EXPECT_LT (wait.get().count(), (std::int64_t) longTimeoutMs / 2) << "ms of waiting";

    EXPECT_TRUE (becomesTrue ([&] { return peer.acceptedAddresses().size() == (std::size_t) linkCount; }));
}

//==============================================================================
TEST (BoostSocketTCP, ReadsAReplyThatArrivesWholeOrInParts)
{
    IoThread ioThread;
    const auto reply = numberedBytes (123);
    LocalPeer whole (reply);
    LocalPeer inParts (reply, LocalPeer::AfterReply::stayOpen, 10);

    for (auto* peer : { &whole, &inParts })
    {
        auto link = connectedLink (ioThread.io, *peer);
        Bytes buffer (123);
        EXPECT_EQ (link->readWithTimeout (buffer.data(), 123, (int) timeoutMs), 123);
        EXPECT_EQ (buffer, reply);
        EXPECT_TRUE (link->isConnected());
    }
}

TEST (BoostSocketTCP, AShortReplyThenCloseFailsWithEndOfFileAndClosesTheLink)
{
    IoThread ioThread;
    LocalPeer peer (numberedBytes (10), LocalPeer::AfterReply::close);
    auto link = connectedLink (ioThread.io, peer);
    Bytes buffer (123, 0xEE);

    const auto waited = timeOf ([&]
    {
        try
        {
            link->readWithTimeout (buffer.data(), 123, (int) timeoutMs);
            ADD_FAILURE() << "a short reply was taken";
        }
        catch (const boost::system::system_error& e)
        {
            EXPECT_EQ (e.code(), boost::asio::error::eof);
        }
    });

    EXPECT_LT (waited, std::chrono::milliseconds (1000));
    EXPECT_EQ (buffer, Bytes (123, 0xEE));
    expectClosed (*link);
}

// A read counts as done only once bytes arrive, so each of these runs the timeout out, asleep.
TEST (BoostSocketTCP, ReadsThatGetNoBytesTimeOutAndCloseTheLink)
{
    IoThread ioThread;
    LocalPeer silent;
    LocalPeer closesAtOnce ({}, LocalPeer::AfterReply::close);

    const struct { const char* name; LocalPeer* peer; int size; } cases[] =
    {
        { "silent peer",             &silent,       123 },
        { "peer closes, no reply",   &closesAtOnce, 123 },
        { "zero bytes asked for",    &silent,       0   },
    };

    struct Read { int code; std::chrono::milliseconds duration; long sleeps; };
    std::vector<std::future<Read>> reads;
    std::vector<std::shared_ptr<BoostSocketTCP>> links;

    for (const auto& c : cases)
    {
        auto link = connectedLink (ioThread.io, *c.peer);
        links.push_back (link);
        reads.push_back (std::async (std::launch::async, [link, size = c.size]
        {
            int code = 0;
            Bytes buffer (123);
            const auto sleepsBefore = sleepsOfThisThread();
            const auto duration = timeOf ([&] { code = codeThrownBy ([&] { link->readWithTimeout (buffer.data(), size, (int) timeoutMs); }); });
            return Read { code, duration, sleepsOfThisThread() - sleepsBefore };
        }));
    }

    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE (cases[i].name);
        const auto read = reads[i].get();
        EXPECT_EQ (read.code, GenericCommsBaseError::readTimeout);
        EXPECT_GE (read.duration, waitLowerBound);
        EXPECT_LT (read.duration, waitUpperBound);
        EXPECT_LE (read.sleeps, maxSleepsOfOneWait);
        expectClosed (*links[i]);
    }

    EXPECT_EQ (std::string (GenericCommsBaseError (GenericCommsBaseError::readTimeout).what()), "ReadTimeout");
}

// A read that has given up is still pending on the socket; what arrives later must not reach
// the caller's buffer, also when the link is gone at once.
TEST (BoostSocketTCP, LateRepliesNeverReachTheCallersBuffer)
{
    IoThread ioThread;
    LocalPeer peer;

    for (int round = 0; round < 20; ++round)
    {
        Bytes buffer (123, 0xEE);
        {
            auto link = connectedLink (ioThread.io, peer);
            EXPECT_EQ (codeThrownBy ([&] { link->readWithTimeout (buffer.data(), 123, 20); }), GenericCommsBaseError::readTimeout);
            peer.sendToAll (numberedBytes (123));
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        EXPECT_EQ (buffer, Bytes (123, 0xEE));
    }
}

// Links released while their connect is pending: the completion finds them gone.
TEST (BoostSocketTCP, LinksReleasedDuringTheirConnectAreNotTouchedByItsCompletion)
{
    LocalPeer peer;

    for (int round = 0; round < 3; ++round)
    {
        IoThread ioThread;

        for (int i = 0; i < 100; ++i)
            BoostSocketTCP::create (ioThread.io)->connect (peer.port(), "127.0.0.1");

        auto kept = BoostSocketTCP::create (ioThread.io);
        kept->connect (peer.port(), "127.0.0.1");
        EXPECT_TRUE (kept->waitForConnected (timeoutMs));
    }
}

// The I/O thread starts each connect; a link disconnected before that stays closed, and its
// peer never sees it.
TEST (BoostSocketTCP, ALinkDisconnectedBeforeItsConnectStartedNeverConnects)
{
    IoThread ioThread;
    LocalPeer peer;
    std::promise<void> release;
    ioThread.io.get_executor().execute ([blocked = release.get_future().share()] { blocked.wait(); });

    std::vector<std::shared_ptr<BoostSocketTCP>> links;

    for (int i = 0; i < 10; ++i)
    {
        links.push_back (BoostSocketTCP::create (ioThread.io));
        links.back()->connect (peer.port(), "127.0.0.1");
        links.back()->disconnect();
    }

    release.set_value();

    // Connects start in order: once a later one has been accepted, any of those would have been.
    auto later = BoostSocketTCP::create (ioThread.io);
    later->connect (peer.port(), "127.0.0.1");
    ASSERT_TRUE (later->waitForConnected (timeoutMs));
    EXPECT_TRUE (becomesTrue ([&] { return ! peer.acceptedAddresses().empty(); }));
    EXPECT_EQ (peer.acceptedAddresses().size(), 1u);

    for (const auto& link : links)
    {
        expectClosed (*link);
        EXPECT_EQ (codeThrownBy ([&] { link->write (nullptr, 1); }), GenericCommsBaseError::socketNotOpen);
    }
}

TEST (BoostSocketTCP, BlockingReadTakesExactlyTheBytesAndFailsPlainlyOnClose)
{
    IoThread ioThread;
    LocalPeer peer (numberedBytes (5), LocalPeer::AfterReply::close);
    auto link = connectedLink (ioThread.io, peer);
    Bytes buffer (5);

    EXPECT_EQ (link->read (buffer.data(), 0), 0);
    EXPECT_EQ (link->read (buffer.data(), 5), 5);
    EXPECT_EQ (buffer, numberedBytes (5));
    EXPECT_EQ (codeThrownBy ([&] { link->read (buffer.data(), 5); }), -100);
    expectClosed (*link);
}
