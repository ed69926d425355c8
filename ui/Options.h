#pragma once

#include "app/RackData.h"
#include "comms/DiscoveryFormat.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class NetworkDiscovery;
class ScreenOptions;

//==============================================================================
/**
    The network-control panel: the units that network discovery found, up to eight of them
    ticked for control, the details of one, rename, identify, "Set To Default", a new scan and
    the sibling console product's control application.

    The top bar builds it once at start-up and shows it as the content of its "Setup" dialog.
    The panel owns the network discovery, whose construction starts the first scan, and a
    500 ms timer that watches the scan state; every change of it, every scan that has ended
    since the last tick (however short it was), every tick-box click and every confirmed rename
    refreshes the unit list and with it the rack assignment in RackData.
    Message thread only.
*/
class Options : public juce::Component,
                public juce::Timer,
                public juce::Button::Listener,
                public juce::ComboBox::Listener,
                public juce::TextEditor::Listener
{
public:
    static constexpr int width = 900;
    static constexpr int height = 220;
    static constexpr int scanPollMs = 500;

    /** The main screen and the top bar are kept, not used. Starts the first scan. */
    Options (juce::Component* mainScreen, ScreenOptions* owner, RackData* rackData);
    ~Options() override;

    //==============================================================================
    /** Copies the discovery list and brings the tick boxes, the unit list and the rack
        assignment in line with it. */
    void refreshDeviceList();

    /** Writes the selected unit's details into the details label. */
    void showDeviceInfo();

    /** Writes the program's version, architecture and system into the version label. */
    void updateVersionText();

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    //==============================================================================
    static constexpr int numToggles = RackData::numRacks;

    const DeviceRecord* selectedUnit() const;
    bool scanRunning() const;

    void exit();
    void scanNetwork();
    void renameUnit();
    void setToDefault();
    void openConsoleApp();
    void identifyUnit();

    void tickSavedUnits();
    std::vector<std::size_t> controlledPositions() const;
    void showListedUnits();
    void fillDeviceCombo (const juce::String& rememberedIp);
    void showScanState (bool scanning);
    /** Refreshes when the scan state differs from the last look or a scan has ended since, also
        one that began and ended between two looks; stops the timer once no scan runs. */
    void followScanState();

    //==============================================================================
    [[maybe_unused]] juce::Component* mainScreen;
    [[maybe_unused]] ScreenOptions* owner;
    RackData* rackData;
    std::shared_ptr<NetworkDiscovery> discovery;
    std::vector<DeviceRecord> deviceCopy;
    bool lastIdle = true;
    std::uint32_t lastScansEnded = 0;   // the discovery's count of ended scans seen at the last tick
    bool firstRefresh = true;

    std::unique_ptr<juce::GroupComponent> racksGroup;
    std::array<std::unique_ptr<juce::ToggleButton>, numToggles> rackToggles;
    std::array<std::unique_ptr<juce::Label>, numToggles> ipLabels;
    std::unique_ptr<juce::GroupComponent> networkGroup;
    std::unique_ptr<juce::GroupComponent> informationGroup;
    std::unique_ptr<juce::TextButton> exitButton;
    std::unique_ptr<juce::Label> versionLabel;
    std::unique_ptr<juce::TextButton> scanButton;
    std::unique_ptr<juce::TextButton> defaultsButton;
    std::unique_ptr<juce::TextButton> consoleAppButton;
    std::unique_ptr<juce::TextButton> renameButton;
    std::unique_ptr<juce::TextButton> identifyButton;
    std::unique_ptr<juce::Label> racksFoundLabel;
    std::unique_ptr<juce::Label> deviceInfoLabel;
    std::unique_ptr<juce::ComboBox> deviceCombo;
    std::unique_ptr<juce::Label> statusLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Options)
};
