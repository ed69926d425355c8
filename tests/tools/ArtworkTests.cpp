#include "Artwork.h"
#include "LegendFont.h"
#include "PanelArt.h"

#include "app/GuiConstants.h"
#include "helpers/PixelTools.h"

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

namespace
{
    bool isBarePanel (juce::Colour colour)
    {
        // The brushed metal, the grooves and the readout windows are all darker than this.
        return juce::jmax (colour.getRed(), colour.getGreen(), colour.getBlue()) < 80;
    }
}

// Every small legend is printed whole on whole pixels, in its ink on the bare panel, and nothing
// else printed (another legend, a scale dot, a dial tick, a socket) comes within two pixels.
TEST (ArtworkLegends, ArePrintedSharpAndClearOfEverythingElseOnThePanel)
{
    const auto panel = PanelArt::background();
    const auto legends = PanelArt::legends();
    ASSERT_GT (legends.size(), 80u);

    for (const auto& legend : legends)
    {
        SCOPED_TRACE (legend.text + " at " + legend.box.toString());
        ASSERT_TRUE (panel.getBounds().contains (legend.box.expanded (2)));
        auto ink = 0, stray = 0;

        for (int y = legend.box.getY() - 2; y < legend.box.getBottom() + 2; ++y)
        {
            for (int x = legend.box.getX() - 2; x < legend.box.getRight() + 2; ++x)
            {
                const auto colour = panel.getPixelAt (x, y);

                if (legend.box.contains (x, y) && colour == legend.ink)
                    ++ink;
                else if (! isBarePanel (colour))
                    ++stray;
            }
        }

        EXPECT_EQ (ink, LegendFont::inkPixels (legend.text));
        EXPECT_EQ (stray, 0);

        for (const auto& other : legends)
        {
            EXPECT_TRUE (&other == &legend || ! other.box.intersects (legend.box.expanded (2))) << other.text;
        }
    }
}

// The pictures of a plugged cable hang over the panel's lower edge (the indicator's top is 132
// pixels down the 217-pixel panel); the cable fades out above that edge instead of being cut off
// by it, and is solid where it leaves the plug.
TEST (ArtworkCables, FadeOutBeforeThePanelsLowerEdge)
{
    constexpr int panelEdgeRow = 217 - 132;

    for (const auto number : { 21, 28, 29 })
    {
        SCOPED_TRACE (number);
        const auto cable = artworkImages[(size_t) number - 1].load();
        ASSERT_EQ (cable.getHeight(), 86);

        EXPECT_TRUE (PixelTools::isTransparent (cable, { 0, panelEdgeRow - 4, cable.getWidth(), cable.getHeight() }));

        auto solidBelowPlug = 0, fadedAboveEdge = 0;
        for (int x = 0; x < cable.getWidth(); ++x)
        {
            solidBelowPlug += cable.getPixelAt (x, 48).getAlpha() == 255 ? 1 : 0;
            fadedAboveEdge += juce::isPositiveAndBelow (cable.getPixelAt (x, panelEdgeRow - 14).getAlpha(), 128) ? 1 : 0;
        }

        EXPECT_GE (solidBelowPlug, 6);
        EXPECT_GE (fadedAboveEdge, 6);
    }
}

// A plug and its cable lie over the legends of the buttons beside the socket without covering
// them: the pictures are transparent there but for the last faint edge of the plug's shadow
// (the input-type indicator of the first strip lies at 82, 132 of the panel).
TEST (ArtworkCables, LeaveTheLegendsBesideTheSocketUncovered)
{
    const juce::Rectangle<int> indicator { 82, 132, 60, 86 };
    auto legendsBeside = 0;

    for (const auto& legend : PanelArt::legends())
    {
        if (! legend.box.intersects (indicator))
            continue;

        ++legendsBeside;

        for (const auto number : { 21, 28, 29 })
        {
            const auto cable = artworkImages[(size_t) number - 1].load();
            const auto area = (legend.box - indicator.getPosition()).getIntersection (cable.getBounds());
            auto strongest = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    strongest = juce::jmax (strongest, (int) cable.getPixelAt (x, y).getAlpha());

            EXPECT_LE (strongest, 8) << legend.text << " under image " << number;
        }
    }

    EXPECT_EQ (legendsBeside, 3);
}
