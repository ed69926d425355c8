#pragma once

#include "helpers/SimUnitProcess.h"

#include <memory>
#include <string>
#include <vector>

//==============================================================================
/**
    The private /24 of scripts/isolated as a test sees it: the test process sits at host 1 on
    its side, and simulated units get addresses on the far side of the veth pair, in the units'
    namespace, where a scan finds them. Addresses that a test adds (on either side) are removed
    again when the object goes.
*/
class UnitsNetwork
{
public:
    UnitsNetwork() = default;
    ~UnitsNetwork();

    /** The address of a host number in the private /24, e.g. "10.77.31.20"; network 1 is a
        second /24 beside it, e.g. "10.77.32.20", which a test can put on both sides too. */
    static std::string address (int host, int network = 0);

    /** The app side's own interface entry: its name, e.g. "qdx0". */
    static std::string appInterface();

    /** Puts the hosts' addresses on the units' side, reachable at once. */
    void addUnitAddresses (const std::vector<int>& hosts, int network = 0);

    /** Gives the test's own side one more address in the /24 (or in the second one). */
    void addAppAddress (int host, int network = 0);

    /** Starts a simulated unit program in the units' namespace; each entry is one unit's
        option text, "ip=...,name=...". */
    std::unique_ptr<SimUnitProcess> startUnits (const std::vector<std::string>& units) const;

private:
    std::vector<std::string> unitCommands, appCommands;

    static void runIpBatch (const std::string& launcher, const std::vector<std::string>& commands);
};
