#pragma once

#include "UnitWire.h"

#include <fstream>
#include <string>

/**
    The log that tests read: one line per event, flushed at once.

        <microseconds of the steady clock> <unit address> <connection> frame <header and payload in hex>
        <microseconds of the steady clock> <unit address> <connection> open
        <microseconds of the steady clock> <unit address> <connection> close

    "frame" is every frame a unit received, "open" and "close" each accepted and ended
    connection; <connection> numbers the connections of the process from 1. The steady clock is
    CLOCK_MONOTONIC, so other processes can compare the times.
*/
class FrameLog
{
public:
    explicit FrameLog (const std::string& path);

    /** The number of a newly accepted connection. */
    int newConnection()     { return ++connections; }

    void frame (const std::string& address, int connection, const Bytes& bytes);
    void event (const std::string& address, int connection, const char* what);

private:
    std::ofstream file;
    int connections = 0;

    void startLine (const std::string& address, int connection);
};
