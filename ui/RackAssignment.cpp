/*
 * Turns the units ticked for control into a rack slot and a button position for each. A pass
 * clears the index tables, sorts the button order by the number in the unit's name, then walks the
 * units in order and picks a slot for each. Slot texts are not cleared between passes: the MAC
 * text left in a slot is how a unit finds its former slot again. Three tables link the results:
 * rackOrder maps a button position to a unit, rackOfUnit a unit to a slot, and unitOfRack a slot
 * back to a unit.
 */
#include "ui/RackAssignment.h"

#include "ui/DeviceTexts.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>

namespace RackAssignment
{
    namespace
    {
        using SlotsGiven = std::array<bool, RackData::numRacks>;

        bool isDigit (juce::juce_wchar c)
        {
            return c >= '0' && c <= '9';
        }

        void clearAssignment (RackData& rackData)
        {
            // The value -1 means unassigned in all three tables. The slots' macText stays, since
            // chooseSlot matches against it.
            for (int i = 0; i < RackData::numSlots; ++i)
            {
                rackData.unitOfRack[(std::size_t) i] = -1;
                rackData.rackOfUnit[(std::size_t) i] = -1;
                rackData.rackOrder[(std::size_t) i] = -1;
            }

            rackData.controlledCount = 0;
        }

        /** Buttons in the order of the units' name numbers; equal numbers in unit order. */
        void orderButtons (RackData& rackData, const std::vector<int>& nameNumbers)
        {
            std::vector<int> units (nameNumbers.size());
            std::iota (units.begin(), units.end(), 0);
            // Sorts unit indexes, not names: the numbers 12, 100, 3 give the order 2, 0, 1. Units
            // without a number carry noNumber (100) and so land behind 99.
            std::stable_sort (units.begin(), units.end(),
                              [&] (int a, int b) { return nameNumbers[(std::size_t) a] < nameNumbers[(std::size_t) b]; });

            for (std::size_t position = 0; position < units.size(); ++position)
                rackData.rackOrder[position] = units[position];
        }

        std::optional<int> firstSlot (int last, const std::function<bool (int)>& test)
        {
            for (int slot = 0; slot <= last; ++slot)
                if (test (slot))
                    return slot;

            return std::nullopt;
        }

        bool isListed (const juce::String& mac, const std::vector<DeviceRecord>& deviceCopy)
        {
            // Looks through the whole list, ticked or not, so a listed unit that is merely
            // unticked still counts as holding its slot.
            return std::any_of (deviceCopy.begin(), deviceCopy.end(),
                                [&] (const DeviceRecord& record) { return DeviceTexts::macText (record) == mac; });
        }

        /** The slot that held the unit before; else an unused one; else one whose unit has left
            the list; else the last slot, unless this refresh has already given it to a unit. */
        int chooseSlot (const RackData& rackData, const juce::String& mac,
                        const std::vector<DeviceRecord>& deviceCopy, const SlotsGiven& given)
        {
            const auto macOf = [&] (int slot) { return rackData.racks[(std::size_t) slot].macText.get(); };
            constexpr int lastSlot = RackData::numRacks - 1;

            if (const auto slot = firstSlot (lastSlot, [&] (int s) { return macOf (s) == mac; }))
                return *slot;

            if (const auto slot = firstSlot (lastSlot, [&] (int s) { return macOf (s).isEmpty(); }))
                return *slot;

            // A slot given earlier in this refresh already carries the MAC of a listed unit, so
            // this test cannot pick it again.
            if (const auto slot = firstSlot (lastSlot - 1, [&] (int s) { return ! isListed (macOf (s), deviceCopy); }))
                return *slot;

            if (! given[(std::size_t) lastSlot])
                return lastSlot;

            // Reached only with the last slot given. With eight slots and at most eight units, no
            // more than six of the other seven can be given by now, so the optional holds a value.
            return *firstSlot (lastSlot - 1, [&] (int s) { return ! given[(std::size_t) s]; });
        }

        /** A lock state that the settings file stored beside the unit's MAC goes to the slot that
            takes the unit, the first time one does in this run; every pair of that MAC is then
            used up, so that later refreshes keep the lock as the user sets it. */
        void restoreSavedLock (RackData& rackData, const juce::String& mac, RackBlock& block)
        {
            bool taken = false;

            for (std::size_t i = 0; i < (std::size_t) RackData::numRacks; ++i)
            {
                const auto lock = rackData.savedLock[i].load();

                if (lock == RackData::noSavedLock || rackData.savedMac[i] != mac)
                    continue;

                // With the same MAC stored for two slots, the lock of the lower one wins and the
                // other pair is only used up.
                if (! taken)
                    block.values[ParamRow::comms] = lock;

                taken = true;
                rackData.savedLock[i] = RackData::noSavedLock;
            }
        }
    }

    //==============================================================================
    int nameNumber (const juce::String& name)
    {
        if (name.length() < 2)
            return noNumber;

        for (int i = 0; i < name.length(); ++i)
        {
            if (! isDigit (name[i]))
                continue;

            const auto tens = (int) (name[i] - '0');
            // Reading one past the last character meets the string's terminator, which is no
            // digit. "Rack 7" gives 7, "Amp12" and "A123" give 12, and "1B2" gives 1.
            return isDigit (name[i + 1]) ? tens * 10 + (int) (name[i + 1] - '0') : tens;
        }

        return noNumber;
    }

    void assign (RackData& rackData, const std::vector<DeviceRecord>& deviceCopy,
                 const std::vector<std::size_t>& controlledPositions)
    {
        clearAssignment (rackData);

        std::vector<int> nameNumbers;

        for (const auto position : controlledPositions)
            nameNumbers.push_back (nameNumber (DeviceTexts::name (deviceCopy[position])));

        orderButtons (rackData, nameNumbers);

        SlotsGiven given {};

        for (std::size_t unit = 0; unit < controlledPositions.size(); ++unit)
        {
            const auto& record = deviceCopy[controlledPositions[unit]];
            const auto mac = DeviceTexts::macText (record);
            const auto slot = chooseSlot (rackData, mac, deviceCopy, given);
            auto& block = rackData.racks[(std::size_t) slot];

            given[(std::size_t) slot] = true;
            rackData.rackOfUnit[unit] = slot;
            rackData.unitOfRack[(std::size_t) slot] = (int) unit;
            block.unitName = DeviceTexts::name (record);
            block.ipText = DeviceTexts::ipText (record);
            block.macText = mac;
            restoreSavedLock (rackData, mac, block);
            rackData.addressChanged[(std::size_t) slot] = 1;
            // Raised after the slot's texts and indexes are written, so the count covers finished
            // units only.
            rackData.controlledCount = (int) unit + 1;
        }

        // Unit 0 is the first in list order, which need not be the one on the first button.
        rackData.selectedRack = controlledPositions.empty() ? RackData::noRack : rackData.rackOfUnit[0].load();
        rackData.refreshViews = 1;
    }
}
