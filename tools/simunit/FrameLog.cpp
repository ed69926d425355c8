/*
 * Appends the text lines that tests read. Each writer calls startLine() for the time, address and
 * connection number, then adds its own words and ends with std::endl, whose flush lets another
 * process read the line at once.
 */
#include "FrameLog.h"

#include "Hex.h"

#include <chrono>
#include <stdexcept>

// Append mode keeps the lines of earlier runs in the same file.
FrameLog::FrameLog (const std::string& path) : file (path, std::ios::out | std::ios::app)
{
    if (! file)
        throw std::runtime_error ("cannot open the log " + path);
}

void FrameLog::startLine (const std::string& address, int connection)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    file << std::chrono::duration_cast<std::chrono::microseconds> (now).count() << ' ' << address << ' ' << connection;
}

void FrameLog::frame (const std::string& address, int connection, const Bytes& bytes)
{
    startLine (address, connection);
    file << " frame " << Hex::encode (bytes) << std::endl;
}

void FrameLog::event (const std::string& address, int connection, const char* what)
{
    startLine (address, connection);
    file << ' ' << what << std::endl;
}

void FrameLog::entry (const std::string& address, int connection, const char* kind, const Bytes& bytes)
{
    startLine (address, connection);
    file << ' ' << kind;

    // Without bytes the line ends at its kind, with no trailing space.
    if (! bytes.empty())
        file << ' ' << Hex::encode (bytes);

    file << std::endl;
}
