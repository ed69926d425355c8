#pragma once

#include "UnitWire.h"

#include <fstream>
#include <string>

/**
    The log that tests read: one line per event, flushed at once.

        <microseconds of the steady clock> <unit address> frame <header and payload in hex>
        <microseconds of the steady clock> <unit address> open
        <microseconds of the steady clock> <unit address> close

    "frame" is every frame a unit received, "open" and "close" each accepted and ended control
    connection. The steady clock is CLOCK_MONOTONIC, so other processes can compare the times.
*/
class FrameLog
{
public:
    explicit FrameLog (const std::string& path);

    void frame (const std::string& address, const Bytes& bytes);
    void event (const std::string& address, const char* what);

private:
    std::ofstream file;
    void startLine (const std::string& address);
};
