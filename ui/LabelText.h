#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The rule for channel names and notes: which texts the top bar's editors take from the
    user, and which texts the store files and label caches may give a channel. Only the
    characters of labelCharacters, and none of the texts that begin a store key ("Rack 0" to
    "Rack 7"), so that a stored name can never be read back as part of the file's layout.
*/
namespace LabelText
{
    /** The only characters that a channel name or note may hold. */
    inline constexpr const char* labelCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_/.*()";

    /** The longest name or note that a file may give a channel. The editors are 115 pixels
        wide, so a name shows about a dozen characters and a note a few short lines: no text
        typed in real use comes near it. It keeps what one file can put into memory, and the
        largest file that this program writes, small. */
    inline constexpr int maxLength = 256;

    /** True when the text may be stored as a channel name or note: the top bar's check of
        typed text. */
    bool isAccepted (const juce::String& text);

    /** True when a text read from a file may become a channel name or note: accepted as typed
        text would be, and no longer than maxLength. */
    bool isAcceptedFromFile (const juce::String& text);
}
