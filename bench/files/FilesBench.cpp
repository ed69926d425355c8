// Prints the message-thread time of reading each kind of file that the program reads from disk,
// at the sizes where a slow reader would show: stores of 1 KB, at the size bound and at ten times
// it (refused), label caches and settings files as the program writes them and far above that,
// each with its goal and a verdict; then how much the largest files that pass the bounds add to
// the peak memory. See CMakeLists.txt for how to run it.

#include "app/RackData.h"
#include "ui/LabelText.h"
#include "ui/RackSettings.h"
#include "ui/StoreFile.h"
#include "ui/StoredText.h"
#include "ui/UnitLabelCache.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iomanip>
#include <iostream>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;
    constexpr int runs = 20;
    const juce::String unitMac ("02:00:00:00:00:20");

    //==============================================================================
    /** Times `step` `runs` times, each after an untimed `prepare`, and prints the median and
        the worst run, with the goal and whether the worst run met it. */
    void printTimes (const std::string& what, const std::function<void()>& prepare,
                     const std::function<void()>& step, double goalMilliseconds)
    {
        std::vector<double> times;

        for (int i = 0; i < runs; ++i)
        {
            prepare();
            const auto start = Clock::now();
            step();
            times.push_back (std::chrono::duration<double, std::milli> (Clock::now() - start).count());
        }

        std::sort (times.begin(), times.end());
        const auto worst = times.back();
        const auto met = worst < goalMilliseconds;

        std::cout << std::left << std::setw (56) << what << std::right << std::fixed << std::setprecision (3)
                  << " median " << std::setw (8) << times[times.size() / 2] << " ms   worst " << std::setw (8) << worst
                  << " ms   (goal < " << std::setprecision (0) << goalMilliseconds << " ms)   "
                  << (met ? "met" : "NOT MET") << "\n";
    }

    /** The peak resident memory of this process so far, in MB. */
    double peakResidentMegabytes()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
       #if JUCE_MAC
        return (double) usage.ru_maxrss / (1024.0 * 1024.0);     // bytes
       #else
        return (double) usage.ru_maxrss / 1024.0;                // kilobytes
       #endif
    }

    void write (const juce::File& file, const juce::String& text)
    {
        file.replaceWithText (text, false, false, nullptr);
    }

    //==============================================================================
    /** Eight units, every name and note the given text. */
    void giveTexts (RackData& data, const juce::String& text)
    {
        for (int r = 0; r < RackData::numRacks; ++r)
        {
            auto& block = data.racks[(size_t) r];
            block.macText = "02:00:00:00:00:2" + juce::String (r);

            for (size_t k = 0; k < (size_t) numChannels; ++k)
            {
                block.channelName[k] = text;
                block.channelNotes[k] = text;
            }
        }

        data.selectedRack = 0;
    }

    juce::String storeWithTexts (const juce::String& text)
    {
        RackData data;
        giveTexts (data, text);
        return StoreFile::write (data);
    }

    /** A store text of exactly `size` bytes: a written store whose first data line is
        lengthened (or the store cut) to that size, so that one line holds nearly all of it. */
    juce::String storeOfSize (int size)
    {
        const auto written = StoredText::toBytes (storeWithTexts ("Input")).toString();
        const auto lineEnd = written.indexOf (written.indexOf (StoreFile::dataKey (0)), "\r\n");
        const auto padding = std::max (0, size - written.length());
        const auto text = written.substring (0, lineEnd) + juce::String::repeatedString ("0", padding)
                        + written.substring (lineEnd);
        return text.substring (0, size);
    }

    void benchStores (const juce::File& folder)
    {
        const auto file = folder.getChildFile ("bench.bin");

        const auto timeLoad = [&] (const std::string& what, const juce::String& text)
        {
            RackData data;
            giveTexts (data, "Input");
            printTimes (what, [&] { write (file, text); },
                        [&] { StoreFile::load (StoreFile::read (file), data); }, 50.0);
        };

        timeLoad ("store of 1 KB", storeOfSize (1024));
        timeLoad ("store at the size bound (" + std::to_string (StoreFile::maxFileSize / 1024) + " KB, one long line)",
                  storeOfSize (StoreFile::maxFileSize));
        timeLoad ("largest store this program writes",
                  storeWithTexts (juce::String::repeatedString ("a", LabelText::maxLength)));
        timeLoad ("store at ten times the size bound (refused)", storeOfSize (10 * StoreFile::maxFileSize));
    }

    //==============================================================================
    /** A label cache as this program writes it, with names at their length bound and notes of
        the given length. */
    juce::String labelCache (int noteLength)
    {
        std::array<juce::String, numChannels> names, notes;
        names.fill (juce::String::repeatedString ("a", LabelText::maxLength));
        notes.fill (juce::String::repeatedString ("a", noteLength));
        return UnitLabelCache::encode (names, notes).toString();
    }

    void benchLabelCaches()
    {
        const auto file = UnitLabelCache::fileFor (unitMac);

        const auto timeRead = [&] (const std::string& what, const juce::String& text)
        {
            std::unique_ptr<UnitLabelCache> cache;
            RackData data;
            data.racks[0].macText = unitMac;

            // The first tick that sees the unit reads its file.
            printTimes (what, [&] { write (file, text); cache = std::make_unique<UnitLabelCache>(); },
                        [&] { cache->tick (data); }, 5.0);
        };

        timeRead ("label cache, the largest this program writes", labelCache (LabelText::maxLength));
        timeRead ("label cache at ten times the size bound (refused)",
                  labelCache (10 * UnitLabelCache::maxFileSize / numChannels));
    }

    //==============================================================================
    juce::String settingsText (int values)
    {
        juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n");

        for (int i = 0; i < values; ++i)
            text << "  <VALUE name=\"Mac" << (i % RackData::numRacks) << "\" val=\"" << unitMac << "\"/>\n"
                 << "  <VALUE name=\"Lock" << (i % RackData::numRacks) << "\" val=\"0\"/>\n";

        return text + "</PROPERTIES>\n";
    }

    /** What the top bar does with the settings file when it is built. */
    void readSettings (RackData& data)
    {
        RackSettings::migrate();
        RackSettings::discardUnreadable();
        juce::ApplicationProperties settings;
        settings.setStorageParameters (RackSettings::options());
        RackSettings::read (*settings.getUserSettings(), data);
    }

    void benchSettings()
    {
        const auto timeRead = [&] (const std::string& what, const juce::String& text)
        {
            RackData data;
            printTimes (what, [&] { RackSettings::file().getParentDirectory().createDirectory();
                                    write (RackSettings::file(), text); },
                        [&] { readSettings (data); }, 5.0);
        };

        timeRead ("settings file as this program writes it", settingsText (RackData::numRacks));
        timeRead ("settings file of 1 MB", settingsText (1024 * 1024 / 80));
    }

    //==============================================================================
    void benchMemory (const juce::File& folder)
    {
        const auto before = peakResidentMegabytes();
        const auto store = folder.getChildFile ("largest.bin");
        RackData data;
        giveTexts (data, "Input");
        write (store, storeWithTexts (juce::String::repeatedString ("a", LabelText::maxLength)));

        for (int i = 0; i < runs; ++i)
            StoreFile::load (StoreFile::read (store), data);

        write (UnitLabelCache::fileFor (unitMac), labelCache (LabelText::maxLength));
        UnitLabelCache cache;
        data.racks[0].macText = unitMac;
        cache.tick (data);

        const auto added = peakResidentMegabytes() - before;
        std::cout << std::left << std::setw (56) << "peak memory added by the largest accepted files" << std::right
                  << std::fixed << std::setprecision (1) << " " << added << " MB   (goal < 64 MB)   "
                  << (added < 64.0 ? "met" : "NOT MET") << "\n";
    }
}

int main()
{
    const juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    folder.createDirectory();

    // Memory first, while the peak is still that of a small process.
    benchMemory (folder);
    benchStores (folder);
    benchLabelCaches();
    benchSettings();

    folder.deleteRecursively();
    return 0;
}
