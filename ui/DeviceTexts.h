#pragma once

#include "comms/DiscoveryFormat.h"

#include <juce_core/juce_core.h>

#include <string>

/*  The texts by which the interface shows a unit of the discovery list. The MAC and IPv4 texts
    are also the keys by which the system recognises a unit (in the rack slots, the settings,
    the store and label cache files), matched by exact text equality.
*/

/** Six two-digit lower-case hexadecimal numbers joined by ":", e.g. "00:0a:ff:10:00:01". */
std::string formatMacAddress (const DeviceRecord::Mac& mac);

/** Dotted decimal without leading zeros, first octet first, e.g. "10.0.0.255". */
std::string formatIpAddress (const DeviceRecord::Ipv4& address);

namespace DeviceTexts
{
    /** The record's name field read as Latin-1, one character per byte, up to the first zero byte. */
    juce::String name (const DeviceRecord& record);

    juce::String ipText (const DeviceRecord& record);
    juce::String macText (const DeviceRecord& record);

    /** The name of the type in the device type table; empty for a type that has no row. */
    juce::String typeName (std::int32_t deviceType);
}
