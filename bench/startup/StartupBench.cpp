#include "comms/NetworkDiscovery.h"
#include "helpers/SpawnedProcess.h"
#include "helpers/X11Display.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <unistd.h>

// Prints, as the median of five runs, the time from launch to the window being mapped, the CPU
// of the application's start-up sweep (its discovery's I/O, scan and probe threads), the CPU it
// uses while idle over ten seconds once that sweep has ended and its peak resident memory, beside
// the same figures for an empty window built from the same framework modules, each with its goal
// and whether it is met. Run it through bench/startup/run, which builds the optimised programs
// and gives them a private display and network namespace, or after scripts/demo has built them:
//
//   scripts/isolated scripts/with-test-home scripts/with-display build/release/bench/startup/qdx_startup_bench
namespace
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;

    constexpr int numRuns = 5;
    constexpr auto settleTime = 1s;
    constexpr auto idleTime = 10s;
    constexpr auto pauseBetweenRuns = 500ms;
    constexpr auto sweepTimeLimit = 30s;
    constexpr auto sweepSampleInterval = 5ms;

    // The private namespace has one /24 besides loopback: its sweep starts one probe thread for
    // each of the other 253 hosts, all at once, and joins them all at its end.
    constexpr long probeThreads = 253;

    constexpr double launchRatioGoal = 1.2;         // application over empty window
    constexpr double sweepCpuGoal = 5.0;            // percent of one core
    constexpr double idleCpuAboveFloorGoal = 0.5;   // percent of one core above the empty window
    constexpr double peakMemoryGoal = 32.0;         // MB

    struct Figures
    {
        double startupMilliseconds = 0;
        double sweepCpuPercent = 0;          // of one core, the discovery's threads
        double sweepProcessCpuPercent = 0;   // of one core, the whole process
        double sweepSeconds = 0;
        double idleCpuPercent = 0;           // of one core
        double peakResidentMB = 0;
    };

    /** User plus system CPU time of every thread the process has run, in clock ticks. */
    long cpuTicks (pid_t pid)
    {
        std::ifstream in ("/proc/" + std::to_string (pid) + "/stat");
        const std::string line ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        const auto afterName = line.rfind (')');

        if (afterName == std::string::npos)
            return 0;

        // After the name: state (field 3) ... utime (field 14), stime (field 15).
        std::istringstream fields (line.substr (afterName + 2));
        std::string field;
        long userTicks = 0, systemTicks = 0;

        for (int number = 3; number <= 15 && fields >> field; ++number)
        {
            if (number == 14) userTicks = std::stol (field);
            if (number == 15) systemTicks = std::stol (field);
        }

        return userTicks + systemTicks;
    }

    double cpuSeconds (long ticks)
    {
        return (double) ticks / (double) ::sysconf (_SC_CLK_TCK);
    }

    double cpuPercent (long ticks, double seconds)
    {
        return 100.0 * cpuSeconds (ticks) / seconds;
    }

    using ThreadSeconds = std::map<std::string, double>;

    /** CPU seconds so far of each thread that the process runs now, by thread id, but the
        discovery's I/O and scan threads (and the probe threads, which take the scan thread's name). */
    ThreadSeconds otherThreadSeconds (pid_t pid)
    {
        namespace fs = std::filesystem;
        ThreadSeconds threads;
        std::error_code error;

        for (fs::directory_iterator task ("/proc/" + std::to_string (pid) + "/task", error), end;
             ! error && task != end; task.increment (error))
        {
            std::ifstream nameFile (task->path() / "comm"), schedstat (task->path() / "schedstat");
            std::string name;
            double nanoseconds = 0;

            if (std::getline (nameFile, name) && schedstat >> nanoseconds
                 && name != NetworkDiscovery::ioThreadName && name != NetworkDiscovery::scanThreadName)
                threads[task->path().filename().string()] = nanoseconds / 1e9;
        }

        return threads;
    }

    /** A number of /proc/PID/status, e.g. "VmHWM:" in kB or "Threads:"; 0 when it is not there. */
    long processStatus (pid_t pid, const std::string& key)
    {
        std::ifstream in ("/proc/" + std::to_string (pid) + "/status");

        for (std::string line; std::getline (in, line);)
            if (line.rfind (key, 0) == 0)
                return std::stol (line.substr (key.size()));

        return 0;
    }

    /** Follows the start-up sweep of a program from its launch by the program's thread count:
        the sweep's probe threads appear together and are all gone when it has ended. */
    struct SweepWatch
    {
        struct Sample
        {
            Clock::time_point time;
            long threads, ticks;
            ThreadSeconds otherThreads;   // looked at only while no probe threads run
        };

        struct Cpu
        {
            double processSeconds, discoverySeconds, seconds;
        };

        explicit SweepWatch (pid_t processId) : pid (processId) {}

        /** Takes a sample; true once the sweep has ended. */
        bool update()
        {
            const auto threads = processStatus (pid, "Threads:");
            samples.push_back ({ Clock::now(), threads, cpuTicks (pid),
                                 threads < probeThreads ? otherThreadSeconds (pid) : ThreadSeconds {} });
            peak = std::max (peak, samples.back().threads);
            return peak >= probeThreads && samples.back().threads <= peak - probeThreads;
        }

        /** From the last sample before the probe threads came to the first after they had
            gone: the CPU of the process and of its discovery's threads (the process's less the
            threads' beside them), and that time, all in seconds. */
        Cpu cpu() const
        {
            const auto& end = samples.back();
            const auto peakSample = std::find_if (samples.begin(), samples.end(),
                                                  [this] (const Sample& s) { return s.threads == peak; });
            const auto start = std::find_if (std::make_reverse_iterator (peakSample), samples.rend(),
                                             [&end] (const Sample& s) { return s.threads <= end.threads; });
            const auto& first = start != samples.rend() ? *start : samples.front();
            const auto seconds = std::chrono::duration<double> (end.time - first.time).count();
            const auto process = cpuSeconds (end.ticks - first.ticks);
            auto others = 0.0;

            for (const auto& [thread, threadSeconds] : end.otherThreads)
            {
                const auto before = first.otherThreads.find (thread);
                others += threadSeconds - (before != first.otherThreads.end() ? before->second : 0.0);
            }

            return { process, process - others, seconds };
        }

        const pid_t pid;
        long peak = 0;
        std::vector<Sample> samples;
    };

    /** Measures one launch; a program with a start-up sweep is measured idle once it has ended. */
    std::optional<Figures> measureOnce (const X11Display& display, const char* path, bool sweepsAtStart)
    {
        Figures figures;
        const auto launched = Clock::now();
        SpawnedProcess program (path);
        SweepWatch sweep (program.pid());
        bool sweepEnded = false;

        X11Display::waitFor ([&]
                             {
                                 sweepEnded = sweepsAtStart && (sweepEnded || sweep.update());
                                 return ! display.windowsOfProcess (program.pid()).empty() || ! program.isRunning();
                             },
                             30s, 1ms);

        if (display.windowsOfProcess (program.pid()).empty())
        {
            std::fprintf (stderr, "%s showed no window:\n%s\n", path, program.errorOutput().c_str());
            return {};
        }

        figures.startupMilliseconds = std::chrono::duration<double, std::milli> (Clock::now() - launched).count();

        if (sweepsAtStart)
        {
            if (! sweepEnded && ! X11Display::waitFor ([&] { return sweep.update() || ! program.isRunning(); },
                                                       sweepTimeLimit, sweepSampleInterval))
            {
                std::fprintf (stderr, "%s: no start-up sweep ended within %d s (peak of %ld threads)\n", path,
                              (int) std::chrono::seconds (sweepTimeLimit).count(), sweep.peak);
                return {};
            }

            const auto cpu = sweep.cpu();
            figures.sweepSeconds = cpu.seconds;
            figures.sweepCpuPercent = 100.0 * cpu.discoverySeconds / cpu.seconds;
            figures.sweepProcessCpuPercent = 100.0 * cpu.processSeconds / cpu.seconds;
        }

        std::this_thread::sleep_for (settleTime);
        const auto ticksBefore = cpuTicks (program.pid());
        const auto idleStart = Clock::now();
        std::this_thread::sleep_for (idleTime);
        const auto ticksUsed = cpuTicks (program.pid()) - ticksBefore;

        figures.idleCpuPercent = cpuPercent (ticksUsed, std::chrono::duration<double> (Clock::now() - idleStart).count());
        figures.peakResidentMB = (double) processStatus (program.pid(), "VmHWM:") * 1024.0 / 1e6;

        if (! program.isRunning())
        {
            std::fprintf (stderr, "%s ended while it was measured:\n%s\n", path, program.errorOutput().c_str());
            return {};
        }

        program.sendSignal (SIGTERM);
        program.waitForExit (5s);
        std::this_thread::sleep_for (pauseBetweenRuns);
        return figures;
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }

    std::string number (double value, int decimals)
    {
        std::ostringstream text;
        text << std::fixed << std::setprecision (decimals) << value;
        return text.str();
    }

    void printLine (const std::string& what, const std::string& application, const std::string& floor,
                    const std::string& goal, const std::string& verdict)
    {
        std::printf ("%-44s %14s %14s   %-62s %s\n", what.c_str(), application.c_str(), floor.c_str(),
                     goal.c_str(), verdict.c_str());
    }

    /** One row of the table: the application's figure, the empty window's (where it has one),
        the goal and whether it is met. */
    void printRow (const std::string& what, double application, std::optional<double> floor, int decimals,
                   const std::string& unit, const std::string& goal, bool met)
    {
        printLine (what, number (application, decimals) + " " + unit,
                   floor ? number (*floor, decimals) + " " + unit : "-", goal, met ? "met" : "NOT MET");
    }
}

int main()
{
    if (std::getenv ("QDX_SUBNET") == nullptr)
    {
        std::fprintf (stderr, "the application sweeps its networks at start: run this through bench/startup/run\n");
        return 2;
    }

    const X11Display display;

    if (! display.isOpen())
    {
        std::fprintf (stderr, "no X display: run it through bench/startup/run\n");
        return 2;
    }

    std::vector<Figures> application, floor;

    for (int run = 1; run <= numRuns; ++run)
    {
        std::fprintf (stderr, "run %d of %d\n", run, numRuns);
        const auto emptyWindow = measureOnce (display, QDX_EMPTY_WINDOW_PATH, false);
        const auto program = measureOnce (display, QDX_APP_PATH, true);

        if (! emptyWindow || ! program)
            return 1;

        floor.push_back (*emptyWindow);
        application.push_back (*program);
    }

    const auto medianOf = [] (const std::vector<Figures>& runs, double Figures::* figure)
    {
        std::vector<double> values;
        for (const auto& r : runs)
            values.push_back (r.*figure);
        return median (values);
    };

    const auto launch = medianOf (application, &Figures::startupMilliseconds);
    const auto launchFloor = medianOf (floor, &Figures::startupMilliseconds);
    const auto sweepCpu = medianOf (application, &Figures::sweepCpuPercent);
    const auto sweepProcessCpu = medianOf (application, &Figures::sweepProcessCpuPercent);
    const auto idle = medianOf (application, &Figures::idleCpuPercent);
    const auto idleFloor = medianOf (floor, &Figures::idleCpuPercent);
    const auto memory = medianOf (application, &Figures::peakResidentMB);

    const auto settleSeconds = number ((double) std::chrono::seconds (settleTime).count(), 0);
    const auto idleSeconds = number ((double) std::chrono::seconds (idleTime).count(), 0);

    std::printf ("Start-up, median of %d runs (%s build)\n", numRuns,
                #if defined (NDEBUG)
                 "optimised"
                #else
                 "debug"
                #endif
                );
    printLine ("", "application", "empty window", "goal", "verdict");
    printRow ("launch to window mapped", launch, launchFloor, 1, "ms",
              "at most " + number (launchRatioGoal, 1) + "x the empty window (now " + number (launch / launchFloor, 2) + "x)",
              launch <= launchRatioGoal * launchFloor);
    printRow ("CPU of the start-up sweep, " + number (medianOf (application, &Figures::sweepSeconds), 1) + " s",
              sweepCpu, {}, 1, "%",
              "at most " + number (sweepCpuGoal, 0) + " % of one core (" + number (sweepProcessCpu, 1) + " % in all)",
              sweepCpu <= sweepCpuGoal);
    printRow ("CPU while idle, " + idleSeconds + " s", idle, idleFloor, 2, "%",
              "at most " + number (idleCpuAboveFloorGoal, 1) + " % of one core above the empty window (now "
                  + (idle >= idleFloor ? "+" : "") + number (idle - idleFloor, 2) + ")",
              idle - idleFloor <= idleCpuAboveFloorGoal);
    printRow ("peak resident memory", memory, medianOf (floor, &Figures::peakResidentMB), 1, "MB",
              "under " + number (peakMemoryGoal, 0) + " MB", memory < peakMemoryGoal);
    std::printf ("The sweep's CPU is that of its discovery's I/O, scan and probe threads while the probe threads\n"
                 "exist: the application's in all less that of its other threads, the message thread among them,\n"
                 "which builds and first paints the window meanwhile. Idle time starts %s s after the start-up\n"
                 "sweep has ended (the empty window's: %s s after it was mapped).\n",
                 settleSeconds.c_str(), settleSeconds.c_str());
    return 0;
}
