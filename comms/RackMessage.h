#pragma once

#include "app/RackBlock.h"

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Builds the payloads the program sends on a rack control link: the hello block that opens
    every connection and the 20-byte messages of the rack control thread. Byte 0 of a message is
    its code; the bytes a code does not use are 0.
*/
class RackMessage
{
public:
    enum Code : std::uint8_t
    {
        msgItemValues = 99,
        msgLinkStart = 100,
        msgPoll = 101,
        msgUnitCommand = 102
    };

    /** The 40-byte hello block. */
    static juce::MemoryBlock helloBlock();

    /** The current values of one item (channel 0 to 7, or 8 for the unit) of a rack. */
    static juce::MemoryBlock itemValues (const RackBlock& rack, int item);

    static juce::MemoryBlock linkStart();
    static juce::MemoryBlock poll();
    static juce::MemoryBlock unitCommand (std::uint8_t command);

private:
    static juce::MemoryBlock withCode (Code code);
};
