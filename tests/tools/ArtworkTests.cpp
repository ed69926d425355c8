#include "Artwork.h"

#include <gtest/gtest.h>

// The committed artwork is exactly what the generator draws, and drawing it again gives the
// same bytes.
TEST (ArtworkGenerator, WritesTheCommittedFilesByteForByte)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (Artwork::writeAll (folder.getFile()).wasOk());

    const auto resources = juce::File (QDX_SOURCE_DIR).getChildFile ("resources");
    auto written = 0;

    for (const auto& entry : Artwork::entries())
    {
        SCOPED_TRACE (entry.fileName);
        juce::MemoryBlock generated, committed;
        ASSERT_TRUE (folder.getFile().getChildFile (entry.fileName).loadFileAsData (generated));
        ASSERT_TRUE (resources.getChildFile (entry.fileName).loadFileAsData (committed));
        EXPECT_TRUE (generated == committed);
        EXPECT_TRUE (Artwork::encode (entry) == generated);
        ++written;
    }

    EXPECT_EQ (written, 29);
    EXPECT_EQ (resources.getNumberOfChildFiles (juce::File::findFiles, "*.png"), 29);
    folder.getFile().deleteRecursively();
}
