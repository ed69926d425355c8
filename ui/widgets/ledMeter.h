#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

//==============================================================================
/**
    A lamp display drawn from a list of images according to an integer level. The mode picks how
    the level is shown:
    - 0: the image of the level, bottom-aligned;
    - 2: a row of lamps, lamp level - 1 lit and the others showing the last (unlit) image;
    - 3: the image of the level, except the last image, which is never drawn;
    - 4: a matrix of six cells, two bits of the level each (see matrixImageIndex);
    - any other: a stack of the first level images, each 12 pixels lower than its height above
      the previous one.
*/
class ledMeter : public juce::Component
{
public:
    ledMeter (std::vector<juce::Image> images, int spacing, int mode);
    ~ledMeter() override;

    //==============================================================================
    /** Shows a new level when forced or when it differs from the current one; a level outside
        0 to 65535 is shown as 0. Returns whether the level was stored (and the meter repainted). */
    bool setLevel (int newLevel, bool force);

    int getLevel() const noexcept    { return level; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    //==============================================================================
    /** For each cell of the matrix mode and each of its four states, the index of its image. */
    static constexpr int matrixImageIndex[6][4] {
        { 3, 0, 1, 2 },
        { 3, 0, 1, 2 },
        { 3, 0, 1, 2 },
        { 3, 0, 1, 2 },
        { 3, 2, 2, 2 },
        { 3, 2, 2, 2 },
    };

    static constexpr int singleImageMode = 0;
    static constexpr int lampRowMode = 2;
    static constexpr int singleImageWithoutLastMode = 3;
    static constexpr int matrixMode = 4;

private:
    void drawImage (juce::Graphics&, int imageIndex, int x, int y) const;
    void paintSingleImage (juce::Graphics&) const;
    void paintSingleImageWithoutLast (juce::Graphics&) const;
    void paintLampRow (juce::Graphics&) const;
    void paintMatrix (juce::Graphics&) const;
    void paintStack (juce::Graphics&) const;

    const std::vector<juce::Image> images;
    int level = 0;
    const int mode;
    const int spacing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ledMeter)
};
