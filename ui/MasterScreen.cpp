/*
 * Builds the unit panel's buttons and status displays from constant tables and links them with the
 * shared rack data in both directions. The click handlers store new values or a command there and,
 * for values, raise a dirty flag; they do not set the widgets' shown state themselves. The poll
 * tick reads the selected rack's rows back and updates lamps, matrix and buttons, so a click shows
 * at the next tick. Polling starts with setVisible (true), and resized needs the button array and
 * sizes that the constructor fills.
 */
#include "ui/MasterScreen.h"

#include "app/GuiConstants.h"

#include <algorithm>

namespace
{
    constexpr int setButton = 2;            // row 91, shown while row 93 is 0
    constexpr int setAltButton = 3;         // row 92, shown in its place otherwise
    constexpr int highestLevel = 65535;

    // The headphone matrix: three columns of two cells, one two-bit field of row 84 each.
    constexpr int matrixColumnWidth = 18;
    constexpr int matrixRowHeight = 17;
    // Two rows of 17 pixels; the display is 35 high, so its last pixel row takes no click.
    constexpr int matrixClickHeight = 34;
    constexpr int matrixFields = 6;
    // The matrix value is kept to 16 bits, of which the six fields use the lower 12.
    constexpr int matrixValueMask = 0xFFFF;

    int shownLevel (int value)
    {
        // Both ends count as valid: 65535 stays, while 65536 and -1 become 0.
        return juce::isPositiveAndNotGreaterThan (value, highestLevel) ? value : 0;
    }
}

//==============================================================================
// The displays in the order they are built and stacked, each above the buttons and above the
// ones before it: the link lamp covers the right-hand part of the lock lamp.
const std::array<MasterScreen::DisplayLayout, MasterScreen::numDisplays> MasterScreen::displayLayouts {{
    //  display                            row                   mode                         spacing  images                          bounds
    { &MasterScreen::sampleRateLamps,  ParamRow::sampleRate,  ledMeter::lampRowMode,       17,      { 11, 11, 11, 11, 11, 11, 9 },  2,  40,  100, 17 },
    { &MasterScreen::syncLamp,         ParamRow::sync,        ledMeter::lampRowMode,       17,      { 8, 9 },                       2,  62,  50,  17 },
    { &MasterScreen::usbLamp,          ParamRow::usb,         ledMeter::lampRowMode,       17,      { 7, 9 },                       19, 62,  50,  17 },
    { &MasterScreen::danteLamp,        ParamRow::dante,       ledMeter::lampRowMode,       17,      { 10, 9 },                      36, 62,  50,  17 },
    { &MasterScreen::adatLamp,         ParamRow::netAudio2,   ledMeter::lampRowMode,       17,      { 11, 9 },                      53, 62,  50,  17 },
    { &MasterScreen::lockLamp,         ParamRow::comms,       ledMeter::singleImageMode,   17,      { 9, 11 },                      70, 62,  25,  17 },
    { &MasterScreen::linkLamp,         ParamRow::adat,        ledMeter::singleImageMode,   17,      { 9, 10 },                      87, 62,  25,  17 },
    { &MasterScreen::headphoneMatrix,  ParamRow::hpLevel,     ledMeter::matrixMode,        16,      { 10, 8, 11, 9 },               30, 118, 48,  35 },
}};

//==============================================================================
MasterScreen::MasterScreen (juce::Component* mainScreenToUse, RackData* rackDataToUse)
    : mainScreen (mainScreenToUse),
      rackData (rackDataToUse)
{
    for (int i = 0; i < numButtons; ++i)
        addUnitButton (i);

    for (auto& layout : displayLayouts)
        addDisplay (layout);

    // Registered after the loop above has created the displays; clicks on these two then arrive in
    // mouseDown.
    lockLamp->addMouseListener (this, false);
    headphoneMatrix->addMouseListener (this, false);
}

// The buttons go first, the last one first, then the displays in the same way.
MasterScreen::~MasterScreen() = default;

void MasterScreen::addUnitButton (int index)
{
    const auto row = masterButtonRows[(size_t) index];
    const auto& faces = buttonImageSets[(size_t) masterButtonSets[(size_t) index]];

    auto button = std::make_unique<ButtonLit> (rackData, index, row, " ",
                                               faces[0].load(), faces[2].load(), faces[1].load(), faces[3].load());
    buttonWidths[(size_t) index] = button->upOn.getWidth();
    buttonHeights[(size_t) index] = button->upOn.getHeight();
    addAndMakeVisible (*button);
    button->addListener (this);
    button->setTooltip (paramTable[(size_t) row].displayName.data());
    unitButtons[(size_t) index] = std::move (button);
}

void MasterScreen::addDisplay (const DisplayLayout& layout)
{
    std::vector<juce::Image> images;

    // Artwork numbers start at 1, so number 11 is entry 10, and a 0 is unused space at the end of
    // the array.
    for (auto number : layout.imageNumbers)
        if (number != 0)
            images.push_back (artworkImages[(size_t) number - 1].load());

    // The table holds a pointer to member, so this names the panel's own field, which takes
    // ownership of the display.
    auto& display = this->*layout.display;
    display = std::make_unique<ledMeter> (std::move (images), layout.spacing, layout.mode);
    addAndMakeVisible (*display);
    display->setBounds (layout.x, layout.y, layout.width, layout.height);
}

//==============================================================================
void MasterScreen::setVisible (bool shouldBeVisible)
{
    stopTimer (pollTimer);

    if (shouldBeVisible)
        startTimer (pollTimer, pollIntervalMs);

    juce::Component::setVisible (shouldBeVisible);
}

void MasterScreen::paint (juce::Graphics&)
{
    // Transparent: the main background prints the legends.
}

void MasterScreen::resized()
{
    for (int i = 0; i < numButtons; ++i)
        unitButtons[(size_t) i]->setBounds (buttonPlaces[(size_t) i].x, buttonPlaces[(size_t) i].y,
                                            buttonWidths[(size_t) i], buttonHeights[(size_t) i]);
}

//==============================================================================
void MasterScreen::buttonClicked (juce::Button* button)
{
    // Read once, so that the whole click acts on one rack even if the selection changes meanwhile.
    const int rack = rackData->selectedRack;

    if (rack == RackData::noRack)
        return;

    const auto found = std::find_if (unitButtons.begin(), unitButtons.end(),
                                     [button] (auto& b) { return b.get() == button; });

    if (found == unitButtons.end())
        return;

    const auto row = (*found)->row;

    switch (row)
    {
        case ParamRow::hpSource:  stepHeadphoneSource (rack); break;
        case ParamRow::lock:      rackData->unitCommand = RackData::cmdLockControls; break;
        // The two buttons share a place, and either one gives the same command.
        case ParamRow::set:
        case ParamRow::setAlt:    rackData->unitCommand = RackData::cmdSet; break;
        default:                  toggleSwitch (rack, row); break;
    }
}

// Source and matrix value move together: source 4 becomes 5 and stores entry 4 of the masks, which
// is 8; source 14 returns to 0 and stores 0.
void MasterScreen::stepHeadphoneSource (int rack)
{
    auto& values = rackData->racks[(size_t) rack].values;
    const int source = values[ParamRow::hpSource];
    const int next = source < (int) headphoneSourceMasks.size() ? source + 1 : 0;

    values[ParamRow::hpSource] = next;
    values[ParamRow::hpLevel] = next > 0 ? headphoneSourceMasks[(size_t) next - 1] : 0;
    // Raised last, after both values that it announces are written.
    rackData->dirty[(size_t) rack][unitItem] = 1;
}

void MasterScreen::toggleSwitch (int rack, int row)
{
    auto& value = rackData->racks[(size_t) rack].values[(size_t) row];

    value = value <= 0 ? 1 : 0;
    rackData->dirty[(size_t) rack][(size_t) rowItem[(size_t) row]] = 1;
}

//==============================================================================
void MasterScreen::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == headphoneMatrix.get())
        clickHeadphoneMatrix (e.getPosition());
    else if (e.eventComponent == lockLamp.get())
        toggleLock();
}

void MasterScreen::clickHeadphoneMatrix (juce::Point<int> position)
{
    const int rack = rackData->selectedRack;

    if (rack == RackData::noRack || position.y >= matrixClickHeight)
        return;

    // Cells count down each column first: a click at x 20, y 20 is column 1, row 1, so field 3
    // with shift 6. A value of 64 holds state 1 there, which steps to 2 and stores 128.
    const int field = 2 * (position.x / matrixColumnWidth) + position.y / matrixRowHeight;

    // Guards the shift and the headphoneFieldMax lookup below.
    if (! juce::isPositiveAndBelow (field, matrixFields))
        return;

    auto& value = rackData->racks[(size_t) rack].values[ParamRow::hpLevel];
    const int old = value;
    const int shift = 2 * field;
    const int state = (old >> shift) & 3;
    // A field at its highest state returns to 0, so the last two fields just switch between 0 and
    // 1.
    const int next = state < headphoneFieldMax[(size_t) field] ? state + 1 : 0;

    // Clears this field and the bits above the lower 16, then puts the new state in; the other
    // fields stay.
    value = (old & (matrixValueMask ^ (3 << shift))) | (next << shift);
    rackData->dirty[(size_t) rack][unitItem] = 1;
}

void MasterScreen::toggleLock()
{
    // Also with no rack selected: the lamp then toggles the scratch block's lock state.
    const int rack = rackData->selectedRack;
    // This line and the poll index racks with noRack, so the array needs an entry for it.
    auto& lock = rackData->racks[(size_t) rack].values[ParamRow::comms];

    lock = lock == 0 ? 1 : 0;
    rackData->dirty[(size_t) rack][unitItem] = 1;
}

//==============================================================================
void MasterScreen::timerCallback (int timerId)
{
    if (timerId != pollTimer)
        return;

    // The selection is loaded once, so the three steps below show the same rack.
    const auto& block = rackData->racks[(size_t) rackData->selectedRack.load()];

    showDisplays (block);
    showSetButton (block);
    showButtonStates (block);
    // Cleared after the last step that reads it, so the first tick sets displays and button states
    // even where nothing seems to have changed.
    forceRefresh = false;
}

void MasterScreen::showDisplays (const RackBlock& block)
{
    // Out-of-range values are shown as 0; comparing the shown level keeps a held out-of-range
    // value from repainting its display on every tick.
    for (auto& layout : displayLayouts)
        (this->*layout.display)->setLevel (shownLevel (block.values[(size_t) layout.row]), forceRefresh);
}

// The row that lights adatLamp also picks the button: 0 shows button 2, another value button 3.
// Both start visible, so the first tick hides one.
void MasterScreen::showSetButton (const RackBlock& block)
{
    const bool alternative = block.values[ParamRow::netAudio2] != 0;

    if (unitButtons[setButton]->isVisible() == alternative)
        unitButtons[setButton]->setVisible (! alternative);

    if (unitButtons[setAltButton]->isVisible() != alternative)
        unitButtons[setAltButton]->setVisible (alternative);
}

void MasterScreen::showButtonStates (const RackBlock& block)
{
    for (auto& button : unitButtons)
    {
        const bool on = block.values[(size_t) button->row] != 0;

        // Set without notification, since a notified change would reach buttonClicked and act as a
        // click by the user.
        if (forceRefresh || on != button->getToggleState())
            button->setToggleState (on, juce::dontSendNotification);
    }
}
