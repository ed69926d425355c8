/*
 * Decides where the settings file lies, whether its text may go to the framework's XML reader, and
 * how rack data maps to its keys. The text is tested by a small forward parser: a string view
 * shrinks from the front as each step takes its part, and the text passes only if nothing is left
 * at the end. Opening runs in a fixed order: copy the older file, test the result, then set the
 * storage parameters. Reading and writing the keys work on a property set that the caller
 * supplies.
 */
#include "ui/RackSettings.h"

#include "ui/ApplicationFolder.h"
#include "ui/StoredText.h"

#include <string_view>


namespace RackSettings
{
    namespace
    {
        juce::String macKey (int slot)      { return "Mac" + juce::String (slot); }
        juce::String lockKey (int slot)     { return "Lock" + juce::String (slot); }

        //==============================================================================
        // The shape of the framework's own properties file, read forwards over its UTF-8 bytes:
        // each step takes what it expects from the front of `rest` and says whether it was there.
        using Text = std::string_view;

        constexpr Text blanks = " \t\r\n";

        // Leaves rest untouched on a mismatch, so callers can try something else next. substr
        // clamps to the text's end, so a rest shorter than expected simply compares unequal.
        bool take (Text& rest, Text expected)
        {
            if (rest.substr (0, expected.size()) != expected)
                return false;

            rest.remove_prefix (expected.size());
            return true;
        }

        void skipBlanks (Text& rest)
        {
            // When only blanks are left the search gives npos, and the min turns that into the
            // full length, which empties rest.
            rest.remove_prefix (std::min (rest.find_first_not_of (blanks), rest.size()));
        }

        /** The optional "<?xml ... ?>" declaration, holding no other markup. */
        bool skipDeclaration (Text& rest)
        {
            constexpr Text end = "?>";

            // Having no declaration at all is fine, and rest has not moved.
            if (! take (rest, "<?xml"))
                return true;

            const auto length = rest.find (end);

            if (length == Text::npos || rest.substr (0, length).find_first_of ("<>") != Text::npos)
                return false;

            rest.remove_prefix (length + end.size());
            return true;
        }

        enum class Tag { refused, open, empty };

        /** A start tag of that name: its attributes (quoted values, no "<" anywhere), then ">"
            or, for an element without content, "/>". */
        Tag takeTag (Text& rest, Text name)
        {
            // The character after the name must end it, so "<VALUES" is not taken for "<VALUE". A
            // refusal may leave rest partly consumed; callers then give up on the whole text.
            if (! take (rest, "<") || ! take (rest, name) || rest.empty()
                 || (blanks.find (rest.front()) == Text::npos && rest.front() != '/' && rest.front() != '>'))
                return Tag::refused;

            char quote = 0;

            for (std::size_t i = 0; i < rest.size(); ++i)
            {
                const auto c = rest[i];

                if (c == '<')
                    return Tag::refused;

                // Inside quotes only the same quote character ends the value, so a ">" or the
                // other quote there is plain text.
                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                {
                    // Quotes are closed here, so a "/" just before the ">" belongs to the tag and
                    // not to a value.
                    const auto empty = i > 0 && rest[i - 1] == '/';
                    rest.remove_prefix (i + 1);
                    return empty ? Tag::empty : Tag::open;
                }
            }

            return Tag::refused;
        }

        /** The PROPERTIES element with nothing but blanks and empty VALUE elements inside. */
        bool takeProperties (Text& rest)
        {
            const auto root = takeTag (rest, "PROPERTIES");

            if (root != Tag::open)
                return root == Tag::empty;

            // Each pass takes one VALUE element or returns, so the loop ends with the text at the
            // latest.
            for (;;)
            {
                skipBlanks (rest);

                if (take (rest, "</PROPERTIES"))
                {
                    skipBlanks (rest);
                    return take (rest, ">");
                }

                if (takeTag (rest, "VALUE") != Tag::empty)
                    return false;
            }
        }

        bool hasWrittenShape (Text rest)
        {
            skipBlanks (rest);

            if (! skipDeclaration (rest))
                return false;

            skipBlanks (rest);

            if (! takeProperties (rest))
                return false;

            skipBlanks (rest);
            return rest.empty();
        }

        /** A plain file (not a device, pipe or folder, also behind a link) of at most maxFileBytes. */
        bool isPlainFileWithinBound (const juce::File& f)
        {
            return StoredText::isPlainFile (f) && f.getSize() <= maxFileBytes;
        }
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

        if (target.existsAsFile() || ! isPlainFileWithinBound (older))
            return;

        ApplicationFolder::create();
        older.copyFileTo (target);
    }

    bool isReadable (const juce::String& fileText)
    {
        const Text text (fileText.toRawUTF8(), fileText.getNumBytesAsUTF8());
        return text.size() <= (std::size_t) maxFileBytes && hasWrittenShape (text);
    }

    juce::File unreadableFile()
    {
        return file().getSiblingFile (file().getFileName() + ".unreadable");
    }

    bool setAsideUnreadable()
    {
        const auto settings = file();

        // The size is checked before the load, so an oversized file is not read into memory. A
        // missing file falls through to true.
        if (settings.existsAsFile()
             && ! (isPlainFileWithinBound (settings) && isReadable (settings.loadFileAsString())))
            return settings.moveFileTo (unreadableFile());

        return true;
    }

    bool open (juce::ApplicationProperties& settings)
    {
        // Comes first so that a file copied in from the older folder goes through the same check.
        migrate();

        if (! setAsideUnreadable())
            return false;

        settings.setStorageParameters (options());
        return true;
    }

    bool isOpen (const juce::ApplicationProperties& settings)
    {
        // Default storage parameters have an empty application name, so a filled one shows that
        // open() got as far as setting them.
        return settings.getStorageParameters().applicationName.isNotEmpty();
    }

    std::int32_t lockStateOf (const juce::String& value)
    {
        // "1" and "10" give 1; "0", "true" and an empty value give 0.
        return value.startsWithChar ('1') ? 1 : 0;
    }

    void read (const juce::PropertySet& settings, RackData& data)
    {
        for (int slot = 0; slot < RackData::numRacks; ++slot)
        {
            data.savedMac[(size_t) slot] = settings.getValue (macKey (slot), {});
            data.savedLock[(size_t) slot] = lockStateOf (settings.getValue (lockKey (slot), "0"));
        }
    }

    void write (const RackData& data, juce::PropertySet& settings)
    {
        for (int slot = 0; slot < RackData::numRacks; ++slot)
        {
            const auto& block = data.racks[(size_t) slot];
            const auto hasUnit = data.unitOfRack[(size_t) slot] != -1;

            // A slot keeps its macText after its unit is gone, so unitOfRack decides whether that
            // text is still current.
            settings.setValue (macKey (slot), hasUnit ? block.macText.get() : juce::String (notPresent));
            settings.setValue (lockKey (slot), (int) block.values[ParamRow::comms]);
        }
    }
}
