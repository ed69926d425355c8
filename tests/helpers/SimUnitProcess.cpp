/*
 * Runs the simulated unit program as a child and talks to it over two channels: command lines and
 * their answers go through its standard input and output, while received frames are read from a
 * log file. The constructor returns only after the program has said "ready", and each command
 * waits for its answer, so the two sides stay in step. The log queries read the file afresh on
 * every call and need no answer from the program.
 */
#include "helpers/SimUnitProcess.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
    // The process id keeps test processes running side by side apart, and the counter keeps
    // objects within one process apart: the second one in process 4711 gets
    // "qdx-simunit-4711-2.log".
    std::string newLogPath()
    {
        static std::atomic<int> counter { 0 };
        return std::filesystem::temp_directory_path().string() + "/qdx-simunit-" + std::to_string (::getpid()) + "-"
                 + std::to_string (++counter) + ".log";
    }

    // Takes two digits at a time, so "0a1f" gives 10 and 31. A single digit left at the end is
    // dropped, and a pair that does not start with a hex digit makes std::stoul throw.
    std::vector<std::uint8_t> decodeHex (const std::string& text)
    {
        std::vector<std::uint8_t> bytes;

        for (std::size_t i = 0; i + 1 < text.size(); i += 2)
            bytes.push_back ((std::uint8_t) std::stoul (text.substr (i, 2), nullptr, 16));

        return bytes;
    }
}

std::vector<std::uint8_t> SimUnitProcess::LogLine::payload() const
{
    constexpr std::size_t headerSize = 8;
    // A frame of 11 bytes gives the last 3; one of 8 bytes or fewer gives an empty payload.
    return bytes.size() > headerSize ? std::vector<std::uint8_t> (bytes.begin() + headerSize, bytes.end())
                                     : std::vector<std::uint8_t>();
}

SimUnitProcess::SimUnitProcess (const std::vector<std::string>& units, const std::vector<std::string>& launcher)
    : logPath (newLogPath())
{
    auto args = launcher;
    args.insert (args.end(), { QDX_SIMUNIT_PATH, "--log", logPath });

    for (auto& unit : units)
    {
        args.push_back ("--unit");
        args.push_back (unit);
    }

    // These pointers refer to the strings inside args, so args must not change between here and
    // the spawn.
    std::vector<char*> argv;

    for (auto& arg : args)
        argv.push_back (arg.data());

    argv.push_back (nullptr);

    // The input is a socket pair, so a write to a program that has ended fails with MSG_NOSIGNAL
    // instead of raising SIGPIPE: the process keeps the default action, under which a SIGPIPE
    // from the code under test ends the test.
    int input[2], output[2];

    if (::socketpair (AF_UNIX, SOCK_STREAM, 0, input) != 0 || ::pipe (output) != 0)
        throw std::runtime_error ("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, output[1], STDOUT_FILENO);
    // The child must not keep the parent's end of its own input: with a copy open, it would never
    // see end of file when the destructor closes toChild.
    posix_spawn_file_actions_addclose (&actions, input[1]);
    posix_spawn_file_actions_addclose (&actions, output[0]);
    const auto result = ::posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    ::close (input[0]);
    ::close (output[1]);
    // The child's ends are closed in this process by now. Holding on to output[1] would keep
    // readLine() waiting for ever after the program has ended.
    toChild = input[1];
    fromChild = output[0];

    if (result != 0)
        throw std::runtime_error ("cannot start " + args[0]);

    // Blocks until the program prints a line or ends; ending early gives an empty or partial line,
    // which is reported as a failed start.
    const auto first = readLine();

    if (first != "ready")
        throw std::runtime_error ("the simulated unit did not start: '" + first + "'");
}

SimUnitProcess::~SimUnitProcess()
{
    ::close (toChild);

    // Gives the program up to 200 × 10 ms, about 2 s, to end by itself after its input has closed.
    // The loop also stops as soon as waitpid has collected it.
    for (int i = 0; i < 200 && ::waitpid (pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    if (::kill (pid, 0) == 0)
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
    }

    ::close (fromChild);
    std::remove (logPath.c_str());
}

// Reads one byte at a time so that nothing beyond the newline is taken from the pipe and lost to
// the next call. End of file or a read error returns what has arrived so far.
std::string SimUnitProcess::readLine()
{
    std::string line;
    char c = 0;

    while (::read (fromChild, &c, 1) == 1 && c != '\n')
        line += c;

    return line;
}

void SimUnitProcess::command (const std::string& line)
{
    const auto text = line + "\n";

    if (::send (toChild, text.data(), text.size(), MSG_NOSIGNAL) != (ssize_t) text.size())
        throw std::runtime_error ("the simulated unit has ended");

    // Exactly one answer line is read per command; leaving one unread would make the next command
    // take it for its own.
    const auto answer = readLine();

    if (answer != "ok")
        throw std::runtime_error ("simulated unit command '" + line + "': " + answer);
}

std::vector<SimUnitProcess::LogLine> SimUnitProcess::log (const std::string& address) const
{
    std::vector<LogLine> lines;
    std::ifstream file (logPath);
    std::stringstream whole;
    whole << file.rdbuf();
    auto content = whole.str();
    // "a\nb" becomes "a\n". Without any newline, find_last_of returns npos, adding 1 wraps to 0,
    // and the whole text is erased.
    content.erase (content.find_last_of ('\n') + 1);   // drop a line still being written
    std::istringstream complete (content);
    std::string text;

    while (std::getline (complete, text))
    {
        std::istringstream words (text);
        long long micros = 0;
        LogLine line;
        std::string hex;

        // A line lacking any of the first four fields is skipped. The hex field may be missing,
        // which leaves bytes empty.
        if (! (words >> micros >> line.address >> line.connection >> line.kind))
            continue;

        words >> hex;
        // Takes the logged number as microseconds since the steady clock's epoch.
        line.time = std::chrono::steady_clock::time_point (std::chrono::microseconds (micros));
        line.bytes = decodeHex (hex);

        if (address.empty() || line.address == address)
            lines.push_back (std::move (line));
    }

    return lines;
}

std::vector<SimUnitProcess::LogLine> SimUnitProcess::frames (const std::string& address) const
{
    auto lines = log (address);
    lines.erase (std::remove_if (lines.begin(), lines.end(), [] (auto& l) { return l.kind != "frame"; }),
                 lines.end());
    return lines;
}

bool SimUnitProcess::waitForLog (const std::function<bool (const std::vector<LogLine>&)>& condition,
                                 std::chrono::milliseconds timeout, const std::string& address) const
{
    const auto end = std::chrono::steady_clock::now() + timeout;

    for (;;)
    {
        // The condition is tested before the time, so it is checked at least once even with a
        // timeout of zero.
        if (condition (log (address)))
            return true;

        if (std::chrono::steady_clock::now() > end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

bool SimUnitProcess::waitForFrames (std::size_t count, std::chrono::milliseconds timeout,
                                    const std::string& address) const
{
    // Counts frames since the program started, not since this call, so a caller waiting for 2 more
    // after 3 must ask for 5.
    return waitForLog ([count] (auto& lines)
                       {
                           return (std::size_t) std::count_if (lines.begin(), lines.end(),
                                                               [] (auto& l) { return l.kind == "frame"; }) >= count;
                       },
                       timeout, address);
}
