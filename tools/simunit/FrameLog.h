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

    The discovery service writes lines of the same form with its own kinds:

        ... discovery-open                      a connection to port 51000 accepted
        ... discovery-request <hex>             one whole request, header and payload
        ... identify                            the request was an identify
        ... discovery-reply <hex>               the bytes answered (10 when answering short)
        ... discovery-close [<hex>]             the connection ended; any bytes of an
                                                unfinished request follow
*/
class FrameLog
{
public:
    explicit FrameLog (const std::string& path);

    /** The number of a newly accepted connection. */
    int newConnection()     { return ++connections; }

    void frame (const std::string& address, int connection, const Bytes& bytes);
    void event (const std::string& address, int connection, const char* what);

    /** A line of the given kind, with the bytes in hex when there are any. */
    void entry (const std::string& address, int connection, const char* kind, const Bytes& bytes = {});

private:
    std::ofstream file;
    int connections = 0;

    void startLine (const std::string& address, int connection);
};
