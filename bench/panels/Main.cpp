// Prints what the panels cost on the message thread: their timer ticks with nothing changed and
// forced, the unit-list refresh, and the paints of the idle window. See CMakeLists.txt for how
// to run it.

#include "PanelBench.h"
#include "helpers/TableOutput.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <iomanip>
#include <iostream>

namespace PanelBench
{
    namespace
    {
        struct Entry
        {
            std::string name;
            std::function<void()> run;
        };

        // The list is a function-local static, so it is built on first use. A Registration
        // constructed during static initialisation in another source file therefore finds it
        // ready, whichever file is initialised first.
        std::vector<Entry>& entries()
        {
            static std::vector<Entry> list;
            return list;
        }
    }

    // Only stores the function. main() runs it later, once JUCE is initialised, so work that needs
    // the message manager belongs inside `run`.
    Registration::Registration (std::string name, std::function<void()> run)
    {
        entries().push_back ({ std::move (name), std::move (run) });
    }

    // `count` must be at least 1, as the percentiles index into the sorted times. The goal is only
    // printed beside them, not compared.
    void printTimes (const std::string& what, int count, const std::function<void()>& step,
                     double goalMicroseconds)
    {
        std::vector<double> times;
        times.reserve ((std::size_t) count);

        for (int i = 0; i < count; ++i)
        {
            const auto start = Clock::now();
            step();
            times.push_back (std::chrono::duration<double, std::micro> (Clock::now() - start).count());
        }

        std::sort (times.begin(), times.end());
        // Truncates to a lower index without interpolating: with 100 times, the median is index 49
        // (from 49.5) and p99 is index 98 (from 98.01).
        const auto at = [&] (double q) { return times[(std::size_t) (q * (double) (times.size() - 1))]; };

        std::cout << std::left << std::setw (58) << what << std::right << std::fixed << std::setprecision (2)
                  << " median " << std::setw (9) << at (0.5) << " us   p99 " << std::setw (9) << at (0.99)
                  << " us   (goal <= " << goalMicroseconds << " us)\n";
    }

    void printFigure (const std::string& what, double value, const std::string& unit,
                      const std::string& goal)
    {
        std::cout << std::left << std::setw (58) << what << std::right << std::fixed << std::setprecision (2)
                  << " " << value << " " << unit << "   (goal " << goal << ")\n";
    }

    // Timer callbacks and repaints are delivered only while messages are dispatched, and main()
    // runs no loop of its own, so an entry that waits for them must call this, on the message
    // thread.
    void runMessageLoop (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
}

int main()
{
    const TableOutput table;
    // Must outlive every entry's run, as it sets up and shuts down the message manager.
    juce::ScopedJuceInitialiser_GUI framework;

    for (auto& entry : PanelBench::entries())
    {
        std::cout << "== " << entry.name << "\n";
        entry.run();
    }

    return 0;
}
