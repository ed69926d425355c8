#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

//==============================================================================
/**
    A program that a test starts and watches from outside: its standard output and error go to
    temporary files, and it runs in a process group of its own so that nothing it does reaches the
    test. A program still running when this object goes is killed.
*/
class SpawnedProcess
{
public:
    /** Starts the program at `path` with the given arguments; check isRunning() afterwards. */
    explicit SpawnedProcess (const std::string& path, const std::vector<std::string>& arguments = {});
    ~SpawnedProcess();

    pid_t pid() const noexcept     { return processId; }
    bool isRunning();

    void sendSignal (int signalNumber);

    /** Waits up to `timeout` for the program to end. Returns its exit status, or 128 plus the
        signal that ended it; nothing when it is still running. */
    std::optional<int> waitForExit (std::chrono::milliseconds timeout);

    std::string standardOutput() const;
    std::string errorOutput() const;

private:
    bool reap (bool block);

    pid_t processId = -1;
    std::optional<int> exitStatus;
    std::string outputPath, errorPath;

    SpawnedProcess (const SpawnedProcess&) = delete;
    SpawnedProcess& operator= (const SpawnedProcess&) = delete;
};
