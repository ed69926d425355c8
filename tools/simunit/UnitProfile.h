#pragma once

#include <string>
#include <vector>

/**
    What the command line says about one simulated unit: its address and its identity.
    Written as `ip=127.0.0.2,name=Rack A,mac=02:00:00:00:00:02,type=1,fw=3`; only ip is required.
    `record-ip=ADDRESS` makes the discovery record name another address than the one the unit
    listens on.
*/
struct UnitProfile
{
    std::string ip;
    std::string recordIp;   // the address that the discovery record names; ip when not given
    std::string name = "SimUnit";
    std::string mac = "02:00:00:00:00:01";
    int type = 1;
    int firmware = 1;

    /** Parses the text of one --unit option; throws std::invalid_argument on a bad field. */
    static UnitProfile parse (const std::string& text);
};

using UnitProfiles = std::vector<UnitProfile>;
