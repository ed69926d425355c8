#pragma once

#include "app/RackData.h"

#include <optional>

//==============================================================================
/**
    The store file: the MAC address, channel names, notes and the 80 channel values of all
    eight rack slots, as a text of keyed lines. write() gives its text, read() takes a text
    apart without looking at any rack, and load() gives what it read to the racks that now hold
    the same units. The top bar saves and loads stores with these.
*/
namespace StoreFile
{
    inline constexpr const char* header = "QDX store format 1.1 ";
    inline constexpr const char* headerMark = "QDX store format 1.1";
    inline constexpr int macLength = 17;
    inline constexpr int fieldWidth = 3;      // two digits and a blank per channel value

    /** The largest store file that is read. The largest store that this program writes, with
        every name and note at LabelText::maxLength, is about 42 KB (153 lines, 128 of them
        texts); a file above this bound was not written by it and is refused unread. */
    inline constexpr int maxFileSize = 64 * 1024;

    juce::String macKey (int record);
    juce::String labelBegin (int record, int channel);
    juce::String labelEnd (int record, int channel);
    juce::String notesBegin (int record, int channel);
    juce::String notesEnd (int record, int channel);
    juce::String dataKey (int record);

    /** The whole store of the eight slots, with bare line feeds (stored as CR LF). */
    juce::String write (const RackData&);

    //==============================================================================
    /** One record as read from a text. */
    struct Record
    {
        enum class Mac { keyMissing, none, present };

        Mac macState = Mac::keyMissing;
        juce::String mac;
        bool hasDataKey = false;
        std::array<std::optional<juce::String>, numChannels> names, notes;   // empty: markers missing
        std::array<std::optional<std::int32_t>, numChannelRows> values;       // empty: row left as it is
    };

    struct Contents
    {
        bool hasHeader = false;
        std::array<Record, RackData::numRacks> records;
    };

    /** Takes a store text apart, in one pass over its lines. Any text is accepted; what is
        missing or out of range shows as missing in the result. A key counts only at the start
        of a line, and a name or note only when a file may give it to a channel (LabelText). */
    Contents read (const juce::String& text);

    /** Reads a store file: a file above maxFileSize, a pipe or a device gives the contents of
        an empty text (no header), so that its load fails. */
    Contents read (const juce::File& file);

    //==============================================================================
    /** What a load did to the selected rack's names and notes, for the editors that show them. */
    struct LoadResult
    {
        bool complete = false;
        std::array<bool, numChannels> selectedNames {}, selectedNotes {};
    };

    /** Gives each record to the rack slot that holds its unit now (Contents must have its
        header; records after the first one without a MAC key or data key are not looked at). */
    LoadResult load (const Contents&, RackData&);
}
