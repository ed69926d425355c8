#pragma once

#include "app/RackData.h"
#include "ui/widgets/ButtonLit.h"
#include "ui/widgets/ledMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

//==============================================================================
/**
    The unit panel: the unit-wide switches and status lamps of the selected rack, over the part
    of the main background that prints their legends.

    A click writes the selected rack's unit rows and raises its unit item's dirty flag, or stores
    a one-shot unit command; the rack's control thread sends it. While the panel is visible its
    poll timer copies the selected rack's unit rows into the lamps and the buttons' lit states.
    With no rack selected it shows the scratch block, and only the lock lamp acts (on that block).
*/
class MasterScreen : public juce::Component,
                     public juce::MultiTimer,
                     public juce::Button::Listener
{
public:
    static constexpr int numButtons = 6;
    static constexpr int numDisplays = 8;
    static constexpr int pollTimer = 0;
    static constexpr int pollIntervalMs = 66;

    /** The parameter row of each unit button. */
    static constexpr std::array<int, numButtons> masterButtonRows {
        ParamRow::power, ParamRow::lock, ParamRow::set, ParamRow::setAlt, ParamRow::mono, ParamRow::hpSource
    };

    /** The buttonImageSets entry of each unit button. */
    static constexpr std::array<int, numButtons> masterButtonSets { 5, 4, 1, 3, 3, 6 };

    /** The headphone matrix value that goes with headphone source s (1 to 14) is entry s - 1;
        source 0 gives 0. Each entry sets one field of the matrix. */
    static constexpr std::array<int, 14> headphoneSourceMasks {
        1, 2, 3, 4, 8, 12, 16, 32, 48, 64, 128, 192, 256, 1024
    };

    /** The highest state of each two-bit field of the headphone matrix value. */
    static constexpr std::array<int, 6> headphoneFieldMax { 3, 3, 3, 3, 1, 1 };

    //==============================================================================
    MasterScreen (juce::Component* mainScreen, RackData* rackData);
    ~MasterScreen() override;

    //==============================================================================
    /** Acts on mouse-downs on the lock lamp and the headphone matrix, whose mouse listener the
        panel is. */
    void mouseDown (const juce::MouseEvent&) override;

    /** Runs the poll timer while the panel is visible. */
    void setVisible (bool shouldBeVisible) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** The poll tick of timer 0: shows the selected rack's unit rows. */
    void timerCallback (int timerId) override;

private:
    //==============================================================================
    struct ButtonPlace
    {
        int x, y;
    };

    /** Where each unit button sits; buttons 2 and 3 share one place and the poll shows one. */
    static constexpr std::array<ButtonPlace, numButtons> buttonPlaces {{
        { 35, 8 }, { 23, 84 }, { 54, 84 }, { 54, 84 }, { 1, 118 }, { 65, 162 }
    }};

    struct DisplayLayout
    {
        std::unique_ptr<ledMeter> MasterScreen::* display;
        int row;
        int mode;
        int spacing;
        std::array<int, 7> imageNumbers;    // artwork numbers, up to the first 0
        int x, y, width, height;
    };

    static const std::array<DisplayLayout, numDisplays> displayLayouts;

    void addUnitButton (int index);
    void addDisplay (const DisplayLayout&);

    void stepHeadphoneSource (int rack);
    void toggleSwitch (int rack, int row);
    void clickHeadphoneMatrix (juce::Point<int> position);
    void toggleLock();

    void showDisplays (const RackBlock&);
    void showSetButton (const RackBlock&);
    void showButtonStates (const RackBlock&);

    //==============================================================================
    juce::Component* const mainScreen;
    RackData* const rackData;
    bool forceRefresh = true;

    std::unique_ptr<ledMeter> sampleRateLamps, syncLamp, usbLamp, danteLamp, adatLamp,
                              lockLamp, linkLamp, headphoneMatrix;

    std::array<int, numButtons> buttonWidths {}, buttonHeights {};
    std::array<std::unique_ptr<ButtonLit>, numButtons> unitButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterScreen)
};
