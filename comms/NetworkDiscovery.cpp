#include "comms/NetworkDiscovery.h"
#include "comms/BoostSocketTCP.h"
#include "comms/DeviceTypeInfo.h"
#include "comms/ProbeThreads.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address_v4.hpp>

#include <algorithm>
#include <cstdio>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace
{
    constexpr int firstHost = 1;
    constexpr int lastHost = 254;

    /** Every host address of the /24 of localAddress but its own; none when it is no IPv4 text. */
    std::vector<std::string> neighbourAddresses (const std::string& localAddress)
    {
        boost::system::error_code error;
        const auto octets = boost::asio::ip::make_address_v4 (localAddress, error).to_bytes();
        std::vector<std::string> addresses;

        if (error)
            return addresses;

        const auto network = std::to_string (octets[0]) + "." + std::to_string (octets[1]) + "."
                           + std::to_string (octets[2]) + ".";

        for (int host = firstHost; host <= lastHost; ++host)
            if (host != octets[3])
                addresses.push_back (network + std::to_string (host));

        return addresses;
    }
}

//==============================================================================
std::vector<NetworkDiscovery::LocalInterface> NetworkDiscovery::listLocalInterfaces()
{
    std::vector<LocalInterface> interfaces;
    ifaddrs* list = nullptr;

    if (getifaddrs (&list) != 0)
        return interfaces;

    for (auto* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;

        char text[INET_ADDRSTRLEN] = {};
        inet_ntop (AF_INET, &reinterpret_cast<const sockaddr_in*> (entry->ifa_addr)->sin_addr, text, sizeof (text));
        interfaces.push_back ({ entry->ifa_name, text, (entry->ifa_flags & IFF_LOOPBACK) != 0 });
    }

    freeifaddrs (list);
    return interfaces;
}

//==============================================================================
NetworkDiscovery::NetworkDiscovery (InterfaceLister interfaceLister)
    : listInterfaces (std::move (interfaceLister))
{
    ioThread = std::make_shared<std::thread> ([this] { runIoContext(); });
    startScan();
}

NetworkDiscovery::~NetworkDiscovery()
{
    // Without completions no probe is told of a connection or a reply any more, so a running
    // scan ends once each probe that it has started has run out its current wait; it starts no
    // more (starting the rest of a sweep's 253 threads is what would keep a slow machine waiting).
    closing = true;
    ioContext.stop();
    ioThread->join();
    ioThread.reset();

    if (scanThread != nullptr && scanThread->joinable())
        scanThread->join();

    scanThread.reset();
}

void NetworkDiscovery::runIoContext()
{
    juce::Thread::setCurrentThreadName (ioThreadName);
    const boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work (ioContext.get_executor());
    ioContext.run();
}

//==============================================================================
void NetworkDiscovery::startScan()
{
    if (! scanIdle)
        return;

    if (scanThread != nullptr && scanThread->joinable())
        scanThread->join();

    scanThread.reset();

    const std::lock_guard<std::mutex> lock (devicesMutex);
    devices.clear();

    // The scan runs from here, not from whenever its thread first gets the processor: an owner
    // that looks right after this call, on a busy machine too, must see it running.
    scanIdle = false;

    try
    {
        scanThread = std::make_shared<std::thread> ([this] { scanNetwork(); });
    }
    catch (const std::exception&)
    {
        // No thread to scan with: the scan stays idle with an empty list.
        scanIdle = true;
    }
}

void NetworkDiscovery::scanNetwork()
{
    juce::Thread::setCurrentThreadName (scanThreadName);   // on Linux its probe threads take the name too
    localAddresses = collectSweepAddresses();
    sweep (localAddresses);
    scanIdle = true;
    ++scansEnded;
}

std::vector<std::string> NetworkDiscovery::collectSweepAddresses()
{
    std::vector<std::string> sweepList;

    for (const auto& entry : listInterfaces())
    {
        std::printf ("Interface: %s\tAddress: %s (LoopBack: %d)\n",
                     entry.name.c_str(), entry.address.c_str(), entry.loopback ? 1 : 0);

        if (! entry.loopback && std::find (sweepList.begin(), sweepList.end(), entry.address) == sweepList.end())
            sweepList.push_back (entry.address);
    }

    std::fflush (stdout);
    return sweepList;
}

void NetworkDiscovery::sweep (const std::vector<std::string>& addresses)
{
    ProbeThreads probes (addresses.size() * (std::size_t) (lastHost - firstHost));

    try
    {
        for (const auto& localAddress : addresses)
            for (const auto& host : neighbourAddresses (localAddress))
                if (closing || ! probes.start ([this, host] { probeAddress (host); }))
                    return;   // no further probes; those started run to their end
    }
    catch (const std::exception&)
    {
        // Out of memory for a probe's address: as above.
    }
}

void NetworkDiscovery::probeAddress (const std::string& address)
{
    sendRequest (address, DiscoveryRequest::query(), Reply::record);
}

//==============================================================================
void NetworkDiscovery::renameDevice (const std::string& ipAddress, const std::string& newName, std::int32_t deviceType)
{
    sendRequest (ipAddress, DiscoveryRequest::rename (deviceType, newName), Reply::record);
}

void NetworkDiscovery::identifyDevice (const std::string& ipAddress, std::int32_t deviceType)
{
    sendRequest (ipAddress, DiscoveryRequest::identify (deviceType), Reply::none);
}

void NetworkDiscovery::sendRequest (const std::string& address, const std::vector<std::uint8_t>& request,
                                    Reply reply)
{
    try
    {
        const auto link = qComms::BoostSocketTCP::create (ioContext);
        link->connect (discoveryPort, address);

        if (! link->waitForConnected ((std::uint32_t) timeoutMs))
            return;

        const auto requestSize = (int) request.size();

        if (link->write (request.data(), requestSize) != requestSize || reply == Reply::none)
            return;

        DeviceRecord record;
        const auto recordSize = (int) record.bytes.size();

        if (link->readWithTimeout (record.bytes.data(), recordSize, timeoutMs) != recordSize)
            return;

        // The unit is the host that answered, whatever address its record names: it is listed,
        // linked, renamed and identified there.
        record.setIpv4 (boost::asio::ip::make_address_v4 (address).to_bytes());
        mergeRecord (record);
    }
    catch (const std::exception&)
    {
        // A host that fails in any way is simply not heard from.
    }
}

void NetworkDiscovery::mergeRecord (const DeviceRecord& record)
{
    const std::lock_guard<std::mutex> lock (devicesMutex);
    const auto mac = record.getMac();
    const auto known = std::find_if (devices.begin(), devices.end(),
                                     [&mac] (const DeviceRecord& device) { return device.getMac() == mac; });

    if (known != devices.end())
        *known = record;
    else if (record.getDeviceType() == controlledDeviceType)
        devices.push_back (record);
}
