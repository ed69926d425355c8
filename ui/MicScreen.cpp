/*
 * Builds the channel strips of the microphone panel and keeps them in step with the shared rack
 * data. User actions write values for the selected rack and raise the channel's dirty flag; a
 * periodic refresh reads the values back and sets lamps, knobs, readouts and buttons. The refresh
 * also picks the gain knob that a strip shows, from the channel's input select. A Phase button
 * does two jobs: a short click steps the input, while a hold, timed by a second timer, switches
 * the phase and marks the coming release to be swallowed. Refreshing starts with setVisible
 * (true).
 */
#include "ui/MicScreen.h"

#include "app/GuiConstants.h"

namespace
{
    constexpr int knobX = 107, knobY = 14;
    const juce::Rectangle<int> channelLampBounds { 171, 6, 15, 15 };
    constexpr int readoutX = 75, readoutY = 96;
    const juce::Rectangle<int> inputSelectDisplayBounds { 138, 102, 55, 15 };
    const juce::Rectangle<int> inputIndicatorBounds { 82, 132, 60, 86 };

    constexpr int lampSpacing = 16;
    constexpr int indicatorSpacing = 17;
    constexpr int noCable = 3;                   // the indicator level that draws no cable
    constexpr int inputSelectZoneWidth = 18;     // of a display's 55 pixels: microphone, line, DI

    constexpr int knobDragSensitivity = 350;
    constexpr int textBoxWidth = 80, textBoxHeight = 20;

    /** The gain in decibels at step 0 of the microphone, line and DI knobs. */
    constexpr int gainOffsets[3] { 20, -20, 30 };

    constexpr int minusGlyph = 0, plusGlyph = 1;

    // Turns a row back into the first row of its family, for comparison with names such as
    // ParamRow::phase. It needs each family to hold numChannels rows and to start at a multiple of
    // numChannels.
    int familyOf (int row)      { return row - row % numChannels; }
    // Needs the knob rows to come first in the table, numChannels per kind, in the order
    // microphone, line, DI; the result is compared with the input select and indexes gainOffsets
    // and gainDivisors.
    int kindOf (int knobRow)    { return knobRow / numChannels; }

    bool isInputSelect (int value)
    {
        return juce::isPositiveAndNotGreaterThan (value, MicScreen::diInput);
    }

    /** A switch value after a toggle: on when it was off (0 or less), otherwise off. */
    int toggled (int value)
    {
        return value <= 0 ? 1 : 0;
    }

    juce::String displayNameOf (int row)
    {
        // Just the bare pointer is passed on, so the table's names must be zero-terminated.
        return juce::String (paramTable[(std::size_t) row].displayName.data());
    }

    float numStepsOf (int row)
    {
        return paramTable[(std::size_t) row].numSteps;
    }

    /** The child if it is the one at its own index in the panel's array, else nothing. */
    template <typename Child, std::size_t size>
    Child* ownedChild (const std::array<std::unique_ptr<Child>, size>& children, Child* child)
    {
        // A failed dynamic_cast arrives here as null. The index is tested before it is used, and
        // the last comparison refuses a foreign child that happens to carry a valid index.
        if (child != nullptr && juce::isPositiveAndBelow (child->index, (int) size)
            && children[(std::size_t) child->index].get() == child)
            return child;

        return nullptr;
    }

    juce::Rectangle<int> inStrip (juce::Rectangle<int> bounds, int channel)
    {
        return bounds.translated (MicScreen::stripWidth * channel, 0);
    }
}

//==============================================================================
MicScreen::MicScreen (juce::Component* mainScreenToUse, RackData* rackDataToUse)
    : mainScreen (mainScreenToUse),
      rackData (rackDataToUse)
{
    // The sizes come from the artwork and must be known before resized is called, which also gives
    // the readouts the knob's size.
    const auto bezel = knobImageSet[0].load();
    knobSize = { bezel.getWidth(), bezel.getHeight() };

    const auto greyFace = image6.load();
    buttonSize = { greyFace.getWidth(), greyFace.getHeight() };

    for (int i = 0; i < numKnobs; ++i)
        addKnob (i);

    for (int c = 0; c < numChannels; ++c)
        addChannelWidgets (c);

    for (int j = 0; j < numButtons; ++j)
        addChannelButton (j);
}

MicScreen::~MicScreen()
{
    // The timers belong to a base class, which is destroyed after the child widgets, so they stop
    // here before a callback could reach a widget that is gone.
    stopTimer (refreshTimer);
    stopTimer (longPressTimer);
}

void MicScreen::addKnob (int i)
{
    const auto row = knobRows[(std::size_t) i];
    const auto name = displayNameOf (row);

    auto& knob = knobs[(std::size_t) i];
    knob = std::make_unique<Knob> (name, i, row,
                                   knobImageSet[0].load(), knobImageSet[1].load(),
                                   knobImageSet[2].load(), knobImageSet[3].load());
    addAndMakeVisible (*knob);
    // A row of n steps has n - 1 intervals between 0 and 1, so a row of 61 steps would move the
    // knob by 1/60.
    knob->setRange (0.0, 1.0, 1.0 / (numStepsOf (row) - 1.0f));
    knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, false, textBoxWidth, textBoxHeight);
    knob->addListener (this);
    knob->setTooltip (name);
    knob->setMouseDragSensitivity (knobDragSensitivity);
}

void MicScreen::addChannelWidgets (int c)
{
    const auto red = image10.load(), yellow = image11.load(), green = image8.load(), grey = image9.load();
    const auto index = (std::size_t) c;

    auto& lamp = channelLamps[index];
    lamp = std::make_unique<ledMeter> (std::vector<juce::Image> { grey, green, red, grey },
                                       lampSpacing, ledMeter::singleImageWithoutLastMode);
    addAndMakeVisible (*lamp);
    lamp->setBounds (inStrip (channelLampBounds, c));

    // The readout takes no clicks: the next strip's readout lies over the last pixel columns of
    // this strip's input-select display.
    auto& readout = gainReadouts[index];
    readout = std::make_unique<KMTBrivexDisplay>();
    readout->channelIndex = c;
    readout->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*readout);
    readout->setVisible (false);

    auto& display = inputSelectDisplays[index];
    display = std::make_unique<ledMeter> (std::vector<juce::Image> { red, green, yellow, grey },
                                          lampSpacing, ledMeter::lampRowMode);
    addAndMakeVisible (*display);
    display->setBounds (inStrip (inputSelectDisplayBounds, c));
    display->addMouseListener (this, false);

    auto& indicator = inputIndicators[index];
    indicator = std::make_unique<ledMeter> (std::vector<juce::Image> { image29.load(), image28.load(),
                                                                       image21.load(), image18.load() },
                                            indicatorSpacing, ledMeter::singleImageWithoutLastMode);
    indicator->setLevel (noCable, false);
    addAndMakeVisible (*indicator);
    indicator->setBounds (inStrip (inputIndicatorBounds, c));
}

void MicScreen::addChannelButton (int j)
{
    const auto row = channelButtonRows[(std::size_t) j];
    const auto& faces = buttonImageSets[(std::size_t) channelButtonSets[(std::size_t) j]];

    auto& button = channelButtons[(std::size_t) j];
    button = std::make_unique<ButtonLit> (rackData, j, row, displayNameOf (row),
                                          faces[0].load(), faces[2].load(), faces[1].load(), faces[3].load());
    addAndMakeVisible (*button);
    button->addListener (this);

    // The Phase buttons click on release, so that holding one can switch the phase instead.
    if (familyOf (row) != ParamRow::phase)
        button->setTriggeredOnMouseDown (true);
}

//==============================================================================
void MicScreen::setVisible (bool shouldBeVisible)
{
    stopTimer (refreshTimer);

    if (shouldBeVisible)
        startTimer (refreshTimer, refreshIntervalMs);

    juce::Component::setVisible (shouldBeVisible);
}

void MicScreen::paint (juce::Graphics&)
{
    // The background is the main screen's; the readouts repaint themselves when they change.
}

void MicScreen::resized()
{
    // The knobs of one channel lie at the same place; refreshShownKnobs leaves at most one of them
    // visible.
    for (int i = 0; i < numKnobs; ++i)
        knobs[(std::size_t) i]->setBounds (knobX + stripWidth * (i % numChannels), knobY, knobSize.x, knobSize.y);

    for (int c = 0; c < numChannels; ++c)
        gainReadouts[(std::size_t) c]->setBounds (readoutX + stripWidth * c, readoutY, knobSize.x, knobSize.y);

    for (int j = 0; j < numButtons; ++j)
    {
        // Buttons are stored strip by strip: button j belongs to strip j / buttonsPerChannel and
        // takes slot j % buttonsPerChannel. isHeldByArmingPress relies on the same order.
        const auto slot = slotPositions[j % buttonsPerChannel];
        channelButtons[(std::size_t) j]->setBounds (stripWidth * (j / buttonsPerChannel) + slot.x, slot.y,
                                                    buttonSize.x, buttonSize.y);
    }
}

void MicScreen::timerCallback (int timerID)
{
    if (timerID == refreshTimer)
    {
        refresh();
        return;
    }

    if (timerID != longPressTimer)
        return;

    // The timer would repeat, so stopping it makes it fire once per arming. longPressChannel stays
    // set, which is how phaseHeldDown knows that this press has been used.
    stopTimer (longPressTimer);
    const auto c = longPressChannel;

    // A press that slid off and was released outside ended the hold without a state change.
    if (c == -1 || ! isHeldByArmingPress (c))
        return;

    // The hold has switched the phase; the release that follows must not also step the input.
    const auto rack = selectedRackOrNone();

    if (rack != RackData::noRack)
    {
        auto& phase = valueOf (rack, ParamRow::phase + c);
        phase = toggled (phase);
        rackData->dirty[(std::size_t) rack][(std::size_t) c] = 1;
    }

    // Marked even with no rack selected; channelButtonClicked clears the mark before it looks at
    // the rack.
    rackData->clickSwallow[(std::size_t) c] = 1;
}

//==============================================================================
int MicScreen::selectedRackOrNone() const
{
    const auto rack = rackData->selectedRack.load();
    return juce::isPositiveAndBelow (rack, RackData::numRacks) ? rack : RackData::noRack;
}

// Returns the shared value itself, not a copy, so assigning to the result changes the rack data.
// The indices are not checked here.
SharedValue& MicScreen::valueOf (int rack, int row) const
{
    return rackData->racks[(std::size_t) rack].values[(std::size_t) row];
}

//==============================================================================
void MicScreen::sliderDragStarted (juce::Slider*) {}

void MicScreen::sliderDragEnded (juce::Slider*) {}

void MicScreen::sliderValueChanged (juce::Slider* slider)
{
    if (auto* knob = ownedChild (knobs, dynamic_cast<Knob*> (slider)))
        knobMoved (*knob);
}

void MicScreen::knobMoved (Knob& knob)
{
    const auto rack = selectedRackOrNone();

    if (rack == RackData::noRack)
        return;

    // The position times the kind's divisor gives the stored step: with a divisor of 60, position
    // 0.5 stores 30, which the readout of a microphone knob shows as 30 + 20 = 50 dB.
    const auto position = knob.valueToProportionOfLength (knob.getValue());
    valueOf (rack, knob.row) = juce::roundToInt (position * gainDivisors[kindOf (knob.row)]);
    rackData->dirty[(std::size_t) rack][(std::size_t) rowItem[(std::size_t) knob.row]] = 1;
    knob.updateImage();
}

//==============================================================================
void MicScreen::buttonClicked (juce::Button* button)
{
    if (auto* lit = ownedChild (channelButtons, dynamic_cast<ButtonLit*> (button)))
        channelButtonClicked (*lit);
}

void MicScreen::channelButtonClicked (const ButtonLit& button)
{
    const auto row = button.row;
    const auto c = rowItem[(std::size_t) row];
    const auto family = familyOf (row);
    auto& swallow = rackData->clickSwallow[(std::size_t) c];

    // The release after a long press ends here and uses up the mark, so the next click works
    // again. Testing this before the rack clears the mark even with no rack selected.
    if (family == ParamRow::phase && swallow != 0)
    {
        swallow = 0;
        return;
    }

    const auto rack = selectedRackOrNone();

    if (rack == RackData::noRack)
        return;

    auto& value = valueOf (rack, row);
    const auto inputSelect = valueOf (rack, ParamRow::inputSelect + c).load();

    switch (family)
    {
        case ParamRow::phantom:
        case ParamRow::lowZ:
            // Outside the microphone input a click can only switch these off, the rule that
            // applyInputSelect keeps too.
            value = inputSelect != microphoneInput ? 0 : toggled (value);
            break;

        case ParamRow::front:
            // DI needs the front input, so a click leaves it on.
            value = inputSelect == diInput ? 1 : toggled (value);
            break;

        case ParamRow::phase:
            // Returns at once, because applyInputSelect raises the dirty flag itself.
            stepInputSelect (rack, c);
            return;

        default:
            value = toggled (value);
            break;
    }

    rackData->dirty[(std::size_t) rack][(std::size_t) c] = 1;
}

void MicScreen::stepInputSelect (int rack, int c)
{
    // Microphone, line, DI, microphone again; a value the unit reported outside them starts over.
    const auto old = valueOf (rack, ParamRow::inputSelect + c).load();
    const auto next = (old == microphoneInput || old == lineInput) ? old + 1 : microphoneInput;
    applyInputSelect (rack, c, next);
}

void MicScreen::applyInputSelect (int rack, int c, int inputSelect)
{
    // Phantom power and low impedance work only with the microphone; DI turns the front input on.
    // They change before the input select, so that the channel never stands at line or DI with
    // phantom power on, and the flag goes up after all of them, so that the rack thread sends
    // them together.
    if (inputSelect != microphoneInput)
        for (const auto family : { ParamRow::phantom, ParamRow::lowZ })
            valueOf (rack, family + c) = 0;

    // Written only when it is off, so another non-zero value is kept.
    if (inputSelect == diInput && valueOf (rack, ParamRow::front + c) == 0)
        valueOf (rack, ParamRow::front + c) = 1;

    valueOf (rack, ParamRow::inputSelect + c) = inputSelect;
    rackData->dirty[(std::size_t) rack][(std::size_t) c] = 1;
}

void MicScreen::mouseDown (const juce::MouseEvent& event)
{
    for (int c = 0; c < numChannels; ++c)
        if (event.eventComponent == inputSelectDisplays[(std::size_t) c].get())
            inputSelectDisplayClicked (c, event.x);
}

void MicScreen::inputSelectDisplayClicked (int c, int x)
{
    const auto rack = selectedRackOrNone();

    // The zones are 18 pixels wide: x 20 gives 1, line. The last pixel column, x 54, would give 3,
    // and the limit holds it at DI.
    if (rack != RackData::noRack)
        applyInputSelect (rack, c, juce::jlimit (microphoneInput, diInput, x / inputSelectZoneWidth));
}

void MicScreen::buttonStateChanged (juce::Button* button)
{
    auto* lit = ownedChild (channelButtons, dynamic_cast<ButtonLit*> (button));

    if (lit == nullptr || familyOf (lit->row) != ParamRow::phase)
        return;

    if (lit->isMouseButtonDown())
    {
        phaseHeldDown (rowItem[(std::size_t) lit->row]);
        return;
    }

    // The button is no longer down, so the hold is disarmed. clickSwallow stays untouched, since
    // the click of this release comes after the state change and still has to find the mark.
    longPressChannel = -1;
    stopTimer (longPressTimer);
}

bool MicScreen::isHeldByArmingPress (int c) const
{
    // The index follows the strip order of resized. The time test tells the press that armed the
    // timer from a newer press on the same button.
    const auto& phase = *channelButtons[(std::size_t) (c * buttonsPerChannel + phaseSlot)];
    return phase.isMouseButtonDown() && lastMouseDownTime() == longPressStart;
}

juce::Time MicScreen::lastMouseDownTime()
{
    // Arming and checking must read the same mouse source, as the times are compared for equality.
    return juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime();
}

void MicScreen::phaseHeldDown (int c)
{
    // One press switches the phase once, however often the pointer leaves and re-enters the
    // button meanwhile. A new press starts afresh: the mark of an earlier hold whose release
    // missed the button goes.
    const auto pressTime = lastMouseDownTime();

    // Still true after the hold has fired, because the timer callback leaves longPressChannel set
    // until the button is no longer down.
    if (longPressChannel == c && pressTime == longPressStart)
        return;

    rackData->clickSwallow[(std::size_t) c] = 0;
    longPressChannel = c;
    longPressStart = pressTime;
    startTimer (longPressTimer, longPressMs);
}

//==============================================================================
void MicScreen::refresh()
{
    // Read once for the whole pass. noRack is also passed on as an index, so the values and
    // indicators need an entry for it.
    const auto rack = selectedRackOrNone();

    refreshDragStyle();

    // The exchange takes the request and clears it in one step, so a request that arrives during
    // this pass is still there for the next.
    if (rackData->refreshViews.exchange (0) != 0)
        forceRefresh = true;

    const auto forced = forceRefresh;
    refreshButtons (rack, forced);
    refreshChannelLamps (rack);
    // The order matters: this reports the channels whose input select changed, refreshShownKnobs
    // then picks their knobs, and refreshKnobsAndReadouts works on the visible ones.
    const auto changed = refreshInputSelectDisplays (rack, forced);
    refreshShownKnobs (rack, changed);
    refreshKnobsAndReadouts (rack, changed, forced);
    refreshInputIndicators (rack, forced);
    forceRefresh = false;
}

void MicScreen::refreshDragStyle()
{
    // With Shift held the knob follows the pointer's angle; otherwise it turns with up and down.
    const auto style = Knob::heldKeys().isShiftDown() ? juce::Slider::Rotary
                                                      : juce::Slider::RotaryVerticalDrag;

    for (auto& knob : knobs)
        if (knob->getSliderStyle() != style)
            knob->setSliderStyle (style);
}

void MicScreen::refreshButtons (int rack, bool forced)
{
    for (auto& button : channelButtons)
    {
        const auto on = valueOf (rack, button->row) != 0;

        if (forced || button->getToggleState() != on)
            button->setToggleState (on, juce::dontSendNotification);
    }
}

void MicScreen::refreshChannelLamps (int rack)
{
    for (int c = 0; c < numChannels; ++c)
        channelLamps[(std::size_t) c]->setLevel (rackData->indicators[(std::size_t) rack][(std::size_t) c], false);
}

std::array<bool, numChannels> MicScreen::refreshInputSelectDisplays (int rack, bool forced)
{
    std::array<bool, numChannels> changed {};
    const auto shown = rack != RackData::noRack;

    for (int c = 0; c < numChannels; ++c)
    {
        // Lamp 0 (red) is the microphone, 1 (green) line, 2 (yellow) DI; level 0 lights none.
        auto& display = *inputSelectDisplays[(std::size_t) c];
        const auto inputSelect = valueOf (rack, ParamRow::inputSelect + c).load();
        // Level 0 is reserved for no lamp, so the input select is shifted by one: DI, 2, becomes
        // level 3.
        const auto level = isInputSelect (inputSelect) ? inputSelect + 1 : 0;

        // setLevel stands first, as || would skip it when forced is true and the display would
        // keep its old level.
        changed[(std::size_t) c] = display.setLevel (level, false) || forced;

        if (display.isVisible() != shown)
            display.setVisible (shown);
    }

    return changed;
}

void MicScreen::refreshShownKnobs (int rack, const std::array<bool, numChannels>& changed)
{
    for (int i = 0; i < numKnobs; ++i)
    {
        const auto c = i % numChannels;

        if (! changed[(std::size_t) c])
            continue;

        auto& knob = *knobs[(std::size_t) i];
        // At input select 1, line, the knob of kind 1 is shown and the channel's others are
        // hidden.
        const auto shown = valueOf (rack, ParamRow::inputSelect + c) == kindOf (knob.row);

        if (knob.isVisible() != shown)
            knob.setVisible (shown);
    }

    // A channel whose input select is none of the three shows no knob, and so no gain either.
    for (int c = 0; c < numChannels; ++c)
    {
        auto& readout = *gainReadouts[(std::size_t) c];

        if (changed[(std::size_t) c] && readout.isVisible() && ! isInputSelect (valueOf (rack, ParamRow::inputSelect + c)))
            readout.setVisible (false);
    }
}

void MicScreen::refreshKnobsAndReadouts (int rack, const std::array<bool, numChannels>& changed, bool forced)
{
    for (auto& knob : knobs)
    {
        // Hidden knobs are passed over, so the readout is written by the one knob that its channel
        // shows.
        if (! knob->isVisible())
            continue;

        const auto c = knob->index % numChannels;
        const auto kind = kindOf (knob->row);
        const auto steps = numStepsOf (knob->row);
        const auto redraw = changed[(std::size_t) c] || forced;

        // A stored gain outside the kind's range stands at the nearer end.
        const auto target = juce::jlimit (0.0f, 1.0f, (float) valueOf (rack, knob->row).load() / gainDivisors[kind]);

        // One knob interval is 1 / (steps - 1), just above this limit, so a full step gets through
        // and rounding noise does not: with 61 steps, 0.0167 against 0.0164.
        if (redraw || std::abs (target - knob->getValue()) >= 1.0 / steps)
        {
            // Set without notification, as knobMoved would otherwise store the value again and
            // raise the dirty flag for a change the user did not make.
            knob->setValue (target, juce::dontSendNotification);
            knob->updateImage();
        }

        auto& readout = *gainReadouts[(std::size_t) c];

        if (rack == RackData::noRack)
        {
            if (readout.isVisible())
                readout.setVisible (false);

            continue;
        }

        // While the user drags, the knob already stands at the stored value, so the test above
        // stays quiet; this one compares with what the readout last showed and updates the text.
        if (redraw || std::abs (target - readout.shownValue) >= 0.5 / steps)
            rewriteReadout (readout, knob->valueToProportionOfLength (knob->getValue()), kind);
    }
}

void MicScreen::rewriteReadout (KMTBrivexDisplay& readout, double position, int kind)
{
    if (! readout.isVisible())
        readout.setVisible (true);

    readout.shownValue = position;
    // The gain is the step plus the kind's offset: with a divisor of 60, a line knob at 0.25 is
    // step 15, so 15 - 20 = -5 dB, written as the minus glyph and "05".
    const auto step = juce::roundToInt (position * gainDivisors[kind]);
    const auto gain = step + gainOffsets[kind];
    const auto magnitude = std::abs (gain);
    const auto glyph = (juce::uint8) (gain >= 0 ? plusGlyph : minusGlyph);

    // The text alone repaints the readout only when it changes; +5 and -5 dB both read "05".
    if (readout.unitGlyph != glyph)
    {
        readout.unitGlyph = glyph;
        readout.repaint();
    }

    // Works for magnitudes up to 99, as d has to be a single digit: 47 gives 4 and 7.
    const auto digit = [] (int d) { return juce::String::charToString ((juce::juce_wchar) ('0' + d)); };
    readout.setText (digit (magnitude / 10) + digit (magnitude % 10), juce::dontSendNotification);
}

void MicScreen::refreshInputIndicators (int rack, bool forced)
{
    for (int c = 0; c < numChannels; ++c)
    {
        // The cable of the selected input while the front input is on; else the empty socket.
        const auto inputSelect = valueOf (rack, ParamRow::inputSelect + c).load();
        const auto frontOn = valueOf (rack, ParamRow::front + c) != 0;
        // The input select serves directly as the indicator level, which is why noCable is the
        // number after DI.
        const auto level = frontOn && isInputSelect (inputSelect) ? inputSelect : noCable;
        inputIndicators[(std::size_t) c]->setLevel (level, forced);
    }
}
