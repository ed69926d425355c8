#pragma once

#include "comms/DiscoveryFormat.h"

#include <juce_core/juce_core.h>

#include <boost/asio/io_context.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

//==============================================================================
/**
    Finds the units on the computer's IPv4 networks and sends them the two management requests
    of their discovery service, rename and identify.

    A scan sweeps hosts 1 to 254 (but the computer's own) of the /24 network of every
    non-loopback local IPv4 address, one short-lived probe thread and one link per host, all at
    once, and keeps in `devices` the records of the controllable units that answered, one per MAC
    address, each naming the address that answered in place of the one the unit sent.
    Construction starts the first scan. The owner polls `scanIdle` and `scansEnded` and copies
    `devices` under `devicesMutex`; destruction waits for a running scan's probes to run out
    their current wait.
*/
class NetworkDiscovery
{
public:
    /** One IPv4 entry of the computer's interface list. */
    struct LocalInterface
    {
        std::string name;
        std::string address;   // dotted decimal
        bool loopback = false;
    };

    using InterfaceLister = std::function<std::vector<LocalInterface>()>;

    /** Lists the IPv4 entries of getifaddrs in list order; an empty list when that fails. */
    static std::vector<LocalInterface> listLocalInterfaces();

    explicit NetworkDiscovery (InterfaceLister interfaceLister = listLocalInterfaces);
    virtual ~NetworkDiscovery();

    //==============================================================================
    /** Starts a scan when none runs: clears `devices` first, and `scanIdle` is false when it returns.
        Does nothing while one runs. */
    void startScan();

    /** Sends a rename and merges the unit's reply; blocks for up to two timeouts. */
    void renameDevice (const std::string& ipAddress, const std::string& newName, std::int32_t deviceType);

    /** Asks a unit to show itself; blocks for up to one timeout. */
    void identifyDevice (const std::string& ipAddress, std::int32_t deviceType);

    //==============================================================================
    std::atomic<bool> scanIdle { true };

    /** How many scans have ended, counted right after `scanIdle` is set: a scan that begins
        and ends between two looks at `scanIdle` still shows here. */
    std::atomic<std::uint32_t> scansEnded { 0 };

    const std::uint16_t discoveryPort = 51000;

    /** The units found, in order of arrival, at most one per MAC address; lock devicesMutex. */
    std::vector<DeviceRecord> devices;
    std::mutex devicesMutex;

    /** The connect wait and the reply wait of every request. */
    const std::int32_t timeoutMs = 2500;

    /** The names of the discovery's threads, as a look at the process shows them. */
    static constexpr const char* ioThreadName = "Discovery I/O";
    static constexpr const char* scanThreadName = "Discovery scan";

private:
    //==============================================================================
    enum class Reply { none, record };

    void runIoContext();
    void scanNetwork();
    std::vector<std::string> collectSweepAddresses();
    void sweep (const std::vector<std::string>& addresses);
    void probeAddress (const std::string& address);
    void sendRequest (const std::string& address, const std::vector<std::uint8_t>& request, Reply reply);
    void mergeRecord (const DeviceRecord& record);

    //==============================================================================
    InterfaceLister listInterfaces;
    boost::asio::io_context ioContext;
    std::shared_ptr<std::thread> ioThread;
    std::shared_ptr<std::thread> scanThread;
    std::vector<std::string> localAddresses;
    std::atomic<bool> closing { false };    // set by the destructor: a running sweep starts no more probes

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NetworkDiscovery)
};
