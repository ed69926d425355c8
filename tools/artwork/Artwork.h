#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

//==============================================================================
/**
    The catalogue of the program's 29 images, numbered as the program refers to them, with the
    file each is written to and the function that draws it. Writing them all again gives the same
    bytes: nothing depends on the time, and the noise comes from fixed seeds.
*/
struct Artwork
{
    struct Entry
    {
        int number;
        const char* fileName;
        int width, height;
        std::function<juce::Image()> draw;
    };

    static const std::vector<Entry>& entries();

    /** Draws every image and writes it as an 8-bit RGBA PNG file into the folder. */
    static juce::Result writeAll (const juce::File& folder);

    /** The PNG file of one image, as it is written. */
    static juce::MemoryBlock encode (const Entry&);
};
