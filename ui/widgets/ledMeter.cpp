/*
 * Turns one stored level into image draws, with the mode fixed at construction choosing the paint
 * routine. setLevel stores the level and requests the repaint; paint only reads it.
 */
#include "ui/widgets/ledMeter.h"

namespace
{
    constexpr int highestLevel = 65535;
    constexpr int matrixCells = 6;
    constexpr int matrixRowDistance = 21;
    constexpr int stackOverlap = 12;
}

ledMeter::ledMeter (std::vector<juce::Image> imagesToShow, int spacingToUse, int modeToUse)
    : images (std::move (imagesToShow)),
      mode (modeToUse),
      spacing (spacingToUse)
{
}

ledMeter::~ledMeter() = default;

bool ledMeter::setLevel (int newLevel, bool force)
{
    if (! force && newLevel == level)
        return false;

    // Keeps the level from ever being negative, which the bit shifts in paintMatrix rely on.
    level = juce::isPositiveAndNotGreaterThan (newLevel, highestLevel) ? newLevel : 0;
    repaint();
    return true;
}

//==============================================================================
void ledMeter::mouseDown (const juce::MouseEvent&) {}

void ledMeter::mouseUp (const juce::MouseEvent&) {}

void ledMeter::paint (juce::Graphics& g)
{
    switch (mode)
    {
        case singleImageMode:             paintSingleImage (g); break;
        case lampRowMode:                 paintLampRow (g); break;
        case singleImageWithoutLastMode:  paintSingleImageWithoutLast (g); break;
        case matrixMode:                  paintMatrix (g); break;
        default:                          paintStack (g); break;
    }
}

void ledMeter::drawImage (juce::Graphics& g, int imageIndex, int x, int y) const
{
    if (juce::isPositiveAndBelow (imageIndex, (int) images.size()))
        g.drawImageAt (images[(size_t) imageIndex], x, y);
}

void ledMeter::paintSingleImage (juce::Graphics& g) const
{
    // Checked here as well as in drawImage, because the image's height is read first.
    if (juce::isPositiveAndBelow (level, (int) images.size()))
        drawImage (g, level, 0, getHeight() - images[(size_t) level].getHeight());
}

void ledMeter::paintSingleImageWithoutLast (juce::Graphics& g) const
{
    if (level < (int) images.size() - 1)
        drawImage (g, level, 0, 0);
}

void ledMeter::paintLampRow (juce::Graphics& g) const
{
    // Five images make four lamps: level 3 lights lamp 2, while level 0 or 5 leaves them all
    // unlit.
    const auto unlit = (int) images.size() - 1;

    for (int lamp = 0; lamp < unlit; ++lamp)
        drawImage (g, lamp == level - 1 ? lamp : unlit, lamp * spacing, 0);
}

void ledMeter::paintMatrix (juce::Graphics& g) const
{
    for (int cell = 0; cell < matrixCells; ++cell)
    {
        // Level 9 (binary 1001) gives cell 0 state 1, cell 1 state 2 and the rest state 0. Cells
        // fill downwards in pairs, so cell 5 is the lower one of the third column.
        const auto state = (level >> (2 * cell)) & 3;
        drawImage (g, matrixImageIndex[cell][state], spacing * (cell / 2), matrixRowDistance * (cell % 2));
    }
}

void ledMeter::paintStack (juce::Graphics& g) const
{
    const auto count = juce::jmin (level, (int) images.size());

    for (int i = 0; i < count; ++i)
    {
        const auto height = images[(size_t) i].getHeight();
        // With images 20 high in a meter 100 high, the tops lie at 80, 72 and 64. Each offset uses
        // the image's own height, so even steps need images of equal height.
        drawImage (g, i, 0, getHeight() - height - i * (height - stackOverlap));
    }
}
