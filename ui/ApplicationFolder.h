#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Where the program keeps its settings file and the label cache files of its units.

    On macOS this is "Library/Application Support/Veln/Veln3906QDXapp" in the user's home, and
    the settings of older versions lie in "Library/Veln3906QDXapp". Elsewhere the user's
    configuration folder takes the place of the library folder: $XDG_CONFIG_HOME when it is set,
    else the one the framework finds (~/.config; with HOME unset or empty, the .config folder
    of the account's home), with "Veln/Veln3906QDXapp" and the older "Veln3906QDXapp" under it.
*/
namespace ApplicationFolder
{
    /** The application name, which names the folder, the settings file and the cache files. */
    inline constexpr const char* applicationName = "Veln3906QDXapp";

    /** The folder of the settings file and the label caches; it may not exist yet. */
    juce::File current();

    /** The folder of the settings file of older versions. */
    juce::File older();

    /** The user's folder under which both lie (the library folder on macOS). */
    juce::File userBase();

    /** Creates current() if it does not exist as a folder; a failure is ignored. */
    void create();
}
