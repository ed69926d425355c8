#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

//==============================================================================
/**
    The figures of the panel benchmark. Each source file of the benchmark registers the
    measurements of one panel with a static PanelBench::Registration; the program runs them in
    registration order on the message thread, with the framework's GUI initialised.
*/
namespace PanelBench
{
    using Clock = std::chrono::steady_clock;

    /** Runs `step` `count` times and prints the median and 99th percentile of one run, in
        microseconds, with the goal beside them. */
    void printTimes (const std::string& what, int count, const std::function<void()>& step,
                     double goalMicroseconds);

    /** Prints one figure that is not a time. */
    void printFigure (const std::string& what, double value, const std::string& unit,
                      const std::string& goal);

    /** A panel's measurements, run once by the program's main. */
    struct Registration
    {
        Registration (std::string name, std::function<void()> run);
    };

    /** Runs the framework's message loop for the given time. */
    void runMessageLoop (int milliseconds);
}
