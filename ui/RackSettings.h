#pragma once

#include "app/RackData.h"

#include <juce_data_structures/juce_data_structures.h>

//==============================================================================
/**
    The settings file: for each rack slot the MAC address of the unit it held when the program
    last ended ("Mac0" to "Mac7") and its lock state ("Lock0" to "Lock7"). It is the framework's
    XML properties file "Veln3906QDXapp.settings" in the application folder; a file of older
    versions is copied in once when there is none yet. The top bar reads it when it is built and
    writes the keys when it goes. A lock state belongs to the unit whose MAC is stored beside it,
    not to the slot: the slot that takes that unit again takes its lock (RackAssignment).
*/
namespace RackSettings
{
    inline constexpr const char* notPresent = "not present";

    /** The framework's options of the settings file. */
    juce::PropertiesFile::Options options();

    /** The settings file and the one of older versions. */
    juce::File file();
    juce::File olderFile();

    /** Copies the older file in when the settings file does not exist yet (and the older one is
        a plain file within maxFileBytes). */
    void migrate();

    /** The largest settings file that the framework's reader is given. The program writes about
        700 bytes (sixteen keys, a MAC text under each "Mac" key); the bound leaves room for the
        blanks and line ends of a hand edit and keeps a hostile file from costing memory or time. */
    inline constexpr juce::int64 maxFileBytes = 4096;

    /** True only for a text of the shape that the framework writes, which its XML reader reads
        safely: at most maxFileBytes, an optional leading XML declaration, then the PROPERTIES
        element holding nothing but blanks and empty VALUE elements. A DTD or any other "<!"
        declaration (whose entities the reader expands), a processing instruction after the
        declaration (on which it can loop for ever) and deeper nesting (through which it recurses)
        are all refused, as is anything else. */
    bool isReadable (const juce::String& fileText);

    /** Where a settings file that is not readable is moved: its own name followed by
        ".unreadable", beside it. */
    juce::File unreadableFile();

    /** Moves a settings file that is not readable (or not a plain file of at most maxFileBytes)
        to unreadableFile(), replacing one left there before, so that the run starts as without a
        settings file and the user still has the file. False when such a file is still in place
        because it could not be moved: then it must not reach the framework's reader. */
    bool setAsideUnreadable();

    /** Gives the settings file to the framework as the top bar does when it is built: copies an
        older file in, sets an unreadable one aside and sets the storage parameters. False, and
        no storage parameters set, when an unreadable file could not be set aside: that run
        neither reads nor writes the settings file, which stays as the user left it. */
    bool open (juce::ApplicationProperties& settings);

    /** True when open() has given the settings file to the framework. */
    bool isOpen (const juce::ApplicationProperties& settings);

    /** The lock state that a "Lock" value stands for: its first character, "1" for on;
        anything else is off. */
    std::int32_t lockStateOf (const juce::String& value);

    /** Reads each slot's saved MAC and the lock state stored beside it, which the slot that
        takes that unit will take. */
    void read (const juce::PropertySet&, RackData&);

    /** Writes each slot's current unit (or "not present") and lock state. */
    void write (const RackData&, juce::PropertySet&);
}
