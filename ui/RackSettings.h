#pragma once

#include "app/RackData.h"

#include <juce_data_structures/juce_data_structures.h>

//==============================================================================
/**
    The settings file: for each rack slot the MAC address of the unit it held when the program
    last ended ("Mac0" to "Mac7") and its lock state ("Lock0" to "Lock7"). It is the framework's
    XML properties file "Veln3906QDXapp.settings" in the application folder; a file of older
    versions is copied in once when there is none yet. The top bar reads it when it is built and
    writes the keys when it goes.
*/
namespace RackSettings
{
    inline constexpr const char* notPresent = "not present";

    /** The framework's options of the settings file. */
    juce::PropertiesFile::Options options();

    /** The settings file and the one of older versions. */
    juce::File file();
    juce::File olderFile();

    /** Copies the older file in when the settings file does not exist yet. */
    void migrate();

    /** False for a text that the framework's XML reader must not be given: one with a
        processing instruction after the leading declaration, on which it can loop for ever.
        The program never writes one; a hand-edited or damaged file may hold one. */
    bool isReadable (const juce::String& fileText);

    /** Removes a settings file that is not readable, so that the run starts as without one
        (the file is written anew at the end of the run in any case). */
    void discardUnreadable();

    /** The lock state that a "Lock" value stands for: its first character, "1" for on;
        anything else is off. */
    std::int32_t lockStateOf (const juce::String& value);

    /** Reads each slot's saved MAC and lock state. */
    void read (const juce::PropertySet&, RackData&);

    /** Writes each slot's current unit (or "not present") and lock state. */
    void write (const RackData&, juce::PropertySet&);
}
