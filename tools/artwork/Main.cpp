#include "Artwork.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// Draws the program's artwork and writes it into the folder given, normally resources/.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: qdx_artwork_generator OUTPUT_FOLDER\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    const auto result = Artwork::writeAll (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (result.failed())
    {
        std::cerr << result.getErrorMessage() << "\n";
        return 1;
    }

    return 0;
}
