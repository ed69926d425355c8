#pragma once

#include "app/RackData.h"

#include <optional>
#include <set>

//==============================================================================
/**
    The label cache: one small file per unit, named after its MAC address, that keeps the unit's
    eight channel names and notes from one run to the next, whatever rack slot the unit lands in.

    The file is a checksum line "CS=" with the 32-bit FNV-1a hash (of the bytes taken as signed
    8-bit numbers) of everything after its first line feed, then the lines L0=name, N0=note and
    so on to N7. tick() is the top bar's once-a-second work: it reads each unit's file the first
    time the unit is seen in a slot, and writes a slot's file after its names or notes changed.
*/
class UnitLabelCache
{
public:
    static constexpr std::uint32_t checksumStart = 0x811C9DC5u;
    static constexpr std::uint32_t checksumPrime = 0x01000193u;

    /** The largest cache file that is read. The largest one this program writes, every name
        and note at LabelText::maxLength, is about 4 KB (a checksum line and 16 texts); a file
        above this bound was not written by it and is refused unread, as a bad file is. */
    static constexpr int maxFileSize = 8 * 1024;

    /** The names and notes that a file gives; a channel without its line stays empty. */
    struct Labels
    {
        std::array<std::optional<juce::String>, numChannels> names, notes;
    };

    /** The checksum of the bytes as stored. */
    static std::uint32_t checksum (const void* data, std::size_t size);

    /** The file's bytes for these texts. */
    static juce::MemoryBlock encode (const std::array<juce::String, numChannels>& names,
                                     const std::array<juce::String, numChannels>& notes);

    /** The labels of a file's text, or nothing when the text is not a label cache with a right
        checksum. A name or note that a file may not give a channel (LabelText) is left out. */
    static std::optional<Labels> decode (const juce::String& text);

    /** The labels of a cache file, or nothing when it is missing, above maxFileSize or bad. */
    static std::optional<Labels> read (const juce::File& file);

    /** The cache file of a MAC text, in the application folder (which this creates). */
    static juce::File fileFor (const juce::String& macText);

    //==============================================================================
    UnitLabelCache() = default;

    /** Reads and writes the files of the eight slots; returns true when it gave new texts to
        the selected rack. The first tick writes nothing. */
    bool tick (RackData&);

private:
    bool readOnce (RackData&, int slot);
    bool noteChanges (RackData&, int slot);
    static void write (RackData&, int slot);

    std::set<juce::String> loadedUnitCaches;
    std::array<juce::String, RackData::numRacks * numChannels> lastChannelNames, lastChannelNotes;
    bool labelCacheArmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnitLabelCache)
};
