#pragma once

#include "app/RackBlock.h"

//==============================================================================
/**
    The single record through which the panels and the rack control threads meet.

    Eight rack slots (0 to 7) and a ninth slot (8) that stands for "no rack selected", so that
    code working on the selected rack can index with 8 without a special case. A writer stores
    its values first and then raises a flag; the rack thread clears the flag first and then reads
    the values. Every value and flag is an atomic and every text a SharedText, so the message
    thread, the rack threads and the link reader threads use the fields directly without locks.
*/
class RackData
{
public:
    static constexpr int numRacks = 8;
    static constexpr int noRack = 8;          // the slot of no rack selected
    static constexpr int numSlots = 9;
    static constexpr int numItems = 9;        // channels 0 to 7, then the unit item 8

    /** The one-shot unit commands that unitCommand holds until the selected rack sends it. */
    static constexpr std::uint8_t cmdLockControls = 1;
    static constexpr std::uint8_t cmdSet = 2;

    /** The savedLock of a pair that holds no lock (any more). */
    static constexpr int noSavedLock = -1;

    RackData();

    //==============================================================================
    std::array<SharedText, numRacks> savedMac;
    /** The lock state stored beside savedMac of the same index: it belongs to that unit, and the
        slot that first takes the unit in this run takes it (then it is noSavedLock). */
    std::array<SharedValue, numRacks> savedLock;
    std::array<SharedValue, numSlots> unitOfRack;
    std::array<SharedValue, numSlots> rackOfUnit;
    std::array<std::array<SharedFlag, numItems>, numSlots> dirty {};
    std::array<SharedFlag, numChannels> clickSwallow {};
    std::array<std::array<SharedFlag, numChannels>, numSlots> indicators {};
    std::array<SharedFlag, numSlots> addressChanged {};
    std::array<SharedFlag, numSlots> pollPending {};
    std::array<SharedFlag, numSlots> linkStarted {};
    std::array<SharedFlag, numSlots> unitResend {};
    std::array<RackBlock, numSlots> racks;
    std::array<SharedValue, numSlots> rackOrder;
    std::atomic<std::uint8_t> unitCommand { 0 };
    SharedValue controlledCount { 0 };
    SharedValue selectedRack { noRack };
    SharedFlag refreshViews { 1 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackData)
};
