#include "ProfileBundleImport.h"

#include "LibraryAlerts.h"
#include "core/RegularFile.h"
#include "core/TranslationManager.h"

#include <cstring>

namespace
{
juce::String lastNamePart (const juce::String& entryName)
{
    const auto cut = juce::jmax (entryName.lastIndexOfChar ('/'), entryName.lastIndexOfChar ('\\'));
    return entryName.substring (cut + 1);
}

bool matchesAny (const juce::String& name, const char* patterns)
{
    for (const auto& pattern : juce::StringArray::fromTokens (patterns, ";", {}))
        if (name.matchesWildcard (pattern, true))
            return true;
    return false;
}

// No folder between the library folder and the target may be a link, which would lead the
// write elsewhere.
bool passesNoLink (const juce::File& folder, const juce::File& target)
{
    for (auto f = target.getParentDirectory(); f != folder && f.isAChildOf (folder); f = f.getParentDirectory())
        if (f.isSymbolicLink())
            return false;
    return ! target.isSymbolicLink() || target.deleteFile();
}

void refuse (const juce::String& entryName, const juce::String& why)
{
    juce::Logger::writeToLog ("Profile bundle entry \"" + entryName + "\" skipped: " + why);
}

// The framework's text functions read past a broken multi-byte sequence and its path functions
// never settle on such a name, so nothing but the check itself touches a name before it passes.
bool isUtf8Name (const juce::String& entryName)
{
    const auto* bytes = entryName.toRawUTF8();
    return juce::CharPointer_UTF8::isValidString (bytes, (int) std::strlen (bytes));
}

// One box for many entries: the first few names and how many more there are.
juce::String someNames (const juce::StringArray& names)
{
    constexpr int shown = 5;
    juce::StringArray firstFew;
    for (int i = 0; i < juce::jmin (shown, names.size()); ++i)
        firstFew.add (names[i]);
    auto text = firstFew.joinIntoString (", ");
    if (names.size() > shown)
        text << translateText (" and ") << juce::String (names.size() - shown) << translateText (" more");
    return text;
}
} // namespace

GuardedArchive::Limits ProfileBundleImport::defaultLimits()
{
    GuardedArchive::Limits limits;
    // Bundles carry samples: many and large, but not without end.
    limits.maxEntries = 4096;
    limits.maxEntryBytes = juce::int64 (1) << 30;
    limits.maxTotalBytes = juce::int64 (2) << 30;
    return limits;
}

juce::File ProfileBundleImport::folderFor (const juce::String& entryName, const Folders& folders)
{
    const auto name = lastNamePart (entryName);
    if (matchesAny (name, "*.ravix"))
        return folders.profiles;
    if (matchesAny (name, "*.wav;*.mp3"))
        return folders.samples;
    if (matchesAny (name, "*.png;*.jpeg;*.jpg;*.jpe"))
        return folders.icons;
    return {};
}

juce::File ProfileBundleImport::targetFor (const juce::File& folder, const juce::String& entryName)
{
    // Drives and streams (":"), roots and UNC names (a leading separator) lead out of the folder.
    if (! isUtf8Name (entryName) || entryName.containsChar (':') || entryName.startsWithChar ('/')
        || entryName.startsWithChar ('\\'))
        return {};
    auto target = folder;
    for (const auto& part : juce::StringArray::fromTokens (entryName, "/\\", {}))
    {
        if (part.isEmpty() || part == ".")
            continue;
        // Also what Windows cannot hold ("CON.wav", "q?.wav"), so that a bundle imports alike everywhere.
        if (! RegularFile::isPortableNamePart (part))
            return {};
        target = target.getChildFile (part);
    }
    return target.isAChildOf (folder) ? target : juce::File();
}

int ProfileBundleImport::importBundle (const juce::File& bundle, const Folders& folders,
                                       const GuardedArchive::Limits& limits)
{
    // What is no archive at all has no entries: nothing happens and nothing is shown.
    if (! RegularFile::isRegular (bundle) || juce::ZipFile (bundle).getNumEntries() == 0)
        return 0;

    GuardedArchive archive (bundle, limits);
    if (! archive.isOpen())
    {
        LibraryAlerts::show (translateText ("Profile Not Imported"),
                             translateText ("The profile bundle ") + bundle.getFileName()
                                 + translateText (" was not imported: ") + archive.getError() + ".");
        return 0;
    }

    int written = 0;
    juce::StringArray unknown, damaged;
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);
        const auto& name = entry->filename;
        if (! isUtf8Name (name))
        {
            refuse ("(a name that is not UTF-8)", "its name is not a safe file name");
            continue;
        }
        // Folder entries: the folders are made as their files are unpacked.
        if (name.endsWithChar ('/') || name.endsWithChar ('\\'))
            continue;
        if (entry->isSymbolicLink)
        {
            refuse (name, "it is a link");
            continue;
        }
        const auto folder = folderFor (name, folders);
        if (folder == juce::File())
        {
            unknown.add (name);
            continue;
        }
        const auto target = targetFor (folder, name);
        if (target == juce::File())
        {
            refuse (name, "its name is not a safe file name below " + folder.getFullPathName());
            continue;
        }
        if (! passesNoLink (folder, target) || ! target.getParentDirectory().createDirectory().wasOk())
        {
            refuse (name, "its folder cannot be made below " + folder.getFullPathName());
            continue;
        }
        if (archive.unpackEntry (i, target))
            ++written;
        else
        {
            refuse (name, archive.getError());
            damaged.add (name);
        }
    }
    if (! unknown.isEmpty())
        LibraryAlerts::show (translateText ("Unknown File"),
                             translateText ("An unknown file was contained with in the RAVIX Profile Imported") + ": "
                                 + someNames (unknown));
    if (! damaged.isEmpty())
        LibraryAlerts::show (translateText ("Files Not Imported"),
                             translateText ("These files of the profile bundle ") + bundle.getFileName()
                                 + translateText (" are damaged or could not be written and were not imported: ")
                                 + someNames (damaged));
    return written;
}
