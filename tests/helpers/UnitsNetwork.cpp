/*
 * Adds IP addresses for simulated units and for the application's side by feeding command lines to
 * the ip tool, and starts units through the launcher named in the environment. Each added address
 * also records its matching delete command, which the destructor runs. The environment variables
 * are read when needed, and a missing one throws.
 */
#include "helpers/UnitsNetwork.h"

#include "comms/NetworkDiscovery.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace
{
    std::string environment (const char* name)
    {
        const char* value = std::getenv (name);

        if (value == nullptr)
            throw std::runtime_error (std::string (name) + " is not set: run the test through scripts/isolated");

        return value;
    }

    std::vector<std::string> words (const std::string& text)
    {
        std::istringstream stream (text);
        std::vector<std::string> result;

        for (std::string word; stream >> word; )
            result.push_back (word);

        return result;
    }

    std::string addressCommand (const char* verb, int host, int network, const std::string& device)
    {
        return std::string ("addr ") + verb + " " + UnitsNetwork::address (host, network) + "/24 dev " + device;
    }
}

UnitsNetwork::~UnitsNetwork()
{
    // Reading the environment or starting ip can throw, and an exception leaving a destructor
    // would end the program.
    try
    {
        if (! unitCommands.empty())
            runIpBatch (environment ("QDX_UNITS_EXEC"), unitCommands);

        runIpBatch ({}, appCommands);
    }
    catch (const std::exception&)
    {
    }
}

// Adds `network` to the last number of the subnet prefix and appends the host: a prefix ending in
// .3 with network 1 and host 7 gives an address ending in .4.7. The sum is not checked against
// 255.
std::string UnitsNetwork::address (int host, int network)
{
    auto subnet = environment ("QDX_SUBNET");
    const auto lastDot = subnet.rfind ('.');
    const auto third = std::stoi (subnet.substr (lastDot + 1)) + network;
    return subnet.substr (0, lastDot + 1) + std::to_string (third) + "." + std::to_string (host);
}

std::string UnitsNetwork::appInterface()
{
    const auto own = environment ("QDX_HOST_ADDRESS");

    for (const auto& entry : NetworkDiscovery::listLocalInterfaces())
        if (entry.address == own)
            return entry.name;

    throw std::runtime_error ("no interface holds " + own);
}

void UnitsNetwork::addUnitAddresses (const std::vector<int>& hosts, int network)
{
    std::vector<std::string> commands, forget;
    const auto device = environment ("QDX_UNITS_DEV");

    for (auto host : hosts)
    {
        commands.push_back (addressCommand ("add", host, network, device));
        // Recorded before the batch runs, so the addresses are removed even when a later step
        // throws; deleting one that was never added is just a failing line, which -force passes
        // over.
        unitCommands.push_back (addressCommand ("del", host, network, device));
        forget.push_back ("neigh flush to " + address (host, network));
    }

    runIpBatch (environment ("QDX_UNITS_EXEC"), commands);

    // A scan of an earlier test that probed these addresses in vain leaves failed neighbour
    // entries on this side, which would refuse connects to the new units for a while.
    runIpBatch ({}, forget);
}

void UnitsNetwork::addAppAddress (int host, int network)
{
    const auto device = appInterface();
    runIpBatch ({}, { addressCommand ("add", host, network, device) });
    appCommands.push_back (addressCommand ("del", host, network, device));
}

std::unique_ptr<SimUnitProcess> UnitsNetwork::startUnits (const std::vector<std::string>& units) const
{
    // The launcher text is split at white space only, so quotes in it do not hold words together.
    return std::make_unique<SimUnitProcess> (units, words (environment ("QDX_UNITS_EXEC")));
}

// An empty launcher runs ip directly, on the application's side. Output and exit status are
// discarded, so a rejected line goes unnoticed here; only a failing popen throws. pclose waits for
// ip to finish, so the commands have been carried out when this returns.
void UnitsNetwork::runIpBatch (const std::string& launcher, const std::vector<std::string>& commands)
{
    if (commands.empty())
        return;

    // -force goes on past a line that fails, such as an address left over from a crashed test.
    const auto command = launcher + " ip -force -batch - > /dev/null 2>&1";
    auto* pipe = ::popen (command.c_str(), "w");

    if (pipe == nullptr)
        throw std::runtime_error ("cannot run " + command);

    for (const auto& line : commands)
        std::fprintf (pipe, "%s\n", line.c_str());

    ::pclose (pipe);
}
