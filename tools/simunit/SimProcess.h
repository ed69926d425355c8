#pragma once

#include "CommandConsole.h"
#include "ControlService.h"
#include "DiscoveryService.h"

#include <list>

/**
    Everything one simulated-unit process runs: its units, each unit's services, the frame log
    and the command console, all on one I/O thread.
*/
class SimProcess
{
public:
    SimProcess (const UnitProfiles&, const std::string& logPath);

    /** Runs until the input ends or a quit command. */
    void run();

private:
    struct Unit
    {
        Unit (boost::asio::io_context& io, const UnitProfile& profile, FrameLog& log)
            : state (profile), control (io, state, log), discovery (io, state.profile, log) {}

        SimUnit state;
        ControlService control;
        DiscoveryService discovery;
    };

    boost::asio::io_context io;
    FrameLog log;
    std::list<Unit> units;
    CommandConsole console;

    std::string execute (const std::string& line);
    Unit& unitAt (const std::string& address);
};
