#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/** One PNG file compiled into the program. It is decoded only when a widget asks for it, and
    then kept in the framework's image cache. */
struct EmbeddedImage
{
    const char* data;
    int size;

    juce::Image load() const    { return juce::ImageCache::getFromMemory (data, size); }
};
