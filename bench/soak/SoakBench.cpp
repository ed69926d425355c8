// Eight racks against eight simulated units, each faulty in its own way and flapping every
// second: one drops its links and hangs up on new ones, one refuses connects, one goes silent,
// one stops reading, one vanishes without closing, and three send a wrong magic, a huge length
// or half a frame, once a second. Meanwhile every rack is polled every second, as the top bar
// does, and gets a changed channel every 100 ms. At the end every unit is healthy again: each
// rack must link again. Prints this process's memory and thread count with all eight racks
// linked at the start and at the end, the links each unit saw opened, how often each lamp went
// dark, and how long the quit took. Run it through scripts/isolated:
//
//   scripts/isolated build/release/bench/soak/qdx_bench_soak [MINUTES]     (10 by default)

#include "helpers/FaultyRacks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

namespace
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;

    constexpr int numRacks = FaultyRacks::numRacks;

    /** A value of /proc/self/status, e.g. "VmRSS:" in kB or "Threads:". */
    long long processStatus (const std::string& key)
    {
        std::ifstream status ("/proc/self/status");
        std::string word;
        long long value = -1;

        while (status >> word)
        {
            if (word == key && status >> value)
                return value;

            status.ignore (1000, '\n');
        }

        return -1;
    }

    void printProcess (const char* when)
    {
        std::printf ("%-6s memory %lld kB resident, %lld threads\n", when, processStatus ("VmRSS:"), processStatus ("Threads:"));
    }

    /** Waits until every rack is linked; false when some is not within the time-out. */
    bool waitUntilAllLinked (const FaultyRacks& racks, std::chrono::milliseconds timeout)
    {
        for (const auto end = Clock::now() + timeout; ! racks.allLinked(); std::this_thread::sleep_for (10ms))
            if (Clock::now() > end)
                return false;

        return true;
    }

    /** The faults start on odd seconds and end on even ones. */
    void flap (FaultyRacks& racks, int second)
    {
        for (int r = 0; r < numRacks; ++r)
        {
            if (second % 2 == 1)
                racks.startFault (r);
            else
                racks.endFault (r);
        }
    }

    /** What the panels and the top bar do: a new channel value, and a poll every 10th call. */
    void raiseTraffic (RackData& data, int tick)
    {
        for (int r = 0; r < numRacks; ++r)
        {
            const auto slot = (std::size_t) r;
            const auto channel = (std::size_t) (tick % 8);
            data.racks[slot].values[ParamRow::micGain + channel] = tick % 60;
            data.dirty[slot][channel] = 1;

            if (tick % 10 == 0)
                data.pollPending[slot] = 1;
        }
    }
}

int main (int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof (argv[1]) : 10.0;
    const auto length = std::chrono::milliseconds ((long long) (minutes * 60000));

    FaultyRacks racks;

    if (! waitUntilAllLinked (racks, 10s))
    {
        std::cerr << "the racks did not link at the start\n";
        return 1;
    }

    std::printf ("%d racks, each unit flapping every second for %.1f minutes\n", numRacks, minutes);
    printProcess ("start");

    std::array<int, numRacks> darkSpells {};
    std::array<bool, numRacks> wasLinked {};
    wasLinked.fill (true);
    const auto start = Clock::now();
    int second = 0, tick = 0;

    while (Clock::now() - start < length)
    {
        raiseTraffic (racks.data, tick);

        if (tick++ % 10 == 0)
            flap (racks, ++second);

        const auto next = start + tick * 100ms;

        while (Clock::now() < next)
        {
            for (int r = 0; r < numRacks; ++r)
            {
                const auto nowLinked = racks.linked (r);
                darkSpells[(std::size_t) r] += wasLinked[(std::size_t) r] && ! nowLinked ? 1 : 0;
                wasLinked[(std::size_t) r] = nowLinked;
            }

            std::this_thread::sleep_for (5ms);
        }
    }

    for (int r = 0; r < numRacks; ++r)
        racks.endFault (r);

    const auto relinked = waitUntilAllLinked (racks, 15s);
    std::this_thread::sleep_for (1s);   // the unit resend of every new link has gone out
    printProcess ("end");

    const auto log = racks.units.log();

    for (int r = 0; r < numRacks; ++r)
    {
        const auto opened = std::count_if (log.begin(), log.end(), [&] (auto& line)
                                           { return line.kind == "open" && line.address == FaultyRacks::unitAddress (r); });
        std::printf ("rack %d, unit %-41s %6ld links opened, lamp dark %5d times, %s at the end\n", r,
                     FaultyRacks::faults[(std::size_t) r].name, (long) opened, darkSpells[(std::size_t) r],
                     racks.linked (r) ? "linked" : "NOT LINKED");
    }

    const auto quit = Clock::now();

    for (auto& thread : racks.threads)
        thread.reset();

    std::printf ("quit with the eight rack threads: %lld ms\n",
                 (long long) std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - quit).count());
    return relinked ? 0 : 1;
}
