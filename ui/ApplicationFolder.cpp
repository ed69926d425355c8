#include "ui/ApplicationFolder.h"

#if ! JUCE_MAC
 #include <pwd.h>
 #include <unistd.h>
#endif

namespace ApplicationFolder
{
   #if ! JUCE_MAC
    namespace
    {
        /** The user's home in the password database. */
        juce::File accountHome()
        {
            if (const auto* account = getpwuid (getuid()); account != nullptr && account->pw_dir != nullptr)
                return juce::File (juce::CharPointer_UTF8 (account->pw_dir));

            return {};
        }
    }
   #endif

    juce::File userBase()
    {
       #if JUCE_MAC
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
       #else
        const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

        if (juce::File::isAbsolutePath (configHome))
            return juce::File (configHome);

        // The framework takes HOME as it is, so an empty one would put the folder under "/".
        // A HOME that names no absolute folder counts as unset: the account's home holds it.
        if (! juce::SystemStats::getEnvironmentVariable ("HOME", {}).startsWithChar ('/'))
            return accountHome().getChildFile (".config");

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
