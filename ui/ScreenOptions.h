#pragma once

#include "app/RackData.h"
#include "ui/Options.h"
#include "ui/UnitLabelCache.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The top bar: it lies behind the channel and unit panels over the whole main screen and holds
    the controls in the strips they leave free. Across the top the rack buttons (one per
    controlled unit, which select the rack that all panels show) and "Save", "Load", "Setup" and
    "Lock"; under the channel strips the name and note editors of the selected rack; under the
    unit panel the store label.

    It also keeps the program's files: the store files that "Save" and "Load" write and read,
    the settings file (each slot's unit and lock state, read when the panel is built and written
    when it goes) and the label cache of every unit. Its timers keep the buttons and editors up
    to date, ask every rack for a poll once a second, and have a rack's unit-wide values sent
    again two seconds after its link started.
*/
class ScreenOptions : public juce::Component,
                      public juce::ComboBox::Listener,
                      public juce::Button::Listener,
                      public juce::Label::Listener,
                      public juce::MultiTimer
{
public:
    /** The timers, by id. */
    enum TimerId
    {
        refreshTimer = 0,        // every 100 ms: rack buttons, editors, start of the resend timer
        pollTimer = 1,           // every 1000 ms: a poll request for every rack
        resendTimer = 2,         // once, 2000 ms: the unit-wide values of newly linked racks again
        storeNoticeTimer = 4,    // once, 2500 ms: blanks the store label after a failed load
        labelCacheTimer = 5      // every 1000 ms: the label cache files
    };

    ScreenOptions (juce::Component* mainScreen, RackData* rackData);
    ~ScreenOptions() override;

    /** Saves (mode 1) or loads (mode 0) a store through a file chooser. */
    void loadSaveStore (std::int32_t mode);

    /** The network-control panel that the Setup dialog shows. */
    Options& networkPanel() noexcept    { return *optionsPanel; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void timerCallback (int timerID) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;

private:
    //==============================================================================
    void readSettings();
    void addTopButton (std::unique_ptr<juce::TextButton>&, const juce::String& text,
                       juce::Rectangle<int> bounds, juce::Colour button, juce::Colour textColour);
    void addRackButton (int position);
    void addEditor (std::unique_ptr<juce::Label>&, const juce::String& name, const juce::String& initialText,
                    int x, int y, int height, float fontHeight, juce::Justification);

    void refreshTick();
    void showRackButton (int position);
    void loadEditors();
    void pollTick();
    void resendTick();

    void selectRackAt (int position);
    void openSetup();
    void closeSetup();
    void toggleLock();
    void checkLabel (juce::Label&, bool isName, int channel);

    void saveStore();
    void loadStore();
    void showStoreName();
    void reportStoreFailure (const juce::String& what);

    //==============================================================================
    juce::Component* mainScreen;
    RackData* rackData;

    bool storeLoaded = false;
    juce::String storeName;
    juce::File storeFile;
    juce::ApplicationProperties appSettings;

    std::array<std::unique_ptr<juce::TextButton>, RackData::numRacks> rackButtons;
    std::unique_ptr<juce::TextButton> setupButton, lockButton, saveButton, loadButton;
    std::unique_ptr<Options> optionsPanel;
    std::unique_ptr<juce::Label> storeLabel;
    std::int32_t shownRack = 255;
    bool reloadLabels = false;
    std::array<std::unique_ptr<juce::Label>, numChannels> nameEditors, notesEditors;

    UnitLabelCache labelCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScreenOptions)
};
