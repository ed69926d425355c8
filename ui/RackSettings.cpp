#include "ui/RackSettings.h"

#include "ui/ApplicationFolder.h"

namespace RackSettings
{
    namespace
    {
        juce::String macKey (int slot)      { return "Mac" + juce::String (slot); }
        juce::String lockKey (int slot)     { return "Lock" + juce::String (slot); }
    }

    juce::PropertiesFile::Options options()
    {
        juce::PropertiesFile::Options o;
        o.applicationName = ApplicationFolder::applicationName;
        o.filenameSuffix = ".settings";
        o.folderName = ApplicationFolder::current().getFullPathName();
        o.osxLibrarySubFolder = "Application Support";
        o.commonToAllUsers = false;
        o.ignoreCaseOfKeyNames = false;
        o.doNotSave = false;
        o.millisecondsBeforeSaving = 3000;
        o.storageFormat = juce::PropertiesFile::storeAsXML;
        o.processLock = nullptr;
        return o;
    }

    juce::File file()
    {
        return options().getDefaultFile();
    }

    juce::File olderFile()
    {
        return ApplicationFolder::older().getChildFile (file().getFileName());
    }

    void migrate()
    {
        const auto target = file();
        const auto older = olderFile();

        if (target.existsAsFile() || ! older.existsAsFile())
            return;

        ApplicationFolder::create();
        older.copyFileTo (target);
    }

    bool isReadable (const juce::String& fileText)
    {
        const auto body = fileText.trimStart().startsWith ("<?") ? fileText.fromFirstOccurrenceOf ("?>", false, false)
                                                                 : fileText;
        return ! body.contains ("<?");
    }

    void discardUnreadable()
    {
        const auto settings = file();

        if (settings.existsAsFile() && ! isReadable (settings.loadFileAsString()))
            settings.deleteFile();
    }

    std::int32_t lockStateOf (const juce::String& value)
    {
        return value.startsWithChar ('1') ? 1 : 0;
    }

    void read (const juce::PropertySet& settings, RackData& data)
    {
        for (int slot = 0; slot < RackData::numRacks; ++slot)
        {
            data.savedMac[(size_t) slot] = settings.getValue (macKey (slot), {});
            data.racks[(size_t) slot].values[ParamRow::comms] = lockStateOf (settings.getValue (lockKey (slot), "0"));
        }
    }

    void write (const RackData& data, juce::PropertySet& settings)
    {
        for (int slot = 0; slot < RackData::numRacks; ++slot)
        {
            const auto& block = data.racks[(size_t) slot];
            const auto hasUnit = data.unitOfRack[(size_t) slot] != -1;

            settings.setValue (macKey (slot), hasUnit ? block.macText.get() : juce::String (notPresent));
            settings.setValue (lockKey (slot), (int) block.values[ParamRow::comms]);
        }
    }
}
