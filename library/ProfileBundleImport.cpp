#include "ProfileBundleImport.h"

#include "LibraryAlerts.h"
#include "core/RegularFile.h"
#include "core/TranslationManager.h"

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
    if (entryName.containsChar (':') || entryName.startsWithChar ('/') || entryName.startsWithChar ('\\'))
        return {};
    auto target = folder;
    for (const auto& part : juce::StringArray::fromTokens (entryName, "/\\", {}))
    {
        if (part == "..")
            return {};
        if (part.isNotEmpty() && part != ".")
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
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);
        const auto& name = entry->filename;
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
            LibraryAlerts::show (translateText ("Unknown File"),
                                 translateText ("An unknown file was contained with in the RAVIX Profile Imported"));
            continue;
        }
        const auto target = targetFor (folder, name);
        if (target == juce::File())
        {
            refuse (name, "its name leads outside " + folder.getFullPathName());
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
            refuse (name, archive.getError());
    }
    return written;
}
