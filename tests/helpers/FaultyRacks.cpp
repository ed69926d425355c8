/*
 * Sets up eight racks against simulated units on loopback addresses and turns a row of the fault
 * table into commands for one unit. The constructor fills a slot's address and its assignment in
 * both directions before it creates that slot's thread. The link and indicator checks then read
 * the same shared data that the threads were given.
 */
#include "helpers/FaultyRacks.h"

namespace
{
    std::vector<std::string> unitOptions()
    {
        std::vector<std::string> options;

        for (int r = 0; r < FaultyRacks::numRacks; ++r)
            options.push_back ("ip=" + FaultyRacks::unitAddress (r));

        return options;
    }
}

const std::array<FaultyRacks::Fault, FaultyRacks::numRacks> FaultyRacks::faults
{{
    { "drops its links and hangs up on new ones", { "hangup on", "drop" },  { "hangup off" } },
    { "drops its links and refuses new ones",     { "refuse on", "drop" },  { "refuse off" } },
    { "goes silent",                              { "silent on" },          { "silent off" } },
    { "stops reading",                            { "stall on" },           { "stall off" } },
    { "vanishes without closing",                 { "vanish on" },          { "vanish off" } },
    { "sends a wrong magic",                      { "raw 390b000003000000000000" },        {} },
    { "declares a huge length",                   { "raw 380b0000f0ffff7f" },              {} },
    { "stops half-way in a frame",                { "half 0003000011111111111111111111" }, {} },
}};

FaultyRacks::FaultyRacks() : units (unitOptions())
{
    for (int r = 0; r < numRacks; ++r)
    {
        const auto slot = (std::size_t) r;
        data.racks[slot].ipText = unitAddress (r);
        data.unitOfRack[slot] = r;
        data.rackOfUnit[slot] = r;
        data.addressChanged[slot] = 1;
        // Created last in each slot, since the thread starts at once and could otherwise find its
        // slot half filled.
        threads[slot] = std::make_unique<RackComms> (&data, r);
    }
}

std::string FaultyRacks::unitAddress (int rack)
{
    return "127.0.0." + std::to_string (2 + rack);
}

bool FaultyRacks::linked (int rack) const
{
    return data.racks[(std::size_t) rack].values[ParamRow::adat] == 1;
}

bool FaultyRacks::allLinked() const
{
    for (int r = 0; r < numRacks; ++r)
        if (! linked (r))
            return false;

    return true;
}

bool FaultyRacks::indicatorsAre (int rack, int value) const
{
    for (auto& indicator : data.indicators[(std::size_t) rack])
        if (indicator != value)
            return false;

    return true;
}

void FaultyRacks::command (int rack, const std::vector<std::string>& commands)
{
    for (auto& c : commands)
    {
        const auto verb = c.substr (0, c.find (' '));
        units.command (verb + " " + unitAddress (rack) + c.substr (verb.size()));
    }
}
