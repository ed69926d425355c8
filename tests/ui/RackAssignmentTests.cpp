#include "ui/DeviceTexts.h"
#include "ui/RackAssignment.h"

#include <gtest/gtest.h>

namespace
{
    DeviceRecord unit (int host, const std::string& name, std::int32_t type = 1)
    {
        DeviceRecord record;
        record.setDeviceType (type);
        record.setName (name);
        record.setMac ({ 2, 0, 0, 0, 0, (std::uint8_t) host });
        record.setIpv4 ({ 10, 0, 0, (std::uint8_t) host });
        return record;
    }

    juce::String macOf (int host)
    {
        return DeviceTexts::macText (unit (host, {}));
    }

    std::vector<DeviceRecord> units (int count)
    {
        std::vector<DeviceRecord> list;

        for (int i = 0; i < count; ++i)
            list.push_back (unit (20 + i, "Rack " + std::to_string (i + 1)));

        return list;
    }

    std::vector<int> table (const std::array<SharedValue, RackData::numSlots>& entries)
    {
        std::vector<int> values;

        for (const auto& entry : entries)
            values.push_back (entry);

        return values;
    }

    std::vector<int> raisedAddressFlags (RackData& rackData)
    {
        std::vector<int> slots;

        for (int slot = 0; slot < RackData::numSlots; ++slot)
            if (rackData.addressChanged[(std::size_t) slot].exchange (0) != 0)
                slots.push_back (slot);

        return slots;
    }
}

TEST (RackAssignment, NameNumbersComeFromTheFirstDigitAndTheOneAfterIt)
{
    struct Case { const char* name; int number; };
    const Case cases[] { { "Rack 12", 12 }, { "A1B2", 1 }, { "12345", 12 }, { "x99y", 99 }, { "Rack 5a", 5 },
                         { "Rack", 100 }, { "7", 100 }, { "", 100 }, { "Unit 3", 3 }, { "Rack 07", 7 } };

    for (const auto& c : cases)
        EXPECT_EQ (RackAssignment::nameNumber (c.name), c.number) << c.name;
}

TEST (RackAssignment, ButtonsFollowTheNameNumbersAndEqualNumbersKeepUnitOrder)
{
    struct Case { std::vector<std::string> names; std::vector<int> order; };
    const Case cases[] { { { "Rack 3a", "Rack 1a", "Rack 2a" }, { 1, 2, 0, -1, -1, -1, -1, -1, -1 } },
                         { { "Rack 5a", "Rack 5b", "Rack 4a" }, { 2, 0, 1, -1, -1, -1, -1, -1, -1 } },
                         { { "Plain", "Rack 9", "Other" },      { 1, 0, 2, -1, -1, -1, -1, -1, -1 } } };

    for (const auto& c : cases)
    {
        RackData rackData;
        std::vector<DeviceRecord> list;

        for (std::size_t i = 0; i < c.names.size(); ++i)
            list.push_back (unit (20 + (int) i, c.names[i]));

        RackAssignment::assign (rackData, list, { 0, 1, 2 });
        EXPECT_EQ (table (rackData.rackOrder), c.order) << c.names[0];
    }
}

TEST (RackAssignment, UnitsTakeTheirOwnSlotThenEmptyOnesAndEveryAssignedSlotReconnects)
{
    RackData rackData;
    rackData.selectedRack = 5;
    auto list = units (4);

    RackAssignment::assign (rackData, list, { 1, 3 });

    EXPECT_EQ (table (rackData.unitOfRack), (std::vector<int> { 0, 1, -1, -1, -1, -1, -1, -1, -1 }));
    EXPECT_EQ (table (rackData.rackOfUnit), (std::vector<int> { 0, 1, -1, -1, -1, -1, -1, -1, -1 }));
    EXPECT_EQ (rackData.controlledCount, 2);
    EXPECT_EQ (rackData.selectedRack, 0) << "a refresh selects the slot of the first controlled unit";
    EXPECT_EQ (rackData.refreshViews, 1);
    EXPECT_EQ (rackData.racks[1].unitName.get(), "Rack 4");
    EXPECT_EQ (rackData.racks[1].ipText.get(), "10.0.0.23");
    EXPECT_EQ (rackData.racks[1].macText.get(), macOf (23));
    EXPECT_EQ (raisedAddressFlags (rackData), (std::vector<int> { 0, 1 }));

    // The same list and ticks give the same assignment, and reconnect the same slots again.
    RackAssignment::assign (rackData, list, { 1, 3 });
    EXPECT_EQ (table (rackData.unitOfRack), (std::vector<int> { 0, 1, -1, -1, -1, -1, -1, -1, -1 }));
    EXPECT_EQ (raisedAddressFlags (rackData), (std::vector<int> { 0, 1 }));

    // A unit ticked first now keeps the slot it had; the one before it in the list gets a free slot.
    RackAssignment::assign (rackData, list, { 0, 3 });
    EXPECT_EQ (table (rackData.unitOfRack), (std::vector<int> { -1, 1, 0, -1, -1, -1, -1, -1, -1 }));
    EXPECT_EQ (rackData.selectedRack, 2);
    EXPECT_EQ (rackData.racks[0].macText.get(), macOf (21)) << "a slot keeps the texts of the unit it served";
    EXPECT_EQ (raisedAddressFlags (rackData), (std::vector<int> { 1, 2 }));

    // Nothing ticked: no assignment, no rack selected, no reconnect.
    RackAssignment::assign (rackData, list, {});
    EXPECT_EQ (table (rackData.unitOfRack), std::vector<int> (9, -1));
    EXPECT_EQ (table (rackData.rackOfUnit), std::vector<int> (9, -1));
    EXPECT_EQ (table (rackData.rackOrder), std::vector<int> (9, -1));
    EXPECT_EQ (rackData.controlledCount, 0);
    EXPECT_EQ (rackData.selectedRack, RackData::noRack);
    EXPECT_TRUE (raisedAddressFlags (rackData).empty());
}

TEST (RackAssignment, FullSlotsAreReusedFromUnitsThatLeftTheListThenTheLastSlot)
{
    // Every slot served a unit before; the units of slots 2 and 5 have left the list.
    RackData rackData;
    auto list = units (10);

    for (int slot = 0; slot < RackData::numRacks; ++slot)
        rackData.racks[(std::size_t) slot].macText = macOf (slot == 2 || slot == 5 ? 90 + slot : 22 + slot);

    // Positions 0 and 1 (hosts 20, 21) never had a slot: they take the two slots of departed units.
    RackAssignment::assign (rackData, list, { 0, 1, 2 });
    EXPECT_EQ (table (rackData.rackOfUnit), (std::vector<int> { 2, 5, 0, -1, -1, -1, -1, -1, -1 }));

    // No slot is left for a new unit but the last one, which loses its listed unit (host 29).
    list.push_back (unit (50, "Rack 50"));
    std::swap (list[3], list[10]);
    RackAssignment::assign (rackData, list, { 0, 1, 3 });
    EXPECT_EQ (table (rackData.rackOfUnit), (std::vector<int> { 2, 5, 7, -1, -1, -1, -1, -1, -1 }));
    EXPECT_EQ (rackData.racks[7].macText.get(), macOf (50));
}

TEST (RackAssignment, TheLastSlotIsNeverGivenToTwoUnitsOfOneRefresh)
{
    // All eight slots hold units that are still listed. The unit of slot 7 is ticked, and so is a
    // new unit right after it in the list, for which no slot of a departed unit is left.
    RackData rackData;
    auto list = units (9);
    list.push_back (unit (50, "Rack 50"));
    std::swap (list[6], list[8]);    // position 6: host 28, the unit of slot 7
    std::swap (list[7], list[9]);    // position 7: host 50, the new unit

    for (int slot = 0; slot < RackData::numRacks; ++slot)
        rackData.racks[(std::size_t) slot].macText = macOf (21 + slot);

    RackAssignment::assign (rackData, list, { 6, 7 });

    // The new unit takes the first slot that this refresh has left free, not slot 7 a second time.
    EXPECT_EQ (table (rackData.rackOfUnit), (std::vector<int> { 7, 0, -1, -1, -1, -1, -1, -1, -1 }));
    EXPECT_EQ (table (rackData.unitOfRack), (std::vector<int> { 1, -1, -1, -1, -1, -1, -1, 0, -1 }));
    EXPECT_EQ (rackData.racks[7].macText.get(), macOf (28));
    EXPECT_EQ (rackData.racks[0].macText.get(), macOf (50));
}

TEST (RackAssignment, ALockFromTheSettingsGoesOnceToTheSlotThatTakesItsUnit)
{
    const auto lockOf = [] (const RackData& rackData, int slot) { return rackData.racks[(std::size_t) slot].values[ParamRow::comms].load(); };

    // The settings paired unit 21 with a lock in slot 1, unit 22 (stored twice) with none, and
    // slot 5's lock with no unit.
    RackData rackData;
    rackData.savedMac[1] = macOf (21);
    rackData.savedLock[1] = 1;
    rackData.savedMac[3] = macOf (22);
    rackData.savedLock[3] = 0;
    rackData.savedMac[4] = macOf (22);
    rackData.savedLock[4] = 1;
    rackData.savedMac[5] = "not present";
    rackData.savedLock[5] = 1;
    rackData.racks[2].values[ParamRow::comms] = 1;   // as the lock lamp leaves a slot without a unit
    const auto list = units (3);

    RackAssignment::assign (rackData, list, { 1 });
    ASSERT_EQ (rackData.rackOfUnit[0], 0);
    EXPECT_EQ (lockOf (rackData, 0), 1) << "the unit's own lock, in whatever slot it lands";

    // The user unlocks it; then two more units are ticked: each slot keeps or takes only its own unit's lock.
    rackData.racks[0].values[ParamRow::comms] = 0;
    RackAssignment::assign (rackData, list, { 0, 1, 2 });
    ASSERT_EQ (table (rackData.rackOfUnit), (std::vector<int> { 1, 0, 2, -1, -1, -1, -1, -1, -1 }));
    EXPECT_EQ (lockOf (rackData, 0), 0) << "taken once: a refresh does not lock the unit again";
    EXPECT_EQ (lockOf (rackData, 1), 0) << "no lock stored beside unit 20: it takes none, not slot 1's";
    EXPECT_EQ (lockOf (rackData, 2), 0) << "the first pair of its MAC, also when that lock is off";

    for (int slot = 3; slot < RackData::numRacks; ++slot)
        EXPECT_EQ (lockOf (rackData, slot), 0) << slot;

    // Unticked and ticked again into the slot it keeps: the lock it has now stays.
    rackData.racks[2].values[ParamRow::comms] = 1;
    RackAssignment::assign (rackData, list, { 2 });
    EXPECT_EQ (rackData.rackOfUnit[0], 2);
    EXPECT_EQ (lockOf (rackData, 2), 1);
}
