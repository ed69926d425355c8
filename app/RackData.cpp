/*
 * Sets the starting state: -1 in the unit and rack maps, since 0 is a valid index, and default
 * channel texts.
 */
#include "app/RackData.h"

RackData::RackData()
{
    for (int slot = 0; slot < numSlots; ++slot)
    {
        unitOfRack[(size_t) slot] = -1;
        rackOfUnit[(size_t) slot] = -1;
        rackOrder[(size_t) slot] = -1;
    }

    // Slot 8 is left out: savedLock has only eight entries, and that slot's channel texts stay
    // empty.
    for (int slot = 0; slot < numRacks; ++slot)
    {
        savedLock[(size_t) slot] = noSavedLock;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            racks[(size_t) slot].channelName[(size_t) channel] = "Channel " + juce::String (channel + 1);
            racks[(size_t) slot].channelNotes[(size_t) channel] = "Notes/Comments";
        }
    }
}
