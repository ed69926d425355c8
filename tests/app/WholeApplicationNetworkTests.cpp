#include "helpers/RunningApp.h"
#include "helpers/UnitsNetwork.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#if JUCE_LINUX

// The built application in the private network namespace, as a user meets it: started, used with
// the mouse and keyboard of the display, quit and started again with the same home folder.
namespace
{
    using namespace std::chrono_literals;

    /** A home folder of the test's own, removed at the end. */
    struct Home
    {
        Home()  { folder.createDirectory(); }
        ~Home() { folder.deleteRecursively(); }

        juce::File settingsFile() const     { return folder.getChildFile (".config/Veln/Veln3906QDXapp/Veln3906QDXapp.settings"); }

        juce::String setting (const juce::String& key) const
        {
            juce::PropertiesFile::Options options;
            juce::PropertiesFile file (settingsFile(), options);
            return file.getValue (key, "(missing)");
        }

        const juce::File folder { juce::File::createTempFile ("home") };
    };

    //==============================================================================
    // Places in the main window and in the Setup dialog's panel.
    const juce::Point<int> setupButton { 1116, 15 }, saveButton { 1019, 15 }, loadButton { 1063, 15 },
                           lockButton { 1165, 15 }, firstNameEditor { 131, 266 }, monoSwitch { 1017, 164 },
                           firstGainKnob { 145, 82 };
    juce::Point<int> rackButton (int position)      { return { 79 + 116 * position + 52, 15 }; }
    juce::Point<int> tickBox (int position)         { return { 600, 32 + 20 * position }; }
    const juce::Point<int> exitButton { 65, 191 }, scanButton { 205, 183 };

    /** How long a step may take: the built application may be a sanitizer build, several times
        slower than an optimised one. */
    constexpr auto patience = 20s;

    constexpr int linkStartCode = 100, itemValuesCode = 99, unitItem = 8;
    constexpr std::size_t lockByte = 3, monoByte = 7, micGainByte = 11;

    struct Unit
    {
        int host;
        std::string name, mac;

        std::string address() const     { return UnitsNetwork::address (host); }
        std::string option() const      { return "ip=" + address() + ",name=" + name + ",mac=" + mac + ",type=1,fw=1"; }
        int nameNumber() const          { return std::stoi (name.substr (5)); }
    };

    /** Four units whose names are not in the order of their addresses. */
    const Unit units[] = { { 21, "Rack 4", "02:00:00:00:00:21" }, { 22, "Rack 2", "02:00:00:00:00:22" },
                           { 23, "Rack 3", "02:00:00:00:00:23" }, { 24, "Rack 1", "02:00:00:00:00:24" } };

    std::vector<std::vector<std::uint8_t>> itemFrames (const SimUnitProcess& sim, const Unit& unit, int item)
    {
        std::vector<std::vector<std::uint8_t>> found;

        for (const auto& frame : sim.frames (unit.address()))
        {
            const auto payload = frame.payload();

            if (payload.size() == 20 && payload[0] == itemValuesCode && payload[1] == item)
                found.push_back (payload);
        }

        return found;
    }

    std::size_t linkStarts (const SimUnitProcess& sim, const Unit& unit)
    {
        std::size_t starts = 0;

        for (const auto& frame : sim.frames (unit.address()))
            if (! frame.payload().empty() && frame.payload()[0] == linkStartCode)
                ++starts;

        return starts;
    }

    bool hasLinked (const SimUnitProcess& sim, const Unit& unit)     { return linkStarts (sim, unit) > 0; }

    /** The units that a control link was started to, by rising name number. */
    std::vector<Unit> linkedUnits (const SimUnitProcess& sim)
    {
        std::vector<Unit> linked;

        for (const auto& unit : units)
            if (hasLinked (sim, unit))
                linked.push_back (unit);

        std::sort (linked.begin(), linked.end(), [] (auto& a, auto& b) { return a.nameNumber() < b.nameNumber(); });
        return linked;
    }

    /** Where the 900 by 220 panel lies in the Setup dialog: under its title bar, inside its border. */
    juce::Point<int> panelOrigin (RunningApp& app, X11Display::WindowId dialog)
    {
        const auto size = app.display().bounds (dialog);
        const auto border = (size.getWidth() - 900) / 2;
        return { border, size.getHeight() - 220 - border };
    }

    /** True once the panel shows the first scan's end: "Scan Network" green again, and the
        yellow "Status: idle" line (which only that end hides) gone. */
    bool firstScanHasEnded (RunningApp& app, X11Display::WindowId dialog, juce::Point<int> panel)
    {
        const auto picture = app.display().capture (dialog);
        const auto button = picture.getPixelAt (panel.x + scanButton.x, panel.y + scanButton.y);

        if (button.getGreen() <= button.getRed() + 40)
            return false;

        for (int y = 90; y < 114; ++y)
            for (int x = 220; x < 582; ++x)
                if (const auto p = picture.getPixelAt (panel.x + x, panel.y + y);
                    p.getRed() > 180 && p.getGreen() > 180 && p.getBlue() < 80)
                    return false;

        return true;
    }

    /** Clicks until the window of that name shows (or goes), a few times at most: a slow (sanitizer)
        build busy with its start-up scan has been seen to miss a click now and then. */
    bool clickUntil (RunningApp& app, X11Display::WindowId window, juce::Point<int> at,
                     const std::string& name, bool shown)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            app.click (window, at);

            if (shown ? app.waitForWindow (name, patience / 3).has_value() : app.waitForWindowGone (name, patience / 3))
                return true;
        }

        return false;
    }

    /** Answers the framework's file chooser window: the file name box, the full path, Return twice. */
    void chooseFile (RunningApp& app, const std::string& title, const juce::File& file)
    {
        const auto chooser = app.waitForWindow (title, patience);
        ASSERT_TRUE (chooser.has_value()) << title;
        const auto size = app.display().bounds (*chooser);
        app.click (*chooser, { size.getWidth() / 2, size.getHeight() - 63 });
        app.key ("ctrl+a");
        app.type (file.getFullPathName().toStdString());
        app.key ("Return");
        app.key ("Return");
        EXPECT_TRUE (app.waitForWindowGone (title, patience)) << title;
    }

    juce::String recordOf (const juce::String& store, const Unit& unit)
    {
        return store.fromFirstOccurrenceOf (juce::String (unit.mac), false, false).upToFirstOccurrenceOf (" Data ", false, false);
    }

    void expectCleanExit (RunningApp& app)
    {
        const auto status = app.quit();
        ASSERT_TRUE (status.has_value()) << "still running after the close request";
        EXPECT_EQ (*status, 0) << app.process().errorOutput();
        const auto errors = app.process().errorOutput();
        EXPECT_EQ (errors.find ("Leaked objects"), std::string::npos) << errors;
        EXPECT_EQ (errors.find ("JUCE Assertion failure"), std::string::npos) << errors;
    }
}

TEST (WholeApplication, LocksOfUnitsThatDoNotComeBackGoToNoSlot)
{
    Home home;
    const auto settings = home.settingsFile();
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());

    // A file from an earlier run, edited by hand: slot 3's lock reads "7". No unit answers.
    {
        juce::PropertiesFile::Options options;
        juce::PropertiesFile file (settings, options);
        file.setValue ("Mac0", "02:00:00:00:00:99");
        file.setValue ("Lock2", "1");
        file.setValue ("Lock3", "7");
        ASSERT_TRUE (file.save());
    }

    RunningApp app (home.folder);
    ASSERT_TRUE (app.isStarted()) << app.process().errorOutput();
    expectCleanExit (app);

    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ (home.setting ("Mac" + juce::String (slot)), "not present") << slot;

    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ (home.setting ("Lock" + juce::String (slot)), "0") << "a lock belongs to the unit stored beside it: " << slot;
}

TEST (WholeApplication, StartsWithASettingsFileTheXmlReaderWouldCrashOnAndKeepsItAside)
{
    const juce::String files[] =
    {
        "<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES [<!ENTITY a \"&b;\">]><PROPERTIES><VALUE name=\"Mac0\" val=\"&a;\"/></PROPERTIES>",
        "<PROPERTIES>" + juce::String::repeatedString ("<VALUE>", 60000) + "</PROPERTIES>",
    };

    for (const auto& text : files)
    {
        SCOPED_TRACE (text.substring (0, 80));
        Home home;
        const auto settings = home.settingsFile();
        ASSERT_TRUE (settings.getParentDirectory().createDirectory());
        ASSERT_TRUE (settings.replaceWithText (text));

        {
            RunningApp app (home.folder);
            ASSERT_TRUE (app.isStarted()) << app.process().errorOutput();
            expectCleanExit (app);
        }

        EXPECT_EQ (settings.getSiblingFile (settings.getFileName() + ".unreadable").loadFileAsString(), text);
        EXPECT_EQ (home.setting ("Mac0"), "not present") << "a settings file of its own written at the end";
    }
}

TEST (WholeApplication, StartsWithASettingsFileTheXmlReaderWouldCrashOnThatCannotBeSetAsideAndLeavesIt)
{
    const juce::String text = "<PROPERTIES>" + juce::String::repeatedString ("<VALUE>", 60000) + "</PROPERTIES>";
    Home home;
    const auto settings = home.settingsFile();
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.replaceWithText (text));

    // A folder that holds a file stands where the file would be set aside: no move can replace
    // it, whatever the rights of this process.
    const auto blocked = settings.getSiblingFile (settings.getFileName() + ".unreadable");
    ASSERT_TRUE (blocked.createDirectory());
    ASSERT_TRUE (blocked.getChildFile ("kept").replaceWithText ("x"));

    {
        RunningApp app (home.folder);
        ASSERT_TRUE (app.isStarted()) << app.process().errorOutput();
        expectCleanExit (app);
    }

    EXPECT_EQ (settings.loadFileAsString(), text) << "neither read nor written over";
    EXPECT_TRUE (blocked.getChildFile ("kept").existsAsFile());
}

TEST (WholeApplication, UsedWithMouseAndKeyboardAndStartedAgain)
{
   #if defined (__SANITIZE_THREAD__)
    GTEST_SKIP() << "under ThreadSanitizer the application is too slow to follow real mouse input step by step";
   #endif

    UnitsNetwork network;
    network.addUnitAddresses ({ 21, 22, 23, 24 });
    std::vector<std::string> unitOptions;

    for (const auto& unit : units)
        unitOptions.push_back (unit.option());

    const auto sim = network.startUnits (unitOptions);
    Home home;
    const auto store = home.folder.getChildFile ("Documents/session.bin");
    Unit first, second;

    {
        RunningApp app (home.folder);
        ASSERT_TRUE (app.isStarted()) << app.process().errorOutput();

        // Setup, wait for the first scan to end, tick the first two units listed.
        ASSERT_TRUE (clickUntil (app, app.window(), setupButton, "Setup", true));
        const auto dialog = app.waitForWindow ("Setup");
        ASSERT_TRUE (dialog.has_value());
        const auto panel = panelOrigin (app, *dialog);
        ASSERT_TRUE (X11Display::waitFor ([&] { return firstScanHasEnded (app, *dialog, panel); }, 2 * patience, 200ms))
            << "the first scan ends";
        app.click (*dialog, panel + tickBox (0));
        app.click (*dialog, panel + tickBox (1));

        ASSERT_TRUE (sim->waitForLog ([&] (auto&) { return linkedUnits (*sim).size() == 2; }, patience)) << "two racks link";
        const auto linked = linkedUnits (*sim);
        first = linked[0];
        second = linked[1];
        ASSERT_TRUE (clickUntil (app, *dialog, panel + exitButton, "Setup", false));
        // Each newly linked unit is sent its unit-wide values once, 2 s after its link started;
        // nothing else sends the unit item before the panels do.
        ASSERT_TRUE (sim->waitForLog ([&] (auto&) { return ! itemFrames (*sim, first, unitItem).empty()
                                                           && ! itemFrames (*sim, second, unitItem).empty(); }, patience))
            << "both units get their unit-wide values 2 s after the links start";

        // The rack buttons stand in name order: the second selects the unit with the higher
        // number, and only that unit receives what the panels send.
        const auto firstBefore = itemFrames (*sim, first, 0).size() + itemFrames (*sim, first, unitItem).size();
        const auto gainFramesBefore = itemFrames (*sim, second, 0).size();
        const auto unitFramesBefore = itemFrames (*sim, second, unitItem).size();
        app.click (app.window(), rackButton (1));
        app.drag (app.window(), firstGainKnob, firstGainKnob - juce::Point<int> (0, 100));
        ASSERT_TRUE (sim->waitForLog ([&] (auto&) { return itemFrames (*sim, second, 0).size() > gainFramesBefore; }, patience));
        app.click (app.window(), monoSwitch);
        ASSERT_TRUE (sim->waitForLog ([&] (auto&) { return itemFrames (*sim, second, unitItem).size() > unitFramesBefore; }, patience));
        std::this_thread::sleep_for (500ms);

        const auto savedGain = itemFrames (*sim, second, 0).back()[micGainByte];
        EXPECT_GT (savedGain, 0);
        EXPECT_EQ (itemFrames (*sim, second, unitItem).back()[monoByte], 1);
        EXPECT_EQ (itemFrames (*sim, first, 0).size() + itemFrames (*sim, first, unitItem).size(), firstBefore)
            << "the other unit receives nothing";

        app.click (app.window(), lockButton);
        ASSERT_TRUE (sim->waitForLog ([&] (auto&) { return itemFrames (*sim, second, unitItem).back()[lockByte] == 1; }, patience));

        // Name the first channel; the label cache keeps it.
        app.click (app.window(), firstNameEditor);
        app.type ("Kick");
        app.key ("Return");

        // Save a store, turn the knob further, load the store: the saved gain goes out again.
        app.click (app.window(), saveButton);
        chooseFile (app, "Select or create a store file", store);
        ASSERT_TRUE (store.existsAsFile());
        EXPECT_TRUE (recordOf (store.loadFileAsString(), second).contains ("Label 0 Begin#> Kick<")) << store.loadFileAsString();

        app.drag (app.window(), firstGainKnob, firstGainKnob - juce::Point<int> (0, 100));
        ASSERT_TRUE (sim->waitForLog ([&] (auto&) { return itemFrames (*sim, second, 0).back()[micGainByte] > savedGain; }, patience));

        app.click (app.window(), loadButton);
        chooseFile (app, "Select a store to load", store);
        EXPECT_TRUE (sim->waitForLog ([&] (auto&) { return itemFrames (*sim, second, 0).back()[micGainByte] == savedGain; }, patience));

        expectCleanExit (app);
    }

    // The settings name the two units and the second one's lock; slot of the first is edited.
    juce::String firstSlot, secondSlot;

    for (int slot = 0; slot < 8; ++slot)
    {
        const auto key = "Mac" + juce::String (slot);
        const auto value = home.setting (key);

        if (value == juce::String (first.mac))        firstSlot = juce::String (slot);
        else if (value == juce::String (second.mac))  secondSlot = juce::String (slot);
        else EXPECT_EQ (value, "not present") << key;
    }

    ASSERT_TRUE (firstSlot.isNotEmpty() && secondSlot.isNotEmpty());
    EXPECT_EQ (home.setting ("Lock" + secondSlot), "1");
    {
        juce::PropertiesFile::Options options;
        juce::PropertiesFile file (home.settingsFile(), options);
        file.setValue ("Lock" + firstSlot, "7");
    }

    // Started again: the same two units are ticked by the first refresh and link, one rack
    // slot is locked and the other not, and the channel name is back.
    {
        const auto firstStarts = linkStarts (*sim, first), secondStarts = linkStarts (*sim, second);
        const auto framesBefore = itemFrames (*sim, second, unitItem).size() + itemFrames (*sim, first, unitItem).size();
        RunningApp app (home.folder);
        ASSERT_TRUE (app.isStarted()) << app.process().errorOutput();
        ASSERT_TRUE (sim->waitForLog ([&] (auto&)
        {
            return linkStarts (*sim, first) > firstStarts && linkStarts (*sim, second) > secondStarts;
        }, patience)) << "both units are ticked by the first refresh (which holds the units that answered by then)";
        ASSERT_TRUE (sim->waitForLog ([&] (auto&)
        {
            return itemFrames (*sim, second, unitItem).size() + itemFrames (*sim, first, unitItem).size() >= framesBefore + 2;
        }, patience)) << "both units get their unit-wide values 2 s after the links start";

        EXPECT_EQ (itemFrames (*sim, second, unitItem).back()[lockByte], 1) << "the locked unit, in whichever slot it landed";
        EXPECT_EQ (itemFrames (*sim, first, unitItem).back()[lockByte], 0) << "the one whose value read 7 not";

        const auto again = home.folder.getChildFile ("Documents/again.bin");
        app.click (app.window(), rackButton (1));
        app.click (app.window(), saveButton);
        chooseFile (app, "Select or create a store file", again);
        EXPECT_TRUE (recordOf (again.loadFileAsString(), second).contains ("Label 0 Begin#> Kick<")) << again.loadFileAsString();

        expectCleanExit (app);
    }

    // The lock is written beside the MAC of the unit that holds it, whatever slot that is now.
    for (int slot = 0; slot < 8; ++slot)
    {
        const auto locked = home.setting ("Mac" + juce::String (slot)) == juce::String (second.mac);
        EXPECT_EQ (home.setting ("Lock" + juce::String (slot)), locked ? "1" : "0") << slot;
    }
}

#endif
