#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

//==============================================================================
/**
    A configuration folder of the test's own: XDG_CONFIG_HOME points at a fresh temporary folder
    while the object lives, so that the application folder (settings file, label caches) of one
    test is never the one of a test that runs beside it. Restored and removed when it goes.
*/
class ConfigHome
{
public:
    ConfigHome() : previous (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
    {
        folder.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ConfigHome()
    {
        ::setenv ("XDG_CONFIG_HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File folder { juce::File::createTempFile ("config") };

private:
    const juce::String previous;

    JUCE_DECLARE_NON_COPYABLE (ConfigHome)
};
