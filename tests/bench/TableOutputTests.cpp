#include "helpers/TableOutput.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

// A benchmark's table is what it writes through std::cout; the code it measures prints to
// standard output too (the discovery sweep's interface lines), and that must not land in it.

TEST (TableOutput, KeepsTheTableAndDropsWhatOthersPrint)
{
    const juce::TemporaryFile captured (".txt");
    std::cout.flush();
    std::fflush (stdout);
    const int testOutput = ::dup (STDOUT_FILENO);
    const int file = ::open (captured.getFile().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2 (file, STDOUT_FILENO);
    ::close (file);

    {
        const TableOutput table;
        std::cout << "figure 1" << std::endl;
        std::printf ("Interface: lo\tAddress: 127.0.0.1 (LoopBack: 1)\n");
        std::cout << "figure 2\n";
    }

    std::printf ("after the table\n");
    std::fflush (stdout);
    ::dup2 (testOutput, STDOUT_FILENO);
    ::close (testOutput);

    EXPECT_EQ (captured.getFile().loadFileAsString(), "figure 1\nfigure 2\nafter the table\n");
}
