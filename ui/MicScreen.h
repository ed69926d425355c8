#pragma once

#include "app/RackData.h"
#include "ui/widgets/ButtonLit.h"
#include "ui/widgets/KMTBrivexDisplay.h"
#include "ui/widgets/Knob.h"
#include "ui/widgets/ledMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The panel of the eight preamplifier channels of the selected rack, one 116-pixel strip per
    channel: three gain knobs of which the input select shows one, a gain readout, six lit
    switches, a clickable input-select display, an input-type indicator and a channel lamp.

    Every user action writes the new value into the selected rack's block and raises the
    channel's dirty flag; the rack's control thread sends it. Timer 0 polls the shared state every
    66 ms while the panel is visible and moves the controls without notifying anyone, so nothing
    the panel shows is sent back. While no rack is selected every action is ignored.
*/
class MicScreen : public juce::Component,
                  public juce::Slider::Listener,
                  public juce::MultiTimer,
                  public juce::Button::Listener
{
public:
    MicScreen (juce::Component* mainScreen, RackData* rackData);
    ~MicScreen() override;

    //==============================================================================
    /** Receives the clicks on the input-select displays, whose mouse listener the panel is. */
    void mouseDown (const juce::MouseEvent&) override;
    /** Shows or hides the panel; the refresh timer runs while it is shown. */
    void setVisible (bool shouldBeVisible) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerID) override;

    //==============================================================================
    static constexpr int numKnobs = 24;
    static constexpr int buttonsPerChannel = 6;
    static constexpr int numButtons = numChannels * buttonsPerChannel;
    static constexpr int stripWidth = 116;

    static constexpr int refreshTimer = 0;
    static constexpr int longPressTimer = 1;
    static constexpr int refreshIntervalMs = 66;
    static constexpr int longPressMs = 500;

    /** Knob i edits row i: microphone gains 0-7, line gains 8-15, DI gains 16-23. */
    static constexpr std::array<int, numKnobs> knobRows = []
    {
        std::array<int, numKnobs> rows {};

        for (int i = 0; i < numKnobs; ++i)
            rows[(std::size_t) i] = i;

        return rows;
    }();

    /** The family start rows of a strip's six buttons, in slot order. */
    static constexpr int slotFamilies[buttonsPerChannel] {
        ParamRow::phantom, ParamRow::pad, ParamRow::lowZ, ParamRow::phase, ParamRow::front, ParamRow::filter
    };

    /** The slot of the button that switches the phase (held) and steps the input select (clicked). */
    static constexpr int phaseSlot = 3;

    /** The image set of each slot: 1 orange, 3 yellow. */
    static constexpr int slotImageSets[buttonsPerChannel] { 1, 3, 3, 1, 3, 3 };

    /** Where each slot's button lies in its strip. */
    static constexpr juce::Point<int> slotPositions[buttonsPerChannel] {
        { 69, 6 }, { 69, 33 }, { 69, 60 }, { 146, 118 }, { 146, 145 }, { 146, 172 }
    };

    /** Button j serves channel j / 6 in slot j % 6. */
    static constexpr std::array<int, numButtons> channelButtonRows = []
    {
        std::array<int, numButtons> rows {};

        for (int j = 0; j < numButtons; ++j)
            rows[(std::size_t) j] = slotFamilies[j % buttonsPerChannel] + j / buttonsPerChannel;

        return rows;
    }();

    static constexpr std::array<int, numButtons> channelButtonSets = []
    {
        std::array<int, numButtons> sets {};

        for (int j = 0; j < numButtons; ++j)
            sets[(std::size_t) j] = slotImageSets[j % buttonsPerChannel];

        return sets;
    }();

    /** The highest step of the microphone, line and DI gain: stored value v stands for the knob
        position v / divisor. */
    static constexpr float gainDivisors[3] { 50.0f, 40.0f, 30.0f };

    /** The input select values. */
    static constexpr int microphoneInput = 0;
    static constexpr int lineInput = 1;
    static constexpr int diInput = 2;

private:
    //==============================================================================
    void addKnob (int index);
    void addChannelWidgets (int channel);
    void addChannelButton (int index);

    int selectedRackOrNone() const;
    SharedValue& valueOf (int rack, int row) const;

    void knobMoved (Knob&);
    void channelButtonClicked (const ButtonLit&);
    void inputSelectDisplayClicked (int channel, int x);
    void stepInputSelect (int rack, int channel);
    void applyInputSelect (int rack, int channel, int inputSelect);
    void phaseHeldDown (int channel);
    bool isHeldByArmingPress (int channel) const;
    static juce::Time lastMouseDownTime();

    //==============================================================================
    /** One refresh tick: brings every control in line with the selected rack. */
    void refresh();
    void refreshDragStyle();
    void refreshButtons (int rack, bool forced);
    void refreshChannelLamps (int rack);
    std::array<bool, numChannels> refreshInputSelectDisplays (int rack, bool forced);
    void refreshShownKnobs (int rack, const std::array<bool, numChannels>& changed);
    void refreshKnobsAndReadouts (int rack, const std::array<bool, numChannels>& changed, bool forced);
    void rewriteReadout (KMTBrivexDisplay&, double position, int kind);
    void refreshInputIndicators (int rack, bool forced);

    //==============================================================================
    juce::Component* mainScreen;
    RackData* rackData;
    std::array<std::unique_ptr<Knob>, numKnobs> knobs;
    bool forceRefresh = true;
    juce::Point<int> knobSize;
    std::array<std::unique_ptr<ledMeter>, numChannels> inputSelectDisplays;
    std::array<std::unique_ptr<ledMeter>, numChannels> channelLamps;
    int longPressChannel = -1;
    std::array<std::unique_ptr<ledMeter>, numChannels> inputIndicators;
    juce::Point<int> buttonSize;
    std::array<std::unique_ptr<KMTBrivexDisplay>, numChannels> gainReadouts;
    std::array<std::unique_ptr<ButtonLit>, numButtons> channelButtons;

    juce::Time longPressStart;     // the mouse-down that armed the long press

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicScreen)
};
