#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The rule for channel names and notes: which texts the top bar's editors take from the
    user, and which texts the store files and label caches may give a channel. Only the
    characters of labelCharacters, none of the texts that begin a store key ("Rack 0" to
    "Rack 7"), so that a stored name can never be read back as part of the file's layout, and
    at most maxLength characters.
*/
namespace LabelText
{
    /** The only characters that a channel name or note may hold. */
    inline constexpr const char* labelCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_/.*()";

    /** The longest name or note. The editors are 115 pixels wide, so a name shows about a
        dozen characters and a note a few short lines: no text typed in real use comes near it.
        It keeps what one file can put into memory, and the largest file that this program
        writes, small; as the editors refuse longer texts, every text this program writes into a
        store or a label cache reads back. */
    inline constexpr int maxLength = 256;

    /** True when the text may become a channel name or note, typed into an editor or read from
        a store or a label cache. */
    bool isAccepted (const juce::String& text);
}
