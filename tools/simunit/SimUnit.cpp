/*
 * Keeps one unit's item state and decides what it reports. Values from a message are stored and
 * reported back directly, while changes through setReportByte() wait in changedItems until
 * answerPoll() collects them.
 */
#include "SimUnit.h"

#include <stdexcept>

Bytes SimUnit::receiveItemValues (const Bytes& message)
{
    // The message must be complete, as its bytes are indexed without a length check.
    const int item = message[UnitWire::itemOffset];

    if (item >= UnitWire::numItems)
        return {};

    UnitWire::applyItemValues (message, items[(std::size_t) item]);
    return UnitWire::itemReport (item, items[(std::size_t) item]);
}

void SimUnit::receiveCommand (std::uint8_t command)
{
    // Going through setReportByte() marks the unit item as changed, so the next poll reports it.
    setReportByte (UnitWire::unitItem, UnitWire::unitAnswerStateByte, command);
}

std::vector<Bytes> SimUnit::answerPoll()
{
    std::vector<Bytes> reports { UnitWire::indicatorReport (indicatorMask1, indicatorMask2) };

    // The set yields each changed item once, in ascending order.
    for (auto item : changedItems)
        reports.push_back (UnitWire::itemReport (item, items[(std::size_t) item]));

    changedItems.clear();
    return reports;
}

void SimUnit::setReportByte (int item, std::size_t byte, std::uint8_t value)
{
    if (item < 0 || item >= UnitWire::numItems
         || byte < UnitWire::firstStateByte || byte >= UnitWire::firstStateByte + UnitWire::stateSize)
        throw std::invalid_argument ("no such item byte");

    items[(std::size_t) item][byte - UnitWire::firstStateByte] = value;
    changedItems.insert (item);
}

void SimUnit::setIndicators (std::uint8_t mask1, std::uint8_t mask2)
{
    indicatorMask1 = mask1;
    indicatorMask2 = mask2;
}
