/*
 * Parses one unit's comma-separated key=value text into a profile, starting from the struct's
 * defaults. Fields may come in any order, and a repeated key keeps its last value.
 */
#include "UnitProfile.h"

#include <sstream>
#include <stdexcept>

UnitProfile UnitProfile::parse (const std::string& text)
{
    UnitProfile profile;
    std::istringstream fields (text);
    std::string field;

    while (std::getline (fields, field, ','))
    {
        const auto equals = field.find ('=');

        if (equals == std::string::npos)
            throw std::invalid_argument ("unit field without '=': " + field);

        // Only the first '=' splits the field, so "name=A=B" gives the name "A=B"; a value cannot
        // contain a comma.
        const auto key = field.substr (0, equals);
        const auto value = field.substr (equals + 1);

        if (key == "ip")                profile.ip = value;
        else if (key == "name")         profile.name = value;
        else if (key == "mac")          profile.mac = value;
        else if (key == "type")         profile.type = std::stoi (value);
        else if (key == "fw")           profile.firmware = std::stoi (value);
        else if (key == "record-ip")    profile.recordIp = value;
        else throw std::invalid_argument ("unknown unit field: " + key);
    }

    if (profile.ip.empty())
        throw std::invalid_argument ("unit without ip=: " + text);

    // Filled in after the loop so that record-ip may stand before or after ip.
    if (profile.recordIp.empty())
        profile.recordIp = profile.ip;

    return profile;
}
