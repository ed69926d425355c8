/*
 * Turns the eight rack slots into a text of keyed lines and back, with parsing kept apart from
 * applying. On the way in, findKeys() sorts the lines by key into views of the text's bytes,
 * readRecord() copies those into a Record that owns its strings, and load() walks the records in
 * order and changes the racks. Writer and parser take their keys from the same functions, so a
 * changed key stays in step on both sides but no longer matches stores saved earlier.
 */
#include "ui/StoreFile.h"

#include "ui/LabelText.h"
#include "ui/StoredText.h"

#include <string>
#include <string_view>

namespace StoreFile
{
    namespace
    {
        juce::String rackPrefix (int record)     { return "Rack " + juce::String (record); }

        // Formats one channel value as two digits and a blank: 7 becomes "07 ". The width must not
        // vary, since readValues() finds a row purely by its position in the line.
        juce::String field (std::int32_t value, int row)
        {
            if (value < 0 || value > valueLimit[(std::size_t) row])
                value = 0;

            return juce::String (value).paddedLeft ('0', 2) + " ";
        }

        /** The keys and end markers of one record, as UTF-8 bytes. */
        struct RecordKeys
        {
            std::string rack, mac, data;
            std::array<std::string, numChannels> labelBegin, labelEnd, notesBegin, notesEnd;
        };

        const std::array<RecordKeys, RackData::numRacks>& recordKeys()
        {
            static const auto keys = []
            {
                std::array<RecordKeys, RackData::numRacks> table;

                for (int r = 0; r < RackData::numRacks; ++r)
                {
                    auto& record = table[(size_t) r];
                    record.rack = rackPrefix (r).toStdString();
                    record.mac = macKey (r).toStdString();
                    record.data = dataKey (r).toStdString();

                    for (int k = 0; k < numChannels; ++k)
                    {
                        record.labelBegin[(size_t) k] = labelBegin (r, k).toStdString();
                        record.labelEnd[(size_t) k] = labelEnd (r, k).toStdString();
                        record.notesBegin[(size_t) k] = notesBegin (r, k).toStdString();
                        record.notesEnd[(size_t) k] = notesEnd (r, k).toStdString();
                    }
                }

                return table;
            }();

            return keys;
        }

        using Line = std::optional<std::string_view>;

        /** For every key of a store text, the rest of the first line that begins with it. */
        struct KeyedLines
        {
            // Views into the text passed to findKeys(): they hold no characters themselves and
            // must not outlive it. No value means that the key did not occur, an empty view that
            // nothing follows it.
            std::array<Line, RackData::numRacks> mac, data;
            std::array<std::array<Line, numChannels>, RackData::numRacks> labels, notes;
        };

        bool startsWith (std::string_view line, const std::string& key)
        {
            return line.substr (0, key.size()) == key;
        }

        // Keeps the first match only: a key that occurs again later in the text is ignored, even
        // when the first occurrence turns out unusable.
        void takeFirst (std::string_view line, const std::string& key, Line& rest)
        {
            if (! rest.has_value() && startsWith (line, key))
                rest = line.substr (key.size());
        }

        void takeKeys (std::string_view line, KeyedLines& found)
        {
            for (size_t r = 0; r < (size_t) RackData::numRacks; ++r)
            {
                const auto& keys = recordKeys()[r];

                // Spares a line of another rack the comparisons with all of this rack's keys. The
                // prefix alone would also match "Rack 10" for rack 1, but the full keys have a
                // blank after the number and reject it.
                if (! startsWith (line, keys.rack))
                    continue;

                takeFirst (line, keys.mac, found.mac[r]);
                takeFirst (line, keys.data, found.data[r]);

                for (size_t k = 0; k < (size_t) numChannels; ++k)
                {
                    takeFirst (line, keys.labelBegin[k], found.labels[r][k]);
                    takeFirst (line, keys.notesBegin[k], found.notes[r][k]);
                }
            }
        }

        /** One pass over the lines (ended by CR, LF or both) of the text's UTF-8 bytes. */
        KeyedLines findKeys (std::string_view text)
        {
            KeyedLines found;

            for (size_t at = 0; at <= text.size();)
            {
                // Without a further line end the rest of the text is the last line, and the step
                // below then passes text.size() and ends the loop. CR LF counts as two ends with
                // an empty line between them, which matches no key.
                const auto lineEnd = std::min (text.find_first_of ("\r\n", at), text.size());
                takeKeys (text.substr (at, lineEnd - at), found);
                at = lineEnd + 1;
            }

            return found;
        }

        /** Up to `count` characters from the start of the bytes. */
        juce::String firstCharacters (std::string_view bytes, int count)
        {
            const juce::CharPointer_UTF8 start (bytes.data());
            auto end = start;

            for (int i = 0; i < count && end.getAddress() < bytes.data() + bytes.size(); ++i)
                ++end;

            return { start, end };
        }

        /** A name or note: the rest of its line up to the end marker, when there is one and
            the text may become a channel's. */
        std::optional<juce::String> textBefore (const Line& rest, const std::string& endMarker)
        {
            if (! rest.has_value())
                return std::nullopt;

            // The first end marker closes the text, and what follows it on the line is dropped.
            // The marker carries rack and channel numbers, so another channel's marker inside a
            // name is plain text.
            const auto endAt = rest->find (endMarker);

            if (endAt == std::string_view::npos)
                return std::nullopt;

            auto text = juce::String::fromUTF8 (rest->data(), (int) endAt);

            if (! LabelText::isAccepted (text))
                return std::nullopt;

            return text;
        }

        /** The 80 two-digit fields of a data line (the rest of its line after the key);
            fields that the line does not hold in full, and values outside a row's range, stay
            empty. A field's digits are read as character codes. */
        void readValues (std::string_view line, Record& record)
        {
            juce::CharPointer_UTF8 next (line.data());
            const auto* const end = line.data() + line.size();
            // Gives the next character code, or nothing at the end of the view. The check is
            // needed because the view ends inside the larger text, where reading on would take
            // characters of the next line.
            const auto nextCode = [&]() -> std::optional<std::int32_t>
            {
                if (next.getAddress() >= end)
                    return std::nullopt;

                return (std::int32_t) next.getAndAdvance();
            };

            for (size_t row = 0; row < (size_t) numChannelRows; ++row)
            {
                const auto first = nextCode();
                const auto second = nextCode();

                // A line cut off inside a field ends the reading: with "07 12 3" rows 0 and 1 are
                // read as 7 and 12, and row 2 and all later rows stay empty.
                if (! second.has_value())
                    break;

                // '4' and '5' give 4 * 10 + 5 = 45. Other characters are not refused as such: "A0"
                // gives 17 * 10 + 0 = 170, which as a signed byte is -86 and fails the range test
                // below.
                const auto tens = *first - '0';
                const auto ones = *second - '0';
                const auto value = (std::int32_t) (std::int8_t) (std::uint8_t) ((tens * 10 + ones) & 0xff);

                if (value >= 0 && value <= valueLimit[row])
                    record.values[row] = value;

                nextCode();     // the blank after the field
            }
        }

        Record readRecord (const KeyedLines& found, size_t i)
        {
            Record record;
            const auto& macRest = found.mac[i];

            // The key itself ends in a blank, so a line whose trailing blank was stripped counts
            // as a missing key, not as an empty slot.
            if (! macRest.has_value())
                return record;

            // write() leaves nothing after the key for a slot without a unit; the names, notes and
            // data of such a record are not read.
            if (macRest->empty())
            {
                record.macState = Record::Mac::none;
                return record;
            }

            record.macState = Record::Mac::present;
            record.mac = firstCharacters (*macRest, macLength);
            const auto& keys = recordKeys()[i];

            for (size_t k = 0; k < (size_t) numChannels; ++k)
            {
                record.names[k] = textBefore (found.labels[i][k], keys.labelEnd[k]);
                record.notes[k] = textBefore (found.notes[i][k], keys.notesEnd[k]);
            }

            if (const auto& dataRest = found.data[i])
            {
                record.hasDataKey = true;
                readValues (*dataRest, record);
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

        // Copies the names and notes that the record has; a missing one leaves the channel's text
        // alone. The result flags are only ever raised here, so they add up over the records of a
        // load.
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
        const auto found = findKeys ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });

        for (size_t i = 0; i < (size_t) RackData::numRacks; ++i)
            contents.records[i] = readRecord (found, i);

        return contents;
    }

    Contents read (const juce::File& file)
    {
        if (const auto text = StoredText::read (file, maxFileSize))
            return read (*text);

        return {};
    }

    // Applies the records in file order and stops at the first incomplete one, with complete still
    // false. Nothing is rolled back: if record 3 lacks its data key, records 0 to 2 may already
    // have changed the racks.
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

            // Texts go only to a slot that already shows this unit's MAC address, while values
            // also go to a slot chosen for being free. Testing hasDataKey here keeps a record that
            // ends the load from changing texts first.
            if (foundByMac && record.hasDataKey)
                takeTexts (record, slot, data, result);

            if (! record.hasDataKey)
                return result;

            // Without a selected rack no values are applied, yet the names and notes above are,
            // and the load can still end as complete.
            if (data.selectedRack != RackData::noRack)
                takeValues (record, slot, data);
        }

        result.complete = true;
        return result;
    }
}
