#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The bytes of the program's own text files (store files and label caches) and the one way
    they are written: UTF-8 without a byte-order mark, every line feed stored as CR LF, written
    to a hidden file beside the target that replaces the target only once every byte is on the
    disk, so that a failed or interrupted write leaves the old file as it was.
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
}
