// Prints, for a full sweep of the private /24 of scripts/isolated with 0, 8 and 64 simulated
// units answering, how long the scan takes, the peak number of threads and the peak resident
// memory of this process during the scan, and beside it the duration of
// `nmap -sT -Pn -p 51000` over the same /24 with the same units, and the ratio of the two.
// Run it only through scripts/isolated:
//
//   scripts/isolated build/release/bench/discovery/qdx_bench_discovery

#include "comms/NetworkDiscovery.h"
#include "helpers/UnitsNetwork.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

namespace
{
    using Clock = std::chrono::steady_clock;

    double secondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    /** A field of /proc/self/status in its own unit (kB for memory). */
    long statusField (const std::string& name)
    {
        std::ifstream status ("/proc/self/status");

        for (std::string key; status >> key; )
        {
            if (key == name + ":")
            {
                long value = 0;
                status >> value;
                return value;
            }

            status.ignore (1 << 12, '\n');
        }

        return 0;
    }

    /** Samples the thread count and resident memory every millisecond while it lives. */
    struct PeakSampler
    {
        std::atomic<bool> running { true };
        long peakThreads = 0, peakResidentKb = 0;
        std::thread thread { [this]
        {
            while (running)
            {
                peakThreads = std::max (peakThreads, statusField ("Threads"));
                peakResidentKb = std::max (peakResidentKb, statusField ("VmRSS"));
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        } };

        void stop()     { running = false; thread.join(); }
    };

    struct Figures
    {
        int units = 0;
        std::size_t found = 0;
        double sweepSeconds = 0, nmapSeconds = 0;
        long peakThreads = 0, peakResidentKb = 0;
    };

    /** Each measurement starts without the neighbour entries (resolved or failed) that the
        one before left behind, which would spare it the address resolution. */
    void forgetNeighbours()
    {
        if (std::system ("ip neigh flush all > /dev/null 2>&1") != 0)
            std::cerr << "cannot flush the neighbour table\n";
    }

    std::vector<std::string> unitOptions (int count)
    {
        std::vector<std::string> options;

        for (int i = 0; i < count; ++i)
        {
            char mac[32];
            std::snprintf (mac, sizeof (mac), "02:00:00:00:01:%02x", i + 2);
            options.push_back ("ip=" + UnitsNetwork::address (i + 2) + ",name=Bench " + std::to_string (i + 1)
                                 + ",mac=" + mac);
        }

        return options;
    }

    void sweep (Figures& figures)
    {
        forgetNeighbours();
        PeakSampler sampler;
        const auto start = Clock::now();
        NetworkDiscovery discovery;

        while (! discovery.scanIdle)               // the scan runs from construction
            std::this_thread::sleep_for (std::chrono::microseconds (100));

        figures.sweepSeconds = secondsSince (start);
        sampler.stop();
        figures.peakThreads = sampler.peakThreads;
        figures.peakResidentKb = sampler.peakResidentKb;

        const std::lock_guard<std::mutex> lock (discovery.devicesMutex);
        figures.found = discovery.devices.size();
    }

    double timeNmap()
    {
        forgetNeighbours();
        const auto command = "nmap -n -sT -Pn -p 51000 " + UnitsNetwork::address (0) + "/24 > /dev/null";
        const auto start = Clock::now();

        if (std::system (command.c_str()) != 0)
            std::cerr << "nmap failed\n";

        return secondsSince (start);
    }

    Figures measure (int unitCount)
    {
        Figures figures;
        figures.units = unitCount;
        UnitsNetwork network;
        std::unique_ptr<SimUnitProcess> units;

        if (unitCount > 0)
        {
            std::vector<int> hosts;

            for (int i = 0; i < unitCount; ++i)
                hosts.push_back (i + 2);

            network.addUnitAddresses (hosts);
            units = network.startUnits (unitOptions (unitCount));
        }

        sweep (figures);
        figures.nmapSeconds = timeNmap();
        return figures;
    }
}

int main()
{
    try
    {
        std::vector<Figures> results;

        for (int count : { 0, 8, 64 })
            results.push_back (measure (count));

        std::printf ("\n%6s %7s %9s %13s %16s %9s %11s\n",
                     "units", "found", "sweep s", "peak threads", "peak resident MB", "nmap s", "sweep/nmap");

        for (const auto& f : results)
            std::printf ("%6d %7zu %9.3f %13ld %16.1f %9.3f %11.2f\n",
                         f.units, f.found, f.sweepSeconds, f.peakThreads, (double) f.peakResidentKb / 1024.0,
                         f.nmapSeconds, f.sweepSeconds / f.nmapSeconds);

        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "qdx_bench_discovery: " << e.what() << "\n";
        return 1;
    }
}
