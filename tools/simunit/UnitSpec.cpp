/*
 * Reads a unit's comma-separated key=value fields into a UnitSpec; ip is required and an unknown
 * key throws.
 */
#include "UnitSpec.h"

#include <sstream>
#include <stdexcept>

UnitSpec UnitSpec::parse (const std::string& text)
{
    UnitSpec spec;
    std::istringstream fields (text);
    std::string field;

    while (std::getline (fields, field, ','))
    {
        const auto equals = field.find ('=');

        // An empty field between two commas also ends here, while a single trailing comma yields
        // no further field.
        if (equals == std::string::npos)
            throw std::invalid_argument ("unit field without '=': " + field);

        const auto key = field.substr (0, equals);
        const auto value = field.substr (equals + 1);

        // std::stoi throws when type or fw does not start with a number.
        if (key == "ip")            spec.ip = value;
        else if (key == "name")     spec.name = value;
        else if (key == "mac")      spec.mac = value;
        else if (key == "type")     spec.type = std::stoi (value);
        else if (key == "fw")       spec.firmware = std::stoi (value);
        else throw std::invalid_argument ("unknown unit field: " + key);
    }

    if (spec.ip.empty())
        throw std::invalid_argument ("unit without ip=: " + text);

    return spec;
}
