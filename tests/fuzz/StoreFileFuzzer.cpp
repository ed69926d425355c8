#include "FuzzTarget.h"

#include "ui/LabelText.h"
#include "ui/StoreFile.h"

// A store file as the loader reads it: the input is the file's bytes, decoded as the framework
// decodes a text file. Whatever the text, every value taken lies in its row's range, every
// name and note taken is one that a file may give a channel, a load only changes the racks when
// the text has the header, and nothing reaches a slot without a dirty flag for the item it
// changed.

namespace
{
    void check (const StoreFile::Contents& contents, const RackData& before, const RackData& after)
    {
        for (const auto& record : contents.records)
        {
            for (std::size_t row = 0; row < record.values.size(); ++row)
                if (record.values[row].has_value() && (*record.values[row] < 0 || *record.values[row] > valueLimit[row]))
                    std::abort();

            for (std::size_t k = 0; k < record.names.size(); ++k)
                if ((record.names[k] && ! LabelText::isAccepted (*record.names[k]))
                    || (record.notes[k] && ! LabelText::isAccepted (*record.notes[k])))
                    std::abort();
        }

        for (std::size_t slot = 0; slot < (std::size_t) RackData::numSlots; ++slot)
        {
            for (std::size_t row = 0; row < (std::size_t) numParams; ++row)
            {
                const auto was = before.racks[slot].values[row].load();
                const auto now = after.racks[slot].values[row].load();

                if (now != was && (! contents.hasHeader || row >= (std::size_t) numChannelRows
                                    || after.dirty[slot][(std::size_t) rowItem[row]] == 0))
                    std::abort();
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = juce::String::createStringFromData (data, (int) size);
    const auto contents = StoreFile::read (text);

    RackData before, after;

    for (int slot = 0; slot < RackData::numRacks; ++slot)
    {
        const auto mac = "02:00:00:00:00:1" + juce::String (slot);
        before.racks[(std::size_t) slot].macText = slot == 3 ? juce::String() : mac;
        after.racks[(std::size_t) slot].macText = slot == 3 ? juce::String() : mac;
    }

    before.selectedRack = 2;
    after.selectedRack = 2;
    StoreFile::load (contents, after);
    check (contents, before, after);
    return 0;
}
