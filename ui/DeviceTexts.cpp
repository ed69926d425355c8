/*
 * Turns the fields of a discovery record into display text: addresses are formatted as std::string
 * and handed on as juce::String, while names are converted byte by byte as Latin-1.
 */
#include "ui/DeviceTexts.h"

#include "comms/DeviceTypeInfo.h"

#include <cstdio>

std::string formatMacAddress (const DeviceRecord::Mac& mac)
{
    // Six pairs and five colons make 17 characters, plus the terminating zero.
    char text[18] = {};
    std::snprintf (text, sizeof (text), "%02x:%02x:%02x:%02x:%02x:%02x",
                   mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string formatIpAddress (const DeviceRecord::Ipv4& address)
{
    return std::to_string (address[0]) + "." + std::to_string (address[1]) + "."
         + std::to_string (address[2]) + "." + std::to_string (address[3]);
}

namespace DeviceTexts
{
    namespace
    {
        juce::String latin1 (const std::string& bytes)
        {
            juce::String text;

            // The unsigned cast comes first: a signed byte 0xE9 would otherwise widen to a
            // negative number instead of 233.
            for (const auto byte : bytes)
                text += juce::String::charToString ((juce::juce_wchar) (std::uint8_t) byte);

            return text;
        }
    }

    juce::String name (const DeviceRecord& record)
    {
        return latin1 (record.getName());
    }

    juce::String ipText (const DeviceRecord& record)
    {
        return formatIpAddress (record.getIpv4());
    }

    juce::String macText (const DeviceRecord& record)
    {
        return formatMacAddress (record.getMac());
    }

    juce::String typeName (std::int32_t deviceType)
    {
        // Keeps the index inside the table.
        if (deviceType < 0 || deviceType >= numDeviceTypeRows)
            return {};

        return latin1 (deviceTypeTable[deviceType].name);
    }
}
