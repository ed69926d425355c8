#include "app/QDX_DEVApplication.h"
#include "comms/NetworkDiscovery.h"
#include "helpers/UnitsNetwork.h"
#include "helpers/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

// A desktop on macOS starts an application with a soft limit of 256 open files, while a scan of
// two /24 networks opens 506 sockets at once. With that limit in force when the program starts,
// its start-up makes room, and a scan of two networks still reaches every unit.

TEST (QDX_DEVApplication, StartingWithTheSoftOpenFileLimitAt256AScanOfTwoNetworksStillFindsEveryUnit)
{
    using namespace std::chrono_literals;

    UnitsNetwork network;
    network.addAppAddress (1, 1);
    const int hosts[] = { 20, 130, 250 };
    std::vector<std::string> units;

    for (int net = 0; net < 2; ++net)
    {
        network.addUnitAddresses ({ std::begin (hosts), std::end (hosts) }, net);

        for (auto host : hosts)
            units.push_back ("ip=" + UnitsNetwork::address (host, net) + ",mac=02:00:00:00:0" + std::to_string (net)
                             + ":" + std::to_string (host % 90 + 10));
    }

    const auto sim = network.startUnits (units);

    rlimit original {};
    ASSERT_EQ (::getrlimit (RLIMIT_NOFILE, &original), 0);
    auto desktop = original;
    desktop.rlim_cur = 256;
    ASSERT_EQ (::setrlimit (RLIMIT_NOFILE, &desktop), 0);

    QDX_DEVApplication::raiseOpenFileLimit();

    std::size_t found = 0;
    {
        NetworkDiscovery discovery;
        waitFor ([&] { return ! discovery.scanIdle; }, 500ms);
        EXPECT_TRUE (waitFor ([&] { return discovery.scanIdle.load(); }, 10s));
        const std::lock_guard<std::mutex> lock (discovery.devicesMutex);
        found = discovery.devices.size();
    }

    ::setrlimit (RLIMIT_NOFILE, &original);
    EXPECT_EQ (found, units.size());
}
