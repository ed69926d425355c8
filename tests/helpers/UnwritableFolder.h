#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Makes a folder that the test process cannot write into, for tests of failing saves: its
    permissions go to read and search only, and where the process is root (whom permissions do
    not stop) it is also made immutable. Everything is undone when the object goes.
*/
class UnwritableFolder
{
public:
    /** Locks the folder, which must exist. */
    explicit UnwritableFolder (const juce::File& folder);
    ~UnwritableFolder();

    /** True when a file really cannot be created in the folder now. */
    bool isLocked() const;

private:
    juce::File folder;
    bool immutable = false;

    JUCE_DECLARE_NON_COPYABLE (UnwritableFolder)
};
