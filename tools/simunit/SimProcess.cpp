/*
 * Builds the simulated units and turns each console line into a call on one of them. The console
 * hands a line to execute(), which finds the unit by its address, converts the arguments and
 * returns the one-line answer. Failures below it travel as exceptions and become "error" answers
 * there, so a bad command does not end the process.
 */
#include "SimProcess.h"

#include "Hex.h"

#include <sstream>
#include <stdexcept>

SimProcess::SimProcess (const UnitProfiles& profiles, const std::string& logPath)
    : log (logPath), console (io, [this] (const std::string& line) { return execute (line); })
{
    // Units are built in place in a std::list, whose elements never move, so references to a
    // unit's state stay valid as more are added.
    for (auto& profile : profiles)
        units.emplace_back (io, profile, log);
}

void SimProcess::run()
{
    io.run();
}

SimProcess::Unit& SimProcess::unitAt (const std::string& address)
{
    // Addresses are compared as text, so a command must spell one exactly as the unit's ip= did.
    for (auto& unit : units)
        if (unit.state.profile.ip == address)
            return unit;

    throw std::invalid_argument ("no unit at " + address);
}

namespace
{
    bool onOff (const std::string& word)
    {
        if (word != "on" && word != "off")
            throw std::invalid_argument ("expected on or off, not '" + word + "'");

        return word == "on";
    }

    std::uint8_t byteValue (const std::string& word)
    {
        // Base 0 lets the prefix choose: "0x10" is 16, "16" is 16, and "010" is octal 8. A word
        // that is no number throws from std::stoul.
        const auto value = std::stoul (word, nullptr, 0);

        if (value > 255)
            throw std::invalid_argument ("not a byte: " + word);

        return (std::uint8_t) value;
    }

    /** The header of a frame with this payload and the first half of the payload. */
    Bytes halfFrame (const Bytes& payload)
    {
        // The header keeps the full length: a 5-byte payload gives 8 + 2 = 10 bytes that still
        // declare 5.
        auto bytes = UnitWire::frame (payload);
        bytes.resize (UnitWire::headerSize + payload.size() / 2);
        return bytes;
    }
}

std::string SimProcess::execute (const std::string& line)
{
    std::istringstream words (line);
    std::string command, address, a, b, c;
    // Arguments missing from the line stay empty strings, and words after the fifth are ignored.
    words >> command >> address >> a >> b >> c;

    try
    {
        // Handled before the lookup because quit names no unit.
        if (command == "quit")
        {
            io.stop();
            return "ok";
        }

        auto& unit = unitAt (address);

        if (command == "drop")              unit.control.dropConnections();
        else if (command == "refuse")       unit.control.setRefusing (onOff (a));
        else if (command == "silent")       unit.control.setSilent (onOff (a));
        else if (command == "hangup")       unit.control.setHangingUp (onOff (a));
        else if (command == "frame")        unit.control.sendRaw (UnitWire::frame (Hex::decode (a)));
        else if (command == "raw")          unit.control.sendRaw (Hex::decode (a));
        else if (command == "half")         unit.control.sendRaw (halfFrame (Hex::decode (a)));
        else if (command == "stall")        unit.control.setStalled (onOff (a));
        else if (command == "vanish")       unit.control.setVanished (onOff (a));
        else if (command == "set")          unit.state.setReportByte (std::stoi (a), (std::size_t) std::stoi (b), byteValue (c));
        else if (command == "indicators")   unit.state.setIndicators (byteValue (a), byteValue (b));
        else if (command == "discovery")    unit.discovery.setMode (DiscoveryService::parseMode (a));
        else if (command == "type")         unit.discovery.setDeviceType (std::stoi (a));
        else throw std::invalid_argument ("unknown command '" + command + "'");

        return "ok";
    }
    catch (const std::exception& e)
    {
        return std::string ("error ") + e.what();
    }
}
