#include "ui/StoredText.h"

namespace StoredText
{
    juce::MemoryBlock toBytes (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.writeText (text, false, false, "\r\n");
        return out.getMemoryBlock();
    }

    bool replace (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        if (file.isDirectory())
            return false;

        const juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

        {
            juce::FileOutputStream out (temporary.getFile());

            if (out.failedToOpen())
                return false;

            const auto written = out.write (bytes.getData(), bytes.getSize());
            out.flush();

            if (! written || out.getStatus().failed())
                return false;
        }

        return temporary.overwriteTargetFileWithTemporary();
    }

    bool replace (const juce::File& file, const juce::String& text)
    {
        return replace (file, toBytes (text));
    }
}
