#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

//==============================================================================
/**
    A simulated unit program (tools/simunit) run as a child process for one test: it starts
    the units given, sends them commands on the program's input and reads back its log of the
    frames the units received. Tests and benchmarks use it.
*/
class SimUnitProcess
{
public:
    /** One line of the unit program's log. */
    struct LogLine
    {
        std::chrono::steady_clock::time_point time;
        std::string address;
        int connection = 0;                 // numbered from 1 in the order they were accepted
        std::string kind;                   // "frame", "open" or "close"
        std::vector<std::uint8_t> bytes;    // a frame's header and payload

        /** The frame's bytes after the 8-byte header. */
        std::vector<std::uint8_t> payload() const;
    };

    /** Starts one unit per entry, each an option text of the program: "ip=127.0.0.2,name=A".
        A launcher (a command prefix such as the units' namespace runner) goes in front. */
    explicit SimUnitProcess (const std::vector<std::string>& units,
                             const std::vector<std::string>& launcher = {});

    /** Closes the program's input, which ends it, and removes its log. */
    ~SimUnitProcess();

    /** Sends one command line; throws std::runtime_error unless the program answers "ok". */
    void command (const std::string& line);

    /** Every line logged so far, in order; only those of one address if one is given. */
    std::vector<LogLine> log (const std::string& address = {}) const;

    /** The frames of the log, in order. */
    std::vector<LogLine> frames (const std::string& address = {}) const;

    /** Polls the log every 5 ms until the condition holds on it or the time-out passes. */
    bool waitForLog (const std::function<bool (const std::vector<LogLine>&)>& condition,
                     std::chrono::milliseconds timeout, const std::string& address = {}) const;

    /** Waits until at least `count` frames arrived at the address. */
    bool waitForFrames (std::size_t count, std::chrono::milliseconds timeout,
                        const std::string& address = {}) const;

private:
    std::string logPath;
    pid_t pid = -1;
    int toChild = -1;
    int fromChild = -1;

    std::string readLine();
};
