// Prints, for a full sweep of the private /24 of scripts/isolated with 0, 8 and 64 simulated
// units answering, the units found, how long the scan takes and the CPU that the whole sweep
// costs (every thread of the discovery object: I/O, scan and probe threads), each beside its
// goal and whether it is met; then the peak number of threads and the peak resident memory of
// this process during the scan, and the duration of `nmap -sT -Pn -p 51000` over the same /24
// with the same units, and the ratio of the two.
// Run it only through scripts/isolated, on the optimised build that scripts/demo makes:
//
//   scripts/isolated build/release/bench/discovery/qdx_bench_discovery

#include "comms/NetworkDiscovery.h"
#include "helpers/TableOutput.h"
#include "helpers/UnitsNetwork.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include <time.h>

namespace
{
    using Clock = std::chrono::steady_clock;

    double secondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    /** CPU time so far of the whole process (all its threads, ended ones too) or of the
        calling thread. */
    double cpuSeconds (clockid_t clock)
    {
        timespec time {};
        clock_gettime (clock, &time);
        return (double) time.tv_sec + (double) time.tv_nsec / 1e9;
    }

    // The goals of one sweep: every answering unit found, about one connect wait (a probe to a
    // host that does not answer waits 2.5 s), and almost no CPU while the probes wait.
    constexpr double shortestSweepSeconds = 2.5, longestSweepSeconds = 3.0;
    constexpr double mostSweepCpuPercent = 5.0;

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

    /** Samples the thread count and resident memory every 10 ms while it lives (a probe
        thread lives 2.5 s), and keeps the CPU that this costs, which is not the sweep's. */
    struct PeakSampler
    {
        std::atomic<bool> running { true };
        long peakThreads = 0, peakResidentKb = 0;
        double ownCpuSeconds = 0;
        std::thread thread { [this]
        {
            while (running)
            {
                peakThreads = std::max (peakThreads, statusField ("Threads"));
                peakResidentKb = std::max (peakResidentKb, statusField ("VmRSS"));
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }

            ownCpuSeconds = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
        } };

        void stop()     { running = false; thread.join(); }
    };

    struct Figures
    {
        int units = 0;
        std::size_t found = 0;
        double sweepSeconds = 0, sweepCpuSeconds = 0, nmapSeconds = 0;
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

    /** Returns once the scan, which runs from construction, has ended, looking every millisecond;
        returns the CPU that this thread spent watching, which is not the sweep's. */
    double waitForScanEnd (const NetworkDiscovery& discovery)
    {
        const auto cpuBefore = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);

        while (! discovery.scanIdle)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        return cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - cpuBefore;
    }

    void sweep (Figures& figures)
    {
        forgetNeighbours();
        PeakSampler sampler;
        const auto start = Clock::now();
        const auto cpuAtStart = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
        NetworkDiscovery discovery;
        const auto watchingCpu = waitForScanEnd (discovery);
        const auto processCpu = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - cpuAtStart;

        figures.sweepSeconds = secondsSince (start);
        sampler.stop();
        figures.sweepCpuSeconds = processCpu - watchingCpu - sampler.ownCpuSeconds;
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

    template <typename... Values>
    std::string formatted (const char* format, Values... values)
    {
        char text[64];
        std::snprintf (text, sizeof (text), format, values...);
        return text;
    }

    void printRow (const char* figure, const std::string& measured, const std::string& goal, const char* verdict)
    {
        char row[160];
        std::snprintf (row, sizeof (row), "  %-24s %10s   %-34s %s\n", figure, measured.c_str(), goal.c_str(), verdict);
        std::cout << row;
    }

    void printGoalRow (const char* figure, const std::string& measured, const std::string& goal, bool met)
    {
        printRow (figure, measured, goal, met ? "met" : "not met");
    }

    void printSweep (const Figures& f)
    {
        const auto cpuPercent = 100.0 * f.sweepCpuSeconds / f.sweepSeconds;

        std::cout << "\nSweep of the private /24 (253 hosts), " << f.units << " units answering\n";
        printRow ("figure", "measured", "goal", "verdict");
        printGoalRow ("units found", std::to_string (f.found), "all " + std::to_string (f.units),
                      f.found == (std::size_t) f.units);
        printGoalRow ("sweep time", formatted ("%.2f s", f.sweepSeconds),
                      formatted ("%.1f to %.1f s (one connect wait)", shortestSweepSeconds, longestSweepSeconds),
                      f.sweepSeconds >= shortestSweepSeconds && f.sweepSeconds <= longestSweepSeconds);
        printGoalRow ("CPU of the sweep", formatted ("%.1f %%", cpuPercent),
                      formatted ("at most %.0f %% of one core", mostSweepCpuPercent), cpuPercent <= mostSweepCpuPercent);
        printRow ("peak threads", std::to_string (f.peakThreads), "no goal (one thread per probe)", "-");
        printRow ("peak resident memory", formatted ("%.1f MB", (double) f.peakResidentKb / 1024.0), "no goal", "-");
        printRow ("nmap -sT -Pn -p 51000", formatted ("%.2f s", f.nmapSeconds), "no goal (for comparison)", "-");
        printRow ("sweep time / nmap time", formatted ("%.2f", f.sweepSeconds / f.nmapSeconds), "no goal", "-");
    }

}

int main()
{
    try
    {
        // The scan prints a line per network interface; only the table reaches the output.
        const TableOutput table;

        for (int count : { 0, 8, 64 })
            printSweep (measure (count));

        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "qdx_bench_discovery: " << e.what() << "\n";
        return 1;
    }
}
