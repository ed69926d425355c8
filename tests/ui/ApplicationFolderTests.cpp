/*
 * Checks, off macOS, which configuration folders are derived from the home directory, by setting
 * and removing the environment variables that lead to it. Both variables are saved before the
 * first change and put back when the test's scope ends, also after a failed assertion.
 */
#include "ui/ApplicationFolder.h"

#include <gtest/gtest.h>

#if ! JUCE_MAC
 #include <pwd.h>
 #include <unistd.h>

namespace
{
    /** Puts the environment variable back as it was when the object goes. */
    struct KeptVariable
    {
        explicit KeptVariable (const char* nameToKeep)
            : name (nameToKeep), wasSet (std::getenv (nameToKeep) != nullptr),
              value (juce::SystemStats::getEnvironmentVariable (nameToKeep, {})) {}

        ~KeptVariable()
        {
            if (wasSet)
                ::setenv (name, value.toRawUTF8(), 1);
            else
                ::unsetenv (name);
        }

        const char* name;
        // Kept apart from value, because an unset variable and an empty one both read as an empty
        // string.
        const bool wasSet;
        const juce::String value;
    };
}

TEST (ApplicationFolder, AHomeThatIsEmptyOrUnsetGivesTheAccountsHome)
{
    const KeptVariable home ("HOME"), configHome ("XDG_CONFIG_HOME");
    const auto* account = getpwuid (getuid());
    ASSERT_NE (account, nullptr);
    const auto expected = juce::File (account->pw_dir).getChildFile (".config/Veln/Veln3906QDXapp");
    ::unsetenv ("XDG_CONFIG_HOME");

    for (const auto* value : { "", "relative/home", (const char*) nullptr })
    {
        SCOPED_TRACE (value == nullptr ? "unset" : value);

        if (value == nullptr)
            ::unsetenv ("HOME");
        else
            ::setenv ("HOME", value, 1);

        EXPECT_EQ (ApplicationFolder::current(), expected);
        // The older folder lies one level higher, directly in .config, without the folder that
        // encloses the current one.
        EXPECT_EQ (ApplicationFolder::older(), expected.getParentDirectory().getSiblingFile ("Veln3906QDXapp"));
    }

    ::setenv ("HOME", "/home/someone", 1);
    EXPECT_EQ (ApplicationFolder::current(), juce::File ("/home/someone/.config/Veln/Veln3906QDXapp"));
}
#endif
