/*
 * Command line tool that renders the review pictures and saves them as PNG files, returning 0 on
 * success, 1 when writing fails and 2 on wrong usage.
 */
#include "ContactSheet.h"

#include <iostream>

namespace
{
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // A FileOutputStream appends to an existing file, so an old picture has to go first.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }
}

// Writes artwork-contact-sheet.png, main-window.png and main-window-details.png into the folder given.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: qdx_artwork_review OUTPUT_FOLDER\n";
        return 2;
    }

    // Must outlive the components and the message loop used below.
    juce::ScopedJuceInitialiser_GUI framework;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    const auto window = ContactSheet::mainWindow();
    // The first failure skips the remaining files.
    const auto ok = writePng (ContactSheet::images(), folder.getChildFile ("artwork-contact-sheet.png"))
                 && writePng (window, folder.getChildFile ("main-window.png"))
                 && writePng (ContactSheet::details (window), folder.getChildFile ("main-window-details.png"));

    if (! ok)
        std::cerr << "cannot write into " << folder.getFullPathName() << "\n";

    return ok ? 0 : 1;
}
