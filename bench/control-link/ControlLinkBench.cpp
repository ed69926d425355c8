// Prints, for one rack and for eight racks linked at once, the latency from raising a dirty flag
// to the frame's arrival at the simulated unit (median and 99th percentile), the frames per
// second one rack sustains, and the CPU of this process's threads while eight linked racks sit
// idle with 1 s polls, each figure with its goal and whether it is met. The goals follow from
// the rack threads' passes, 60 ms apart, each sending at most one message. Run it through
// scripts/isolated, in the optimised build that scripts/demo makes:
//
//   scripts/isolated build/release/bench/control-link/qdx_bench_control_link [changes]

#include "comms/RackComms.h"
#include "helpers/SimUnitProcess.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <limits>
#include <numeric>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <time.h>
#include <thread>

namespace
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;

    constexpr double passMilliseconds = 60;
    constexpr double sendMilliseconds = 10;   // what a send and its arrival may add to a pass

    // A change raised at a random moment waits half a pass for the next one, at most a whole one.
    constexpr double medianLatencyGoal = passMilliseconds / 2 + sendMilliseconds / 2;
    constexpr double worstLatencyGoal = passMilliseconds + sendMilliseconds;
    constexpr double frameRateGoal = 1000.0 / (passMilliseconds + sendMilliseconds);
    constexpr int idleWakers = 8;   // one per linked rack thread
    constexpr double idleCpuAboveFloor = 0.5;   // percent of one core for the links, above the passes

    /** One figure of the table, rounded to `decimals`, with its goal and whether it is met. */
    void printFigure (const std::string& what, double value, int decimals, const std::string& unit,
                      const std::string& goal, bool met)
    {
        std::ostringstream figure;
        figure << std::fixed << std::setprecision (decimals) << value << ' ' << unit;
        std::cout << std::left << std::setw (50) << what << std::right << std::setw (14) << figure.str()
                  << "   goal " << std::left << std::setw (36) << goal << (met ? "met" : "NOT MET") << std::endl;
    }

    std::string goalText (const char* comparison, double value, int decimals, const std::string& unit)
    {
        std::ostringstream text;
        text << comparison << ' ' << std::fixed << std::setprecision (decimals) << value << ' ' << unit;
        return text.str();
    }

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
        if (values.empty())
            return std::numeric_limits<double>::infinity();

        std::sort (values.begin(), values.end());
        const auto index = (std::size_t) std::min ((double) values.size() - 1, p / 100.0 * (double) values.size());
        return values[index];
    }

    void printLatency (int rackCount, int rounds)
    {
        Racks racks (rackCount);
        const auto changes = raiseChanges (racks, rackCount, rounds);
        const auto ms = latencies (racks, changes);
        const auto median = percentile (ms, 50);
        const auto worst = percentile (ms, 99);
        const auto racksText = std::to_string (rackCount) + (rackCount == 1 ? " rack" : " racks");

        printFigure ("changes arrived, " + racksText, (double) ms.size(), 0, "of " + std::to_string (changes.size()),
                     "all", ms.size() == changes.size());
        printFigure ("latency, " + racksText + ", median", median, 1, "ms",
                     goalText ("at most", medianLatencyGoal, 0, "ms"), median <= medianLatencyGoal);
        printFigure ("latency, " + racksText + ", 99th percentile", worst, 1, "ms",
                     goalText ("at most", worstLatencyGoal, 0, "ms"), worst <= worstLatencyGoal);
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
        const auto rate = (double) inWindow / 5.0;
        printFigure ("frame rate, 1 rack with every item dirty", rate, 1, "frames/s",
                     goalText ("at least", frameRateGoal, 1, "frames/s"), rate >= frameRateGoal);
    }

    double seconds (std::int64_t wholeSeconds, std::int64_t microseconds)
    {
        return (double) wholeSeconds + (double) microseconds / 1e6;
    }

    /** CPU time of every thread of this process. */
    double processCpuSeconds()
    {
        rusage usage {};
        ::getrusage (RUSAGE_SELF, &usage);
        return seconds (usage.ru_utime.tv_sec, usage.ru_utime.tv_usec) + seconds (usage.ru_stime.tv_sec, usage.ru_stime.tv_usec);
    }

    /** CPU time of the calling thread. */
    double threadCpuSeconds()
    {
        timespec time {};
        ::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &time);
        return seconds (time.tv_sec, time.tv_nsec / 1000);
    }

    /** What `idleWakers` threads that do nothing but wake every 60 ms cost on this machine, in
        percent of one core: the floor under the idle rack threads, whose passes are 60 ms apart. */
    double wakeupFloorPercent()
    {
        std::vector<double> percents ((std::size_t) idleWakers);
        std::vector<std::thread> wakers;

        for (auto& percent : percents)
        {
            wakers.emplace_back ([&percent]
            {
                juce::WaitableEvent event;
                const auto before = threadCpuSeconds();
                const auto start = Clock::now();

                for (int i = 0; i < 100; ++i)
                    event.wait ((int) passMilliseconds);

                percent = 100.0 * (threadCpuSeconds() - before)
                            / std::chrono::duration<double> (Clock::now() - start).count();
            });
        }

        for (auto& waker : wakers)
            waker.join();

        return std::accumulate (percents.begin(), percents.end(), 0.0);
    }

    void printIdleCpu()
    {
        const auto floor = wakeupFloorPercent();
        Racks racks (8);
        const int idleSeconds = 20;
        const auto cpuBefore = processCpuSeconds();   // the process's threads, the link readers included
        const auto start = Clock::now();

        for (int s = 0; s < idleSeconds; ++s)
        {
            for (int r = 0; r < 8; ++r)
                racks.data.pollPending[(std::size_t) r] = 1;   // as the top bar does every second

            std::this_thread::sleep_until (start + std::chrono::seconds (s + 1));
        }

        const auto wall = std::chrono::duration<double> (Clock::now() - start).count();
        const auto cpu = 100.0 * (processCpuSeconds() - cpuBefore) / wall;
        const auto goal = floor + idleCpuAboveFloor;
        printFigure ("idle CPU, 8 linked racks with 1 s polls, " + std::to_string (idleSeconds) + " s", cpu, 2,
                     "%", goalText ("at most", goal, 2, "% of one core"), cpu <= goal);
        std::cout << "    " << racks.units.frames().size() << " frames received; the goal is " << idleCpuAboveFloor
                  << " % of one core above the floor: " << idleWakers << " threads that only wake every "
                  << passMilliseconds << " ms cost " << std::fixed << std::setprecision (2) << floor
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
