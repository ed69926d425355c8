#pragma once

#include <juce_core/juce_core.h>

#include <optional>

//==============================================================================
/**
    The bytes of the program's own text files (store files and label caches) and the one way
    they are written: UTF-8 without a byte-order mark, every line feed stored as CR LF, written
    to a hidden file beside the target that replaces the target only once every byte is on the
    disk, so that a failed or interrupted write leaves the old file as it was. Reading takes
    no more of a file than the largest one of its kind that the program writes could hold.
*/
namespace StoredText
{
    /** The text as it is stored: UTF-8, each line feed that is not already part of a CR LF
        turned into CR LF. */
    juce::MemoryBlock toBytes (const juce::String& text);

    /** Replaces the file's content with the bytes, creating the file when it is missing.
        Returns false, and leaves any old file untouched, when the target is a folder or the
        bytes could not all be written. */
    bool replace (const juce::File& file, const juce::MemoryBlock& bytes);

    /** toBytes, then replace. */
    bool replace (const juce::File& file, const juce::String& text);

    /** True for a plain file, also behind a link: not a folder, pipe or device, whose opening
        or reading could wait for ever or never end. */
    bool isPlainFile (const juce::File& file);

    /** The file's text, decoded as the framework decodes a text file (a missing file or a
        folder gives an empty text), or nothing when the file holds more than maxBytes bytes
        or is a pipe or device, which is not opened. At most one byte more than maxBytes is
        read, so a huge file costs no more than a file at the bound. */
    std::optional<juce::String> read (const juce::File& file, int maxBytes);
}
