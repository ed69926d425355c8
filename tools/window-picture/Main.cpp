#include "helpers/RunningApp.h"
#include "helpers/UnitsNetwork.h"

#include "ui/UnitLabelCache.h"

#include <juce_data_structures/juce_data_structures.h>

#include <iostream>
#include <thread>

// qdx_window_picture OUTPUT.png
// Starts four simulated units and the application with a home folder of its own whose settings
// name all four, so that the first scan ticks them and they link; their label caches name a few
// channels and the units report some settings. Then it clicks the second rack button, as a user
// would, and writes what the main window shows. Run it through scripts/make-window-picture.
namespace
{
    using namespace std::chrono_literals;

    const char* const names[] = { "Rack 1", "Rack 2", "Rack 3", "Rack 4" };

    juce::String mac (int n)    { return "02:00:00:00:00:1" + juce::String (n + 1); }

    void writeSettings (const juce::File& home)
    {
        const auto folder = home.getChildFile (".config/Veln/Veln3906QDXapp");
        folder.createDirectory();
        juce::PropertiesFile::Options options;
        juce::PropertiesFile settings (folder.getChildFile ("Veln3906QDXapp.settings"), options);

        for (int n = 0; n < 4; ++n)
            settings.setValue ("Mac" + juce::String (n), mac (n));

        settings.setValue ("Lock2", "1");
        settings.save();
    }

    void writeLabelCache (const juce::File& home, int unit, std::array<juce::String, numChannels> channelNames,
                          std::array<juce::String, numChannels> notes)
    {
        const auto file = home.getChildFile (".config/Veln/Veln3906QDXapp")
                              .getChildFile ("Veln3906QDXapp_" + mac (unit).replaceCharacter (':', '_') + ".last");
        const auto bytes = UnitLabelCache::encode (channelNames, notes);
        file.replaceWithData (bytes.getData(), bytes.getSize());
    }

    int run (const juce::File& output)
    {
        UnitsNetwork network;
        network.addUnitAddresses ({ 11, 12, 13, 14 });
        std::vector<std::string> units;

        for (int n = 0; n < 4; ++n)
            units.push_back ("ip=" + UnitsNetwork::address (11 + n) + ",name=" + names[n] + ",mac="
                             + mac (n).toStdString() + ",type=1,fw=3");

        const auto simulated = network.startUnits (units);

        // What the second unit reports with its next poll answers: gains, phantom power, mono.
        const auto second = UnitsNetwork::address (12);
        const std::pair<int, int> channels[] = { { 0, 38 }, { 1, 24 }, { 2, 45 }, { 4, 12 }, { 5, 30 } };

        for (const auto& [channel, gain] : channels)
        {
            simulated->command ("set " + second + " " + std::to_string (channel) + " 11 " + std::to_string (gain));
            simulated->command ("set " + second + " " + std::to_string (channel) + " 9 1");
        }

        const auto home = juce::File::createTempFile ("picture-home");
        home.createDirectory();
        writeSettings (home);
        writeLabelCache (home, 1, { "Kick In", "Snare Top", "Overhead L", "Overhead R", "Bass DI", "Gtr Amp", "Vox", "Talkback" },
                         { "D112 (close)", "SM57", "KM184", "KM184", "", "e906", "U87 -10dB", "" });

        RunningApp app (home);

        if (! app.isStarted())
        {
            std::cerr << "the application did not start\n" << app.process().errorOutput();
            return 1;
        }

        // The rack buttons come with the first refresh that finds the units; the second one
        // stands for "Rack 2". The links start 3 s after start-up, and the units report their
        // settings with the poll answers once a second.
        std::this_thread::sleep_for (4s);
        app.click (app.window(), { 79 + 116 + 52, 15 });
        std::this_thread::sleep_for (3s);

        const auto picture = app.display().capture (app.window());
        app.quit();
        home.deleteRecursively();

        output.deleteFile();
        juce::FileOutputStream stream (output);

        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, stream))
        {
            std::cerr << "cannot write " << output.getFullPathName() << "\n";
            return 1;
        }

        std::cout << "wrote " << output.getFullPathName() << "\n";
        return 0;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: qdx_window_picture OUTPUT.png\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework;

    try
    {
        return run (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    }
    catch (const std::exception& e)
    {
        std::cerr << "qdx_window_picture: " << e.what() << "\n";
        return 1;
    }
}
