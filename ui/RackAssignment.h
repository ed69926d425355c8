#pragma once

#include "app/RackData.h"
#include "comms/DiscoveryFormat.h"

#include <juce_core/juce_core.h>

#include <vector>

/*  How the units ticked for control in the network-control panel are given rack slots and
    rack-button positions in the shared state. The panel's unit list refresh is the only caller.
*/
namespace RackAssignment
{
    /** The name number of a name that carries none; such buttons go after the numbered ones. */
    constexpr int noNumber = 100;

    /** 0 to 99 from the first digit of the name and the digit right after it, if any; noNumber
        for a name without digits or of fewer than two characters. */
    int nameNumber (const juce::String& name);

    /** Gives each controlled unit (a position in deviceCopy, in position order, at most eight)
        a rack slot and a rack-button position, writes the slot's unit texts, gives the slot the
        lock state that the settings stored beside the unit's MAC (once per run), raises its
        addressChanged flag and selects the slot of the first unit (none without units). */
    void assign (RackData& rackData, const std::vector<DeviceRecord>& deviceCopy,
                 const std::vector<std::size_t>& controlledPositions);
}
