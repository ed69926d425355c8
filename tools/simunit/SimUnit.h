#pragma once

#include "UnitProfile.h"
#include "UnitWire.h"

#include <set>

/**
    The state of one simulated unit, shared by the services it runs: its identity, the state of
    its eight channel items and its unit item, its indicator masks, and which items changed on
    the unit's side since they were last reported.
*/
class SimUnit
{
public:
    explicit SimUnit (UnitProfile unitProfile) : profile (std::move (unitProfile)) {}

    const UnitProfile profile;

    /** Stores the values of a msgItemValues message; returns the item's report. */
    Bytes receiveItemValues (const Bytes& message);

    /** A unit command sets the unit's answer state to the command value. */
    void receiveCommand (std::uint8_t command);

    /** The answer to a poll: the indicator report, then a report of every item changed on the
        unit's side since the last poll. */
    std::vector<Bytes> answerPoll();

    /** Changes one byte (4 to 13) of an item's report on the unit's side. */
    void setReportByte (int item, std::size_t byte, std::uint8_t value);
    void setIndicators (std::uint8_t mask1, std::uint8_t mask2);

private:
    std::array<UnitWire::ItemState, UnitWire::numItems> items {};
    std::uint8_t indicatorMask1 = 0, indicatorMask2 = 0;
    std::set<int> changedItems;
};
