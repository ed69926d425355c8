#pragma once

#include "comms/RackComms.h"
#include "helpers/SimUnitProcess.h"

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

//==============================================================================
/**
    Eight rack slots, each assigned to a simulated unit of its own at 127.0.0.(2 + rack), with
    their rack control threads, which start at once; and a fault for each unit, rack r's in row
    r of `faults`. The fault-matrix tests and the soak benchmark use it.
*/
class FaultyRacks
{
public:
    static constexpr int numRacks = 8;

    /** A unit's fault: the unit commands (without the address) that start and end it; a fault
        that is one bad frame has no end. */
    struct Fault
    {
        const char* name;
        std::vector<std::string> on, off;
    };

    static const std::array<Fault, numRacks> faults;

    FaultyRacks();

    static std::string unitAddress (int rack);

    bool linked (int rack) const;
    bool allLinked() const;

    /** True when all of the rack's indicators hold the value. */
    bool indicatorsAre (int rack, int value) const;

    void startFault (int rack)      { command (rack, faults[(std::size_t) rack].on); }
    void endFault (int rack)        { command (rack, faults[(std::size_t) rack].off); }

    /** Sends each command to the rack's unit, with the unit's address after the first word. */
    void command (int rack, const std::vector<std::string>& commands);

    SimUnitProcess units;
    RackData data;
    std::array<std::unique_ptr<RackComms>, numRacks> threads;
};
