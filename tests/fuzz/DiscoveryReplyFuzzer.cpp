#include "FuzzPeer.h"
#include "FuzzTarget.h"

#include "comms/NetworkDiscovery.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// What a host on the discovery port answers a rename with (a sweep's query reads the same
// 123-byte record the same way): the input is the whole answer, after which the host closes.
// A full record of a controllable unit must be listed once with the fields it carries, at the
// address that answered; anything else must leave the list empty.

namespace
{
    /** A host on 127.0.0.1:51000 that answers each request with the bytes it is given. */
    class AnsweringHost
    {
    public:
        AnsweringHost() : thread ([this] { serve(); }) {}

        ~AnsweringHost()
        {
            peer.stop();
            thread.join();
        }

        void answerNextWith (const std::uint8_t* bytes, std::size_t size)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            answer.assign (bytes, bytes + size);
        }

    private:
        FuzzPeer peer { 51000 };
        std::mutex mutex;
        std::vector<std::uint8_t> answer;
        std::thread thread;

        void serve()
        {
            for (;;)
            {
                const int connection = peer.accept();

                if (connection < 0)
                    return;

                FuzzPeer::receive (connection, DiscoveryRequest::renameSize);
                std::vector<std::uint8_t> bytes;
                {
                    const std::lock_guard<std::mutex> lock (mutex);
                    bytes = answer;
                }
                FuzzPeer::sendAll (connection, bytes.data(), bytes.size());
                FuzzPeer::finish (connection);
            }
        }
    };

    std::vector<NetworkDiscovery::LocalInterface> noInterfaces()    { return {}; }

    void check (const std::vector<DeviceRecord>& devices, const std::uint8_t* answer, std::size_t size)
    {
        const bool listed = size >= DeviceRecord::size && answer[12] == 1 && answer[13] == 0
                             && answer[14] == 0 && answer[15] == 0;

        if (devices.size() != (listed ? 1u : 0u))
            std::abort();

        if (! listed)
            return;

        // The record names the host that answered, whatever address the answer carried.
        const auto* bytes = devices[0].bytes.data();
        const auto* ipv4 = bytes + DeviceRecord::ipv4Offset;

        if (! std::equal (bytes, ipv4, answer)
             || ! std::equal (ipv4 + 4, bytes + DeviceRecord::size, answer + DeviceRecord::ipv4Offset + 4)
             || devices[0].getIpv4() != DeviceRecord::Ipv4 { 127, 0, 0, 1 }
             || devices[0].getName().size() > 31)
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // No interface to sweep: the scan at construction ends at once and sends nothing.
    static NetworkDiscovery discovery (noInterfaces);
    static AnsweringHost host;

    if (size == 0)
        return 0;   // a host that answers nothing only costs the reply time-out

    host.answerNextWith (data, size);
    discovery.renameDevice ("127.0.0.1", "Fuzz", 1);

    const std::lock_guard<std::mutex> lock (discovery.devicesMutex);
    check (discovery.devices, data, size);
    discovery.devices.clear();
    return 0;
}
