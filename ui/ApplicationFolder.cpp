#include "ui/ApplicationFolder.h"

namespace ApplicationFolder
{
    juce::File userBase()
    {
       #if JUCE_MAC
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
       #else
        const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

        if (juce::File::isAbsolutePath (configHome))
            return juce::File (configHome);

        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
       #endif
    }

    juce::File current()
    {
       #if JUCE_MAC
        return userBase().getChildFile ("Application Support/Veln").getChildFile (applicationName);
       #else
        return userBase().getChildFile ("Veln").getChildFile (applicationName);
       #endif
    }

    juce::File older()
    {
        return userBase().getChildFile (applicationName);
    }

    void create()
    {
        const auto folder = current();

        if (! folder.isDirectory())
            folder.createDirectory();
    }
}
