#include "FuzzPeer.h"
#include "FuzzTarget.h"

#include "comms/CQRVConnection.h"

#include <chrono>
#include <random>
#include <thread>

// The control link's frame reader, fed what a unit sends: byte 0 of the input picks the sizes
// of the pieces in which the stream arrives, the rest is the stream. After the unit has closed
// its end, the reader must end by itself within a bound, without having reserved more than the
// link accepts (the fuzzer's malloc limit) and with every report stored in range.

namespace
{
    constexpr int rack = 0;
    constexpr auto readerEndBound = std::chrono::seconds (10);

    void sendInPieces (int connection, const std::uint8_t* stream, std::size_t size, std::uint8_t seed)
    {
        std::minstd_rand pieces (seed + 1u);

        while (size > 0)
        {
            const auto piece = std::min<std::size_t> (size, 1 + pieces() % 24);
            FuzzPeer::sendAll (connection, stream, piece);
            stream += piece;
            size -= piece;
            std::this_thread::yield();
        }
    }

    void waitForTheReaderToEnd (const CQRVConnection& link)
    {
        const auto deadline = std::chrono::steady_clock::now() + readerEndBound;

        while (link.isConnected())
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                std::fprintf (stderr, "the link's reader did not end after the unit closed the stream\n");
                std::abort();
            }

            std::this_thread::sleep_for (std::chrono::microseconds (20));
        }
    }

    void checkStoredReports (const RackData& data)
    {
        for (const auto& indicator : data.indicators[rack])
            if (indicator > 2)
                std::abort();

        const auto& v = data.racks[rack].values;

        for (int row = 0; row < numChannelRows; ++row)
            if (v[(std::size_t) row] < -128 || v[(std::size_t) row] > 127)
                std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static FuzzPeer unit;
    static RackData rackData;

    if (size == 0)
        return 0;

    CQRVConnection link (&rackData, rack);

    if (! link.connectToSocket ("127.0.0.1", unit.port(), 2000))
        std::abort();

    const int connection = unit.accept();

    if (connection < 0)
        std::abort();

    sendInPieces (connection, data + 1, size - 1, data[0]);
    ::shutdown (connection, SHUT_WR);
    waitForTheReaderToEnd (link);
    link.disconnect();
    ::close (connection);
    checkStoredReports (rackData);
    return 0;
}
