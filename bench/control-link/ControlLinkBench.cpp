// Prints, for one rack and for eight racks linked at once, the latency from raising a dirty flag
// to the frame's arrival at the simulated unit (median and 99th percentile), the frames per
// second one rack sustains, and the CPU of this process's threads while eight linked racks sit
// idle with 1 s polls. Run it through scripts/isolated:
//
//   scripts/isolated build/test/bench/control-link/qdx_bench_control_link [changes]

#include "comms/RackComms.h"
#include "helpers/SimUnitProcess.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sys/resource.h>
#include <thread>

namespace
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;

    std::string unitAddress (int rack)   { return "127.0.0." + std::to_string (2 + rack); }

    /** Eight rack slots, each with its own simulated unit, and the rack threads of the first n. */
    struct Racks
    {
        explicit Racks (int count) : units (optionsFor (count))
        {
            for (int r = 0; r < count; ++r)
            {
                data.racks[(std::size_t) r].ipText = unitAddress (r);
                data.unitOfRack[(std::size_t) r] = r;
                data.rackOfUnit[(std::size_t) r] = r;
                data.addressChanged[(std::size_t) r] = 1;
                threads.push_back (std::make_unique<RackComms> (&data, r));
            }

            for (int r = 0; r < count; ++r)
                while (data.racks[(std::size_t) r].values[ParamRow::adat] != 1)
                    std::this_thread::sleep_for (10ms);
        }

        static std::vector<std::string> optionsFor (int count)
        {
            std::vector<std::string> options;

            for (int r = 0; r < count; ++r)
                options.push_back ("ip=" + unitAddress (r));

            return options;
        }

        SimUnitProcess units;
        RackData data;
        std::vector<std::unique_ptr<RackComms>> threads;
    };

    struct Change
    {
        int rack;
        int value;
        Clock::time_point raised;
    };

    /** Raises channel 0 of each rack with a new value, `rounds` times, each round once every
        rack has sent the last one and a random part of a pass later. */
    std::vector<Change> raiseChanges (Racks& racks, int rackCount, int rounds)
    {
        std::mt19937 random (1234);
        std::uniform_int_distribution<int> extraMs (5, 65);   // after the unit's answer to the last change
        std::vector<Change> changes;

        for (int round = 0; round < rounds; ++round)
        {
            const int value = round % 50 + 1;

            for (int r = 0; r < rackCount; ++r)
            {
                racks.data.racks[(std::size_t) r].values[ParamRow::micGain] = value;
                changes.push_back ({ r, value, Clock::now() });
                racks.data.dirty[(std::size_t) r][0] = 1;
            }

            for (int r = 0; r < rackCount; ++r)
                while (racks.data.dirty[(std::size_t) r][0] != 0)
                    std::this_thread::sleep_for (1ms);

            std::this_thread::sleep_for (std::chrono::milliseconds (extraMs (random)));
        }

        return changes;
    }

    /** Milliseconds from each change to the first frame of channel 0 with its value at its unit. */
    std::vector<double> latencies (const Racks& racks, const std::vector<Change>& changes)
    {
        std::this_thread::sleep_for (200ms);
        std::vector<double> result;

        for (auto& change : changes)
        {
            for (auto& frame : racks.units.frames (unitAddress (change.rack)))
            {
                const auto payload = frame.payload();

                if (frame.time >= change.raised && payload.size() == 20 && payload[0] == 99
                     && payload[1] == 0 && payload[11] == change.value)
                {
                    result.push_back (std::chrono::duration<double, std::milli> (frame.time - change.raised).count());
                    break;
                }
            }
        }

        return result;
    }

    double percentile (std::vector<double> values, double p)
    {
        std::sort (values.begin(), values.end());
        const auto index = (std::size_t) std::min ((double) values.size() - 1, p / 100.0 * (double) values.size());
        return values[index];
    }

    void printLatency (int rackCount, int rounds)
    {
        Racks racks (rackCount);
        const auto changes = raiseChanges (racks, rackCount, rounds);
        const auto ms = latencies (racks, changes);
        std::cout << "latency, " << rackCount << (rackCount == 1 ? " rack:  " : " racks: ")
                  << ms.size() << " of " << changes.size() << " changes arrived, median "
                  << percentile (ms, 50) << " ms, 99th percentile " << percentile (ms, 99) << " ms" << std::endl;
    }

    void printFrameRate()
    {
        Racks racks (1);
        std::atomic<bool> running { true };
        std::thread raiser ([&]
        {
            for (int value = 0; running; value = (value + 1) % 50)
            {
                for (int item = 0; item < 9; ++item)
                {
                    racks.data.racks[0].values[(std::size_t) (ParamRow::micGain + item % 8)] = value;
                    racks.data.dirty[0][(std::size_t) item] = 1;
                }

                std::this_thread::sleep_for (1ms);
            }
        });

        const auto start = Clock::now() + 500ms;
        const auto end = start + 5s;
        std::this_thread::sleep_until (end + 100ms);
        running = false;
        raiser.join();

        const auto frames = racks.units.frames (unitAddress (0));
        const auto inWindow = std::count_if (frames.begin(), frames.end(),
                                             [&] (auto& f) { return f.time >= start && f.time < end; });
        std::cout << "frame rate, 1 rack with every item dirty: " << (double) inWindow / 5.0 << " frames/s" << std::endl;
    }

    double cpuSeconds()
    {
        rusage usage {};
        ::getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec / 1e6
             + (double) usage.ru_stime.tv_sec + (double) usage.ru_stime.tv_usec / 1e6;
    }

    /** What a thread that does nothing but wake every 60 ms costs on this machine: the floor
        under the rack threads' idle CPU, whose passes are 60 ms apart. */
    double idleWakeupPercent()
    {
        double percent = 0;
        std::thread waker ([&percent]
        {
            const auto threadCpu = []
            {
                rusage usage {};
                ::getrusage (RUSAGE_THREAD, &usage);
                return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec / 1e6
                     + (double) usage.ru_stime.tv_sec + (double) usage.ru_stime.tv_usec / 1e6;
            };

            juce::WaitableEvent event;
            const auto before = threadCpu();
            const auto start = Clock::now();

            for (int i = 0; i < 100; ++i)
                event.wait (60);

            percent = 100.0 * (threadCpu() - before) / std::chrono::duration<double> (Clock::now() - start).count();
        });

        waker.join();
        return percent;
    }

    void printIdleCpu()
    {
        Racks racks (8);
        const int seconds = 20;
        const auto cpuBefore = cpuSeconds();   // the process's threads, the link readers included
        const auto start = Clock::now();

        for (int s = 0; s < seconds; ++s)
        {
            for (int r = 0; r < 8; ++r)
                racks.data.pollPending[(std::size_t) r] = 1;   // as the top bar does every second

            std::this_thread::sleep_until (start + std::chrono::seconds (s + 1));
        }

        const auto wall = std::chrono::duration<double> (Clock::now() - start).count();
        const auto polls = racks.units.frames().size();
        std::cout << "idle CPU, 8 linked racks with 1 s polls: " << 100.0 * (cpuSeconds() - cpuBefore) / wall
                  << " % of one core over " << wall << " s (" << polls << " frames received)" << std::endl;
        std::cout << "    floor: a thread that only wakes every 60 ms costs " << idleWakeupPercent()
                  << " % of one core here" << std::endl;
    }
}

int main (int argc, char** argv)
{
    if (std::getenv ("QDX_SUBNET") == nullptr)
    {
        std::cerr << "run this benchmark through scripts/isolated\n";
        return 2;
    }

    const int rounds = argc > 1 ? std::max (200, std::atoi (argv[1])) : 250;

    try
    {
        printLatency (1, rounds);
        printLatency (8, rounds);
        printFrameRate();
        printIdleCpu();
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "benchmark failed: " << e.what() << '\n';
        return 1;
    }
}
