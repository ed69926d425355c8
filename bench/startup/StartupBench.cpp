#include "helpers/SpawnedProcess.h"
#include "helpers/X11Display.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <unistd.h>

// Prints, as the median of five runs, the time from launch to the window being mapped, the CPU
// used while idle over ten seconds and the peak resident memory of the application, beside the
// same figures for an empty window built from the same framework modules. Run it through
// bench/startup/run, which builds the Release programs and gives them a private display and
// network namespace.
namespace
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;

    constexpr int numRuns = 5;
    constexpr auto settleTime = 1s;
    constexpr auto idleTime = 10s;
    constexpr auto pauseBetweenRuns = 500ms;

    struct Figures
    {
        double startupMilliseconds = 0;
        double idleCpuPercent = 0;       // of one core
        double peakResidentMiB = 0;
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

    double peakResidentMiB (pid_t pid)
    {
        std::ifstream in ("/proc/" + std::to_string (pid) + "/status");

        for (std::string line; std::getline (in, line);)
            if (line.rfind ("VmHWM:", 0) == 0)
                return std::stod (line.substr (6)) / 1024.0;

        return 0;
    }

    std::optional<Figures> measureOnce (const X11Display& display, const char* path)
    {
        Figures figures;
        const auto launched = Clock::now();
        SpawnedProcess program (path);

        X11Display::waitFor ([&] { return ! display.windowsOfProcess (program.pid()).empty() || ! program.isRunning(); },
                             30s, 1ms);

        if (display.windowsOfProcess (program.pid()).empty())
        {
            std::fprintf (stderr, "%s showed no window:\n%s\n", path, program.errorOutput().c_str());
            return {};
        }

        figures.startupMilliseconds = std::chrono::duration<double, std::milli> (Clock::now() - launched).count();

        std::this_thread::sleep_for (settleTime);
        const auto ticksBefore = cpuTicks (program.pid());
        const auto idleStart = Clock::now();
        std::this_thread::sleep_for (idleTime);
        const auto ticksUsed = cpuTicks (program.pid()) - ticksBefore;
        const auto idleSeconds = std::chrono::duration<double> (Clock::now() - idleStart).count();

        figures.idleCpuPercent = 100.0 * (double) ticksUsed / (double) ::sysconf (_SC_CLK_TCK) / idleSeconds;
        figures.peakResidentMiB = peakResidentMiB (program.pid());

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

    void printRow (const char* what, const char* unit, double application, double floor, const char* goal)
    {
        std::printf ("%-26s %10.2f %-4s %10.2f %-4s %7.2f   %s\n",
                     what, application, unit, floor, unit, floor > 0 ? application / floor : 0.0, goal);
    }
}

int main()
{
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
        const auto emptyWindow = measureOnce (display, QDX_EMPTY_WINDOW_PATH);
        const auto program = measureOnce (display, QDX_APP_PATH);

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

    std::printf ("Start-up, median of %d runs (%s build)\n", numRuns,
                #if defined (NDEBUG)
                 "optimised"
                #else
                 "debug"
                #endif
                );
    std::printf ("%-26s %15s %15s %7s\n", "", "application", "empty window", "ratio");
    printRow ("launch to window mapped", "ms",
              medianOf (application, &Figures::startupMilliseconds), medianOf (floor, &Figures::startupMilliseconds),
              "goal: ratio at most 1.5");
    printRow ("CPU while idle, 10 s", "%",
              medianOf (application, &Figures::idleCpuPercent), medianOf (floor, &Figures::idleCpuPercent),
              "goal: application below 0.5 % of one core");
    printRow ("peak resident memory", "MiB",
              medianOf (application, &Figures::peakResidentMiB), medianOf (floor, &Figures::peakResidentMiB), "");
    std::printf ("CPU while idle above the empty window: %.2f %% of one core\n",
                 medianOf (application, &Figures::idleCpuPercent) - medianOf (floor, &Figures::idleCpuPercent));
    return 0;
}
