#include "ui/StoreFile.h"

namespace StoreFile
{
    namespace
    {
        juce::String rackPrefix (int record)     { return "Rack " + juce::String (record); }

        juce::String field (std::int32_t value, int row)
        {
            if (value < 0 || value > valueLimit[(std::size_t) row])
                value = 0;

            return juce::String (value).paddedLeft ('0', 2) + " ";
        }

        /** The text after the first occurrence of the key; nothing when the key is missing. */
        std::optional<juce::String> after (const juce::String& text, const juce::String& key)
        {
            const auto at = text.indexOf (key);

            if (at < 0)
                return std::nullopt;

            return text.substring (at + key.length());
        }

        std::optional<juce::String> between (const juce::String& text, const juce::String& begin, const juce::String& end)
        {
            const auto rest = after (text, begin);

            if (! rest.has_value())
                return std::nullopt;

            const auto endAt = rest->indexOf (end);

            if (endAt < 0)
                return std::nullopt;

            return rest->substring (0, endAt);
        }

        bool isLineBreak (juce::juce_wchar c)     { return c == '\r' || c == '\n'; }

        /** The 80 two-digit fields of a data line; fields that the line does not hold in full,
            and values outside a row's range, stay empty. */
        void readValues (const juce::String& afterKey, Record& record)
        {
            auto lineLength = 0;

            while (lineLength < afterKey.length() && ! isLineBreak (afterKey[lineLength]))
                ++lineLength;

            for (int row = 0; row < numChannelRows; ++row)
            {
                const auto at = fieldWidth * row;

                if (at + 1 >= lineLength)
                    break;

                const auto tens = (std::int32_t) afterKey[at] - '0';
                const auto ones = (std::int32_t) afterKey[at + 1] - '0';
                const auto value = (std::int32_t) (std::int8_t) (std::uint8_t) ((tens * 10 + ones) & 0xff);

                if (value >= 0 && value <= valueLimit[(std::size_t) row])
                    record.values[(std::size_t) row] = value;
            }
        }

        Record readRecord (const juce::String& text, int i)
        {
            Record record;
            const auto afterMacKey = after (text, macKey (i));

            if (! afterMacKey.has_value())
                return record;

            if (afterMacKey->isEmpty() || isLineBreak ((*afterMacKey)[0]))
            {
                record.macState = Record::Mac::none;
                return record;
            }

            record.macState = Record::Mac::present;
            record.mac = afterMacKey->substring (0, macLength);

            for (int k = 0; k < numChannels; ++k)
            {
                record.names[(size_t) k] = between (text, labelBegin (i, k), labelEnd (i, k));
                record.notes[(size_t) k] = between (text, notesBegin (i, k), notesEnd (i, k));
            }

            if (const auto afterDataKey = after (text, dataKey (i)))
            {
                record.hasDataKey = true;
                readValues (*afterDataKey, record);
            }

            return record;
        }

        /** The slot that takes a record: the one holding its unit, else the highest-numbered
            slot that has not held a unit, else the no-rack slot. */
        int receivingSlot (const RackData& data, const juce::String& mac, bool& foundByMac)
        {
            foundByMac = true;

            for (int slot = 0; slot < RackData::numRacks; ++slot)
                if (data.racks[(size_t) slot].macText == mac)
                    return slot;

            foundByMac = false;

            for (int slot = RackData::numRacks; --slot >= 0;)
                if (data.racks[(size_t) slot].macText.isEmpty())
                    return slot;

            return RackData::noRack;
        }

        void takeTexts (const Record& record, int slot, RackData& data, LoadResult& result)
        {
            auto& block = data.racks[(size_t) slot];
            const auto selected = slot == data.selectedRack;

            for (size_t k = 0; k < (size_t) numChannels; ++k)
            {
                if (const auto& name = record.names[k])
                {
                    block.channelName[k] = *name;
                    result.selectedNames[k] = result.selectedNames[k] || selected;
                }

                if (const auto& note = record.notes[k])
                {
                    block.channelNotes[k] = *note;
                    result.selectedNotes[k] = result.selectedNotes[k] || selected;
                }
            }
        }

        void takeValues (const Record& record, int slot, RackData& data)
        {
            auto& block = data.racks[(size_t) slot];

            for (size_t row = 0; row < (size_t) numChannelRows; ++row)
            {
                if (const auto& value = record.values[row])
                {
                    block.values[row] = *value;
                    data.dirty[(size_t) slot][(size_t) rowItem[row]] = 1;
                }
            }
        }
    }

    juce::String macKey (int r)                  { return rackPrefix (r) + " Mac Address "; }
    juce::String labelBegin (int r, int k)       { return rackPrefix (r) + " <#Label " + juce::String (k) + " Begin#> "; }
    juce::String labelEnd (int r, int k)         { return "<#" + rackPrefix (r) + " Label " + juce::String (k) + " End#>"; }
    juce::String notesBegin (int r, int k)       { return rackPrefix (r) + " <#Notes " + juce::String (k) + " Begin#> "; }
    juce::String notesEnd (int r, int k)         { return "<#" + rackPrefix (r) + " Notes " + juce::String (k) + " End#>"; }
    juce::String dataKey (int r)                 { return rackPrefix (r) + " Data "; }

    juce::String write (const RackData& data)
    {
        juce::String text (header);
        text << "\n";

        for (int r = 0; r < RackData::numRacks; ++r)
        {
            const auto& block = data.racks[(size_t) r];
            text << "\n" << macKey (r) << block.macText.get().substring (0, macLength);

            for (int k = 0; k < numChannels; ++k)
            {
                text << "\n" << labelBegin (r, k) << block.channelName[(size_t) k].get() << labelEnd (r, k);
                text << "\n" << notesBegin (r, k) << block.channelNotes[(size_t) k].get() << notesEnd (r, k);
            }

            text << "\n" << dataKey (r);

            for (int row = 0; row < numChannelRows; ++row)
                text << field (block.values[(size_t) row], row);

            text << "\n";
        }

        return text;
    }

    Contents read (const juce::String& text)
    {
        Contents contents;
        contents.hasHeader = text.contains (headerMark);

        for (int i = 0; i < RackData::numRacks; ++i)
            contents.records[(size_t) i] = readRecord (text, i);

        return contents;
    }

    LoadResult load (const Contents& contents, RackData& data)
    {
        LoadResult result;

        if (! contents.hasHeader)
            return result;

        for (const auto& record : contents.records)
        {
            if (record.macState == Record::Mac::keyMissing)
                return result;

            if (record.macState == Record::Mac::none)
                continue;

            bool foundByMac = false;
            const auto slot = receivingSlot (data, record.mac, foundByMac);

            if (foundByMac && record.hasDataKey)
                takeTexts (record, slot, data, result);

            if (! record.hasDataKey)
                return result;

            if (data.selectedRack != RackData::noRack)
                takeValues (record, slot, data);
        }

        result.complete = true;
        return result;
    }
}
