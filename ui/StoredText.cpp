/*
 * Writes files by replacing them whole and reads them back as text with a size limit. replace()
 * fills a hidden temporary file and moves it over the target only after the write succeeded, so a
 * failed write leaves the old content in place. For read(), an absent file is empty text and a
 * refused one no value.
 */
#include "ui/StoredText.h"

#include <sys/stat.h>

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
            // Flushing first brings out errors of bytes still in the buffer, which the status
            // would not show yet.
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

    bool isPlainFile (const juce::File& file)
    {
        struct stat status {};
        return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 && S_ISREG (status.st_mode);
    }

    std::optional<juce::String> read (const juce::File& file, int maxBytes)
    {
        if (! file.existsAsFile())
            return juce::String();

        // Tested before opening, since opening a pipe can block until a writer appears.
        if (! isPlainFile (file))
            return std::nullopt;

        juce::FileInputStream in (file);
        juce::MemoryBlock bytes;

        // One byte beyond the limit is enough to detect a larger file: for 65536, at most 65537
        // bytes are read.
        if (in.openedOk())
            in.readIntoMemoryBlock (bytes, (ssize_t) maxBytes + 1);

        if (bytes.getSize() > (size_t) maxBytes)
            return std::nullopt;

        return juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    }
}
