/*
 * Starts a program with its input empty and its output and errors sent to two temporary files,
 * then follows it by polling waitpid. The exit status is collected once, in reap(), and kept in
 * exitStatus; isRunning(), waitForExit() and the destructor all rely on that stored value. The
 * files last until the object is destroyed, so the output can still be read after the program has
 * ended.
 */
#include "helpers/SpawnedProcess.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    std::string makeTemporaryFile (const char* stem)
    {
        const char* folder = std::getenv ("TMPDIR");
        std::string path = std::string (folder != nullptr ? folder : "/tmp") + "/" + stem + ".XXXXXX";
        // mkstemp replaces the X characters in path itself and creates the file, which is why the
        // child can later open it by name without O_CREAT.
        const int fd = ::mkstemp (path.data());

        if (fd >= 0)
            ::close (fd);

        return path;
    }

    std::string readWholeFile (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
}

SpawnedProcess::SpawnedProcess (const std::string& path, const std::vector<std::string>& arguments)
    : outputPath (makeTemporaryFile ("qdx-stdout")),
      errorPath (makeTemporaryFile ("qdx-stderr"))
{
    std::vector<std::string> words { path };
    words.insert (words.end(), arguments.begin(), arguments.end());

    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init (&files);
    posix_spawn_file_actions_addopen (&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&files, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen (&files, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_TRUNC, 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    // Blocked and ignored signals pass on to a started program, so the child gets an empty mask
    // and default handling of SIGTERM and SIGINT. Group 0 below means a new group numbered after
    // the child's own pid.
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup (&attributes, 0);

    sigset_t signals;
    sigemptyset (&signals);
    // The set serves twice: still empty as the mask here, then filled with the signals to reset.
    posix_spawnattr_setsigmask (&attributes, &signals);
    sigaddset (&signals, SIGTERM);
    sigaddset (&signals, SIGINT);
    posix_spawnattr_setsigdefault (&attributes, &signals);

    // With -1 the object counts as not running and waitForExit() returns nothing.
    if (::posix_spawn (&processId, path.c_str(), &files, &attributes, argv.data(), environ) != 0)
        processId = -1;

    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&files);
}

SpawnedProcess::~SpawnedProcess()
{
    if (isRunning())
    {
        ::kill (processId, SIGKILL);
        reap (true);
    }

    ::unlink (outputPath.c_str());
    ::unlink (errorPath.c_str());
}

bool SpawnedProcess::isRunning()
{
    // The order matters: waitpid with a pid of -1 would collect any child of the test, and a child
    // already collected must not be waited for again.
    return processId > 0 && ! exitStatus.has_value() && ! reap (false);
}

void SpawnedProcess::sendSignal (int signalNumber)
{
    if (isRunning())
        ::kill (processId, signalNumber);
}

std::optional<int> SpawnedProcess::waitForExit (std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    while (isRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

    return exitStatus;
}

bool SpawnedProcess::reap (bool block)
{
    int status = 0;

    // Without blocking, waitpid returns 0 while the program still runs, which also ends here as
    // false.
    if (::waitpid (processId, &status, block ? 0 : WNOHANG) != processId)
        return false;

    // A program ended by SIGKILL, signal 9, is reported as 137.
    exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    return true;
}

std::string SpawnedProcess::standardOutput() const   { return readWholeFile (outputPath); }
std::string SpawnedProcess::errorOutput() const      { return readWholeFile (errorPath); }
