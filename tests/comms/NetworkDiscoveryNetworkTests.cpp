/*
 * Runs sweeps, renames and identifies against simulated units and compares the device list with
 * what the units logged. Where units take part, their addresses are added first, then the units
 * are started, and NetworkDiscovery is built last because its constructor begins a scan. The scan
 * works on other threads, so the tests poll scanIdle for its end and copy the device list under
 * its mutex. The unit log can trail the scan, which is why the large connection counts are waited
 * for before they are checked.
 */
#include "comms/DeviceTypeInfo.h"
#include "comms/NetworkDiscovery.h"
#include "helpers/LocalPeer.h"
#include "helpers/UnitsNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

// Sweeps of the private /24 of scripts/isolated: the test process is host 1, the simulated
// units sit on the far side of the veth pair, and their log shows what reached them.

namespace
{
    using Clock = std::chrono::steady_clock;
    using Bytes = std::vector<std::uint8_t>;
    using LogLines = std::vector<SimUnitProcess::LogLine>;

    // How long a probe without an answer holds on. Tests use it as the lower bound of a duration
    // and add the margin for the upper one, so waits run one after another would exceed the bound:
    // two take 5 s against a limit of 4 s.
    const auto oneWait = std::chrono::milliseconds (2500);
    const auto margin = std::chrono::milliseconds (1500);

    // Builds the option text of one simulated unit. The ip entry has to stay first, because
    // hostsOf cuts the address out by position. The host number also ends the MAC in hex, so host
    // 20 gets 02:00:00:00:00:14 and MACs differ between hosts.
    std::string unit (int host, const std::string& name, int type = 1, int firmware = 7)
    {
        char mac[32];
        std::snprintf (mac, sizeof (mac), "02:00:00:00:00:%02x", host);
        return "ip=" + UnitsNetwork::address (host) + ",name=" + name + ",mac=" + mac
                 + ",type=" + std::to_string (type) + ",fw=" + std::to_string (firmware);
    }

    /** Units of type 0 on every host of the range but the ones given, so that every probe
        that goes out is seen. */
    std::vector<std::string> fillers (const std::vector<int>& taken)
    {
        // With six hosts taken this gives 253 - 6 = 247 units. Type 0 keeps them out of the device
        // list, so they show up in the unit log alone.
        std::vector<std::string> units;

        for (int host = 2; host <= 254; ++host)
            if (std::find (taken.begin(), taken.end(), host) == taken.end())
                units.push_back (unit (host, "Filler", 0));

        return units;
    }

    // Reads the host numbers back out of texts made by unit, so that the addresses added to the
    // network match the units started on them.
    std::vector<int> hostsOf (const std::vector<std::string>& units)
    {
        std::vector<int> hosts;

        for (const auto& text : units)
        {
            // Skips the three characters of "ip=" and stops at the first comma; the digits after
            // the last dot are the host. A text whose address ends in .20 gives 20.
            const auto ip = text.substr (3, text.find (',') - 3);
            hosts.push_back (std::stoi (ip.substr (ip.rfind ('.') + 1)));
        }

        return hosts;
    }

    std::vector<DeviceRecord> copyDevices (NetworkDiscovery& discovery)
    {
        // Scan threads may add records while a test looks. The copy is complete before the lock is
        // released, so callers can search it without holding the mutex.
        const std::lock_guard<std::mutex> lock (discovery.devicesMutex);
        return discovery.devices;
    }

    // Polls every 2 ms. The condition is tested once more after the deadline, so a change during
    // the last sleep still counts and a zero timeout still tests once.
    bool becomesTrue (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
    {
        for (const auto deadline = Clock::now() + timeout; Clock::now() < deadline; )
        {
            if (condition())
                return true;

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        return condition();
    }

    /** Waits for the scan that the constructor or startScan began to start and then to end;
        returns how long it ran from the call. */
    std::chrono::milliseconds waitForScan (NetworkDiscovery& discovery, Clock::time_point begun)
    {
        // The result is ignored on purpose: a very short scan can be over before the first poll,
        // and then this costs 200 ms at most. Without this step an idle flag read before the scan
        // began would pass for its end.
        becomesTrue ([&] { return ! discovery.scanIdle; }, std::chrono::milliseconds (200));
        EXPECT_TRUE (becomesTrue ([&] { return discovery.scanIdle.load(); }, oneWait * 3));
        return std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - begun);
    }

    // An address that was never reached has no entry rather than a zero, so the size of the map is
    // the number of different hosts reached.
    std::map<std::string, int> connectionsPerAddress (const LogLines& lines)
    {
        std::map<std::string, int> counts;

        for (const auto& line : lines)
            if (line.kind == "discovery-open")
                ++counts[line.address];

        return counts;
    }

    // Keeps the order of the log, which lets tests take entry 0 as the first request and entry 1
    // as the second.
    LogLines linesOfKind (const LogLines& lines, const std::string& kind)
    {
        LogLines result;
        std::copy_if (lines.begin(), lines.end(), std::back_inserter (result),
                      [&kind] (const auto& line) { return line.kind == kind; });
        return result;
    }

    // The pointer refers into the vector passed in, so that vector must outlive it and stay
    // unchanged. Of several records with the same name the first is returned, and null when there
    // is none.
    const DeviceRecord* findByName (const std::vector<DeviceRecord>& devices, const std::string& name)
    {
        const auto found = std::find_if (devices.begin(), devices.end(),
                                         [&name] (const DeviceRecord& d) { return d.getName() == name; });
        return found == devices.end() ? nullptr : &*found;
    }

    std::size_t threadCount()
    {
        // The kernel keeps one numbered directory per thread here, the calling thread included;
        // the names that begin with a dot are the directory's own links.
        std::size_t count = 0;
        auto* tasks = ::opendir ("/proc/self/task");

        while (auto* entry = ::readdir (tasks))
            count += entry->d_name[0] != '.' ? 1 : 0;

        ::closedir (tasks);
        return count;
    }

    NetworkDiscovery::InterfaceLister listing (std::vector<NetworkDiscovery::LocalInterface> entries)
    {
        // The lambda owns its copy of the entries, so it stays valid after this function returns
        // and gives the same list on each call.
        return [entries] { return entries; };
    }

    const NetworkDiscovery::LocalInterface loopback { "lo", "127.0.0.1", true };
}

//==============================================================================
TEST (NetworkDiscovery, SweepsTheLocalNetworkAndListsEachControllableUnitOnce)
{
    // Six units that differ in one respect each from a plain listed one: two are controllable, two
    // report other types, and the last two are of type 1 but are told below not to answer
    // properly.
    const std::vector<std::string> named
    {
        unit (20, "Rack A"), unit (21, "Rack B", 1, 9),
        unit (22, "Console", 0), unit (23, "Other", 2),
        unit (25, "Silent"), unit (26, "Short")
    };
    // The 247 fillers and the six named units together occupy hosts 2 to 254, so a probe to any of
    // them leaves a line in the log.
    auto units = fillers (hostsOf (named));
    units.insert (units.end(), named.begin(), named.end());

    UnitsNetwork network;
    network.addUnitAddresses (hostsOf (units));
    const auto simUnits = network.startUnits (units);
    // Both commands have to precede the constructor below, since the sweep it starts would
    // otherwise meet units that still answer normally.
    simUnits->command ("discovery " + UnitsNetwork::address (25) + " silent");
    simUnits->command ("discovery " + UnitsNetwork::address (26) + " short");
    // Listens on the computer's own side. A probe sent to host 1 would never reach the simulated
    // units, so this peer is what would reveal it.
    LocalPeer ownHost ({}, LocalPeer::AfterReply::close, 0, "0.0.0.0", 51000);

    testing::internal::CaptureStdout();
    const auto begun = Clock::now();
    NetworkDiscovery discovery;
    const auto scanTime = waitForScan (discovery, begun);
    const auto printed = testing::internal::GetCapturedStdout();

    EXPECT_NE (printed.find ("Interface: lo\tAddress: 127.0.0.1 (LoopBack: 1)\n"), std::string::npos) << printed;
    EXPECT_NE (printed.find ("Interface: " + UnitsNetwork::appInterface() + "\tAddress: "
                               + UnitsNetwork::address (1) + " (LoopBack: 0)\n"), std::string::npos) << printed;

    // One probe for every host but the computer's own, all at once: the scan lasts one wait.
    EXPECT_GE (scanTime, oneWait);
    EXPECT_LT (scanTime, oneWait + margin);
    // The last connections may be logged after the scan has ended. Hosts 2 to 254 make 254 - 2 + 1
    // = 253 of them.
    simUnits->waitForLog ([] (const LogLines& lines) { return linesOfKind (lines, "discovery-open").size() >= 253; }, margin);
    const auto probed = connectionsPerAddress (simUnits->log());
    EXPECT_EQ (probed.size(), 253u);

    // The total alone could hide one host probed twice and another missed, so each is checked for
    // exactly one connection. Looking up count first keeps at from throwing for a missing host.
    for (int host = 2; host <= 254; ++host)
        EXPECT_EQ (probed.count (UnitsNetwork::address (host)) ? probed.at (UnitsNetwork::address (host)) : 0, 1) << host;

    EXPECT_TRUE (ownHost.acceptedAddresses().empty());

    // Only the two answering units of type 1, each with the record exactly as it was sent.
    const auto devices = copyDevices (discovery);
    ASSERT_EQ (devices.size(), 2u);

    for (const auto& device : devices)
    {
        const auto host = device.getName() == "Rack A" ? 20 : 21;
        const auto replies = linesOfKind (simUnits->log (UnitsNetwork::address (host)), "discovery-reply");
        ASSERT_EQ (replies.size(), 1u) << device.getName();
        // Here the record names the unit's real address, so the listed bytes equal the reply
        // without exception. The next test covers records that name another one.
        EXPECT_EQ (Bytes (device.bytes.begin(), device.bytes.end()), replies[0].bytes);
        EXPECT_EQ (device.getDeviceType(), controlledDeviceType);
        EXPECT_EQ (device.getFirmwareVersion(), host == 20 ? 7 : 9);
        EXPECT_EQ (device.getMac(), (DeviceRecord::Mac { 2, 0, 0, 0, 0, (std::uint8_t) host }));
        const auto ip = boost::asio::ip::make_address_v4 (UnitsNetwork::address (host)).to_bytes();
        EXPECT_EQ (device.getIpv4(), (DeviceRecord::Ipv4 { ip[0], ip[1], ip[2], ip[3] }));
    }

    // A rename reply that reports another type replaces the listed record all the same.
    simUnits->command ("type " + UnitsNetwork::address (21) + " 2");
    // The list is copied straight after this call, so the reply has to be stored by the time
    // renameDevice returns. The size stays 2 because the record is replaced and not added.
    discovery.renameDevice (UnitsNetwork::address (21), "Rack B2", 1);
    const auto renamed = copyDevices (discovery);
    ASSERT_EQ (renamed.size(), 2u);
    ASSERT_NE (findByName (renamed, "Rack B2"), nullptr);
    EXPECT_EQ (findByName (renamed, "Rack B2")->getDeviceType(), 2);
    EXPECT_EQ (findByName (renamed, "Rack B2")->getMac(), (DeviceRecord::Mac { 2, 0, 0, 0, 0, 21 }));
    EXPECT_NE (findByName (renamed, "Rack A"), nullptr);
}

// A record may name any address (a unit set up elsewhere, or one that answers for another
// host): the unit is the host that answered, and that is where it is listed and renamed.
TEST (NetworkDiscovery, AUnitIsListedAndRenamedAtTheAddressThatAnsweredWhateverItsRecordNames)
{
    const struct { int host; std::string named; } cases[] =
    {
        { 20, "127.0.0.1" },
        { 21, UnitsNetwork::address (1) },     // the computer's own address
        { 22, UnitsNetwork::address (23) },    // another unit's
        { 23, UnitsNetwork::address (23) },
    };
    std::vector<std::string> units;

    // The added record-ip entry sets the address the unit reports, while ip remains the one it
    // answers from. The last case has both equal, as a control.
    for (const auto& c : cases)
        units.push_back (unit (c.host, "Rack " + std::to_string (c.host)) + ",record-ip=" + c.named);

    UnitsNetwork network;
    network.addUnitAddresses (hostsOf (units));
    const auto simUnits = network.startUnits (units);

    NetworkDiscovery discovery;
    waitForScan (discovery, Clock::now());
    // Gives the four address bytes of a host in the form the record stores, for comparison with
    // getIpv4.
    const auto ipOf = [] (int host)
    {
        const auto ip = boost::asio::ip::make_address_v4 (UnitsNetwork::address (host)).to_bytes();
        return DeviceRecord::Ipv4 { ip[0], ip[1], ip[2], ip[3] };
    };

    auto devices = copyDevices (discovery);
    ASSERT_EQ (devices.size(), 4u);

    for (const auto& c : cases)
    {
        const auto* device = findByName (devices, "Rack " + std::to_string (c.host));
        ASSERT_NE (device, nullptr) << c.host;
        EXPECT_EQ (device->getIpv4(), ipOf (c.host)) << c.host;

        // Every other byte stays as the unit sent it.
        const auto reply = linesOfKind (simUnits->log (UnitsNetwork::address (c.host)), "discovery-reply").at (0).bytes;
        // Compares the reply on both sides of the four address bytes: up to ipv4Offset here, and
        // from ipv4Offset + 4 to the end next.
        EXPECT_TRUE (std::equal (reply.begin(), reply.begin() + DeviceRecord::ipv4Offset, device->bytes.begin())) << c.host;
        EXPECT_TRUE (std::equal (reply.begin() + DeviceRecord::ipv4Offset + 4, reply.end(),
                                 device->bytes.begin() + DeviceRecord::ipv4Offset + 4)) << c.host;
    }

    // A rename reply is listed at the address that answered it, too.
    discovery.renameDevice (UnitsNetwork::address (22), "Stage 22", 1);
    devices = copyDevices (discovery);
    ASSERT_NE (findByName (devices, "Stage 22"), nullptr);
    EXPECT_EQ (findByName (devices, "Stage 22")->getIpv4(), ipOf (22));
    // Host 22 got one request from the scan and one from the rename. Its record names host 23,
    // which must have seen nothing beyond its own scan request.
    EXPECT_EQ (linesOfKind (simUnits->log (UnitsNetwork::address (22)), "discovery-request").size(), 2u);
    EXPECT_EQ (linesOfKind (simUnits->log (UnitsNetwork::address (23)), "discovery-request").size(), 1u);
}

TEST (NetworkDiscovery, TwoAddressesInOneNetworkSweepItTwiceAndListEachUnitOnce)
{
    const std::vector<std::string> named { unit (20, "Rack A"), unit (40, "Rack B") };
    // Host 30 is left out because it becomes the computer's second address below. That leaves 250
    // fillers and two named units, 252 in all.
    auto units = fillers ({ 20, 30, 40 });
    units.insert (units.end(), named.begin(), named.end());

    UnitsNetwork network;
    // The address must exist before NetworkDiscovery is built, or the scan would not find it among
    // the interfaces and would sweep once.
    network.addAppAddress (30);
    network.addUnitAddresses (hostsOf (units));
    const auto simUnits = network.startUnits (units);
    LocalPeer ownHosts ({}, LocalPeer::AfterReply::close, 0, "0.0.0.0", 51000);

    testing::internal::CaptureStdout();
    const auto begun = Clock::now();
    NetworkDiscovery discovery;
    const auto scanTime = waitForScan (discovery, begun);
    const auto printed = testing::internal::GetCapturedStdout();
    EXPECT_NE (printed.find ("Address: " + UnitsNetwork::address (30) + " (LoopBack: 0)"), std::string::npos) << printed;

    // Both sweeps run at once; the sweep from .1 reaches .30 and the one from .30 reaches .1.
    EXPECT_LT (scanTime, oneWait + margin);
    // Two sweeps of 252 units make 504 connections. The computer's own two addresses are not among
    // them and are checked through ownHosts.
    simUnits->waitForLog ([] (const LogLines& lines) { return linesOfKind (lines, "discovery-open").size() >= 504; }, margin);
    const auto probed = connectionsPerAddress (simUnits->log());
    EXPECT_EQ (probed.size(), 252u);

    for (const auto& [address, count] : probed)
        EXPECT_EQ (count, 2) << address;

    auto own = ownHosts.acceptedAddresses();
    // The two sweeps run side by side, so their order of arrival is not fixed. The sort is by
    // text, which puts .1 before .30.
    std::sort (own.begin(), own.end());
    EXPECT_EQ (own, (std::vector<std::string> { UnitsNetwork::address (1), UnitsNetwork::address (30) }));

    // Both units have been probed twice by now, so two records show that a second answer from the
    // same unit adds none.
    const auto devices = copyDevices (discovery);
    ASSERT_EQ (devices.size(), 2u);
    EXPECT_NE (findByName (devices, "Rack A"), nullptr);
    EXPECT_NE (findByName (devices, "Rack B"), nullptr);
}

TEST (NetworkDiscovery, LoopbackOnlyEndsTheScanAtOnceAndARepeatedAddressIsSweptOnce)
{
    {
        testing::internal::CaptureStdout();
        const auto begun = Clock::now();
        NetworkDiscovery discovery (listing ({ loopback }));
        // Idle counts only once more than 20 ms have passed, so a scan that began late would still
        // be noticed. The limit of 500 ms is far below one probe wait of 2.5 s, which proves that
        // nothing was probed.
        EXPECT_TRUE (becomesTrue ([&] { return discovery.scanIdle && Clock::now() - begun > std::chrono::milliseconds (20); },
                                  std::chrono::milliseconds (500)));
        EXPECT_LT (Clock::now() - begun, std::chrono::milliseconds (500));
        EXPECT_TRUE (copyDevices (discovery).empty());
        EXPECT_EQ (testing::internal::GetCapturedStdout(), "Interface: lo\tAddress: 127.0.0.1 (LoopBack: 1)\n");
    }

    UnitsNetwork network;
    network.addUnitAddresses ({ 20 });
    const auto simUnits = network.startUnits ({ unit (20, "Rack A") });
    const auto own = UnitsNetwork::address (1);

    testing::internal::CaptureStdout();
    const auto begun = Clock::now();
    // Two interfaces share one address. Both are still printed, but the unit must see a single
    // connection, so repeats are dropped before the sweep and not before the listing.
    NetworkDiscovery discovery (listing ({ loopback, { "eth0", own, false }, { "eth1", own, false } }));
    waitForScan (discovery, begun);
    EXPECT_EQ (testing::internal::GetCapturedStdout(),
               "Interface: lo\tAddress: 127.0.0.1 (LoopBack: 1)\n"
               "Interface: eth0\tAddress: " + own + " (LoopBack: 0)\n"
               "Interface: eth1\tAddress: " + own + " (LoopBack: 0)\n");
    EXPECT_EQ (connectionsPerAddress (simUnits->log())[UnitsNetwork::address (20)], 1);
    EXPECT_EQ (copyDevices (discovery).size(), 1u);
}

TEST (NetworkDiscovery, StartScanDoesNothingDuringAScanEvenRightAfterTheCallThatStartedIt)
{
    UnitsNetwork network;
    network.addUnitAddresses ({ 20 });
    const auto simUnits = network.startUnits ({ unit (20, "Rack A") });

    auto begun = Clock::now();
    NetworkDiscovery discovery;

    // The unit answers at once while the probes of the empty hosts still wait.
    ASSERT_TRUE (becomesTrue ([&] { return copyDevices (discovery).size() == 1; }, std::chrono::seconds (1)));
    // Makes sure the first scan is still running. If it had ended, the next call would rightly
    // start another and the test would prove nothing.
    ASSERT_FALSE (discovery.scanIdle);
    discovery.startScan();
    EXPECT_EQ (copyDevices (discovery).size(), 1u);
    EXPECT_FALSE (discovery.scanIdle);
    waitForScan (discovery, begun);
    EXPECT_EQ (connectionsPerAddress (simUnits->log())[UnitsNetwork::address (20)], 1) << "not restarted";

    // A scan runs from the moment startScan returns, however late its thread gets the
    // processor, so a second call right after the first finds it running and does nothing.
    begun = Clock::now();
    discovery.startScan();
    EXPECT_FALSE (discovery.scanIdle);
    discovery.startScan();
    EXPECT_FALSE (discovery.scanIdle);
    waitForScan (discovery, begun);
    // One connection from the constructor's scan and one from the first startScan make 2. The unit
    // was found in both scans and is still listed once.
    EXPECT_EQ (connectionsPerAddress (simUnits->log())[UnitsNetwork::address (20)], 2) << "no third scan";
    EXPECT_EQ (copyDevices (discovery).size(), 1u);
}

TEST (NetworkDiscovery, RenameAndIdentifySendTheirBytesAndGiveUpSilently)
{
    UnitsNetwork network;
    network.addUnitAddresses ({ 20 });
    const auto simUnits = network.startUnits ({ unit (20, "Rack A") });
    const auto address = UnitsNetwork::address (20);
    // With loopback alone there is no sweep, so the unit's log holds just the rename and the
    // identify, and the list starts empty.
    NetworkDiscovery discovery (listing ({ loopback }));

    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";   // 40 bytes
    discovery.renameDevice (address, longName, 1);
    discovery.identifyDevice (address, 1);

    // Two closed connections mean that both exchanges are over, so the log copied next holds all
    // their lines.
    ASSERT_TRUE (simUnits->waitForLog ([] (const LogLines& lines) { return linesOfKind (lines, "discovery-close").size() == 2; },
                                       std::chrono::seconds (2)));
    const auto log = simUnits->log();
    const auto requests = linesOfKind (log, "discovery-request");
    ASSERT_EQ (requests.size(), 2u);

    // The first number counts what follows the twelve leading bytes: 30 bytes of the name and a
    // closing zero make 31. The identify below has nothing after its twelve bytes and starts with
    // 0.
    Bytes rename { 31, 0, 0, 0, 0xED, 0xAC, 0xEF, 0x0D, 1, 0, 1, 0 };
    // The name has 40 bytes and the last 10 are dropped, so the closing zero always has room.
    rename.insert (rename.end(), longName.begin(), longName.begin() + 30);
    rename.push_back (0);
    EXPECT_EQ (requests[0].bytes, rename);
    EXPECT_EQ (requests[1].bytes, (Bytes { 0, 0, 0, 0, 0xED, 0xAC, 0xEF, 0x0D, 2, 0, 1, 0 }));
    EXPECT_EQ (linesOfKind (log, "identify").size(), 1u);

    // Nothing behind the identify: its connection closed with no byte left over.
    const auto closes = linesOfKind (log, "discovery-close");
    EXPECT_TRUE (closes[1].bytes.empty());
    EXPECT_GT (closes[1].time, requests[1].time);

    // The unit was not listed before, so the rename reply itself must have added it, under the
    // shortened name the unit took over.
    const auto devices = copyDevices (discovery);
    ASSERT_EQ (devices.size(), 1u);
    EXPECT_EQ (devices[0].getName(), longName.substr (0, 30));

    // Where nothing listens, both run out one wait and change nothing.
    const auto nobody = UnitsNetwork::address (50);
    // Runs on a thread of its own so that the two waits overlap and the test spends 2.5 s here
    // instead of 5 s. It also shows that an identify is not held up by a rename in progress.
    auto renameTime = std::async (std::launch::async, [&]
    {
        const auto start = Clock::now();
        discovery.renameDevice (nobody, "Nobody", 1);
        return Clock::now() - start;
    });
    const auto identifyStart = Clock::now();
    discovery.identifyDevice (nobody, 1);
    const auto identifyTime = Clock::now() - identifyStart;

    // Calling get blocks until the rename has given up. Each duration was measured on its own
    // thread, so this wait does not lengthen either.
    for (const auto waited : { renameTime.get(), identifyTime })
    {
        EXPECT_GE (waited, oneWait);
        EXPECT_LT (waited, oneWait + margin);
    }

    EXPECT_EQ (copyDevices (discovery).size(), 1u);
    EXPECT_EQ (copyDevices (discovery)[0].getName(), longName.substr (0, 30));
}

TEST (NetworkDiscovery, DestroyingItDuringAScanWaitsForEveryProbeWithinOneWait)
{
    UnitsNetwork network;
    network.addUnitAddresses ({ 20, 21 });
    const auto simUnits = network.startUnits ({ unit (20, "Silent"), unit (21, "Rack B") });
    simUnits->command ("discovery " + UnitsNetwork::address (20) + " silent");
    // A sanitizer starts its helper thread with the first thread. A joined thread can still be
    // listed for a moment while the kernel finishes its exit, so the count waits until it is gone.
    long firstThread = 0;
    // The join guarantees that the id is written before it is read below. The id is also the name
    // of the thread's directory under /proc/self/task, whose disappearance marks the end of its
    // exit.
    std::thread ([&firstThread] { firstThread = ::syscall (SYS_gettid); }).join();
    ASSERT_TRUE (becomesTrue ([&] { return ::access (("/proc/self/task/" + std::to_string (firstThread)).c_str(), F_OK) != 0; },
                              std::chrono::seconds (5)));
    // Taken after the helper thread may have appeared and the first thread has gone; either would
    // otherwise shift the comparison at the end.
    const auto threadsBefore = threadCount();

    // Held by pointer so that the destructor can be run and timed in the middle of the test.
    auto discovery = std::make_unique<NetworkDiscovery>();

    // A probe now waits for the silent unit's reply, the others for their connections.
    ASSERT_TRUE (simUnits->waitForLog ([] (const LogLines& lines) { return ! linesOfKind (lines, "discovery-request").empty(); },
                                       std::chrono::seconds (1), UnitsNetwork::address (20)));
    // Under a sanitizer on a loaded machine the last probes may take well over a second to start;
    // the first ones still wait out their 2.5 s then.
    EXPECT_TRUE (becomesTrue ([&] { return threadCount() >= threadsBefore + 250; }, std::chrono::seconds (2)));

    // By now the probes have used up part of their waits, so destruction may take less than one
    // wait and there is no lower bound to check.
    const auto start = Clock::now();
    discovery.reset();
    const auto destroyTime = Clock::now() - start;

    EXPECT_LT (destroyTime, oneWait + margin);
    // Equality with the earlier count means that no probe or scan thread outlived the object. It
    // is polled because a joined thread can stay listed briefly.
    EXPECT_TRUE (becomesTrue ([&] { return threadCount() == threadsBefore; }, std::chrono::seconds (5)))
        << threadCount() << " threads, " << threadsBefore << " before";
    EXPECT_TRUE (simUnits->waitForLog ([] (const LogLines& lines) { return ! linesOfKind (lines, "discovery-close").empty(); },
                                       std::chrono::milliseconds (500), UnitsNetwork::address (20)));
}
