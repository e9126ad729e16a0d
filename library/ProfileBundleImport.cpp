#include "ProfileBundleImport.h"

#include "LibraryAlerts.h"
#include "core/RegularFile.h"
#include "core/TranslationManager.h"

#include <cstring>
#include <vector>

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
// write elsewhere. The target lies below the folder: each step up is one shorter path, where
// asking each one whether it lies below the folder walked up from it again (minutes for an
// entry some thousand folders deep).
bool passesNoLink (const juce::File& folder, const juce::File& target)
{
    const auto folderLength = folder.getFullPathName().length();
    for (auto f = target.getParentDirectory(); f != folder && f.getFullPathName().length() > folderLength;
         f = f.getParentDirectory())
        if (f.isSymbolicLink())
            return false;
    return ! target.isSymbolicLink() || target.deleteFile();
}

// The framework's text functions read past a broken multi-byte sequence and its path functions
// never settle on such a name, so nothing but the check itself touches a name before it passes.
bool isUtf8Name (const juce::String& entryName)
{
    const auto* bytes = entryName.toRawUTF8();
    return juce::CharPointer_UTF8::isValidString (bytes, (int) std::strlen (bytes));
}

// The entry's name as the box shows it: a byte that is no part of a whole UTF-8 sequence as "?"
// (decoded here, byte by byte, for the reason above), a long name cut in its middle.
juce::String shownName (const juce::String& entryName)
{
    const auto* bytes = reinterpret_cast<const juce::uint8*> (entryName.toRawUTF8());
    const auto size = std::strlen (entryName.toRawUTF8());
    juce::String shown;
    for (size_t i = 0; i < size;)
    {
        const auto lead = bytes[i];
        const size_t length = lead < 0x80             ? 1
                              : (lead & 0xe0) == 0xc0 ? 2
                              : (lead & 0xf0) == 0xe0 ? 3
                              : (lead & 0xf8) == 0xf0 ? 4
                                                      : 0;
        bool whole = length > 0 && i + length <= size;
        for (size_t k = 1; whole && k < length; ++k)
            whole = (bytes[i + k] & 0xc0) == 0x80;
        const auto* sequence = reinterpret_cast<const char*> (bytes + i);
        if (whole && juce::CharPointer_UTF8::isValidString (sequence, (int) length))
        {
            shown += juce::String::fromUTF8 (sequence, (int) length);
            i += length;
        }
        else
        {
            shown += "?";
            ++i;
        }
    }
    constexpr int shownEnds = 40;
    if (shown.length() > 2 * shownEnds + 3)
        shown = shown.substring (0, shownEnds) + "..." + shown.substring (shown.length() - shownEnds);
    return shown;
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

// The entries that were not imported, each under the reason why, reasons in the order first met.
class NotImported
{
public:
    void add (const juce::String& entryName, const juce::String& why)
    {
        const auto name = shownName (entryName);
        juce::Logger::writeToLog ("Profile bundle entry \"" + name + "\" skipped: " + why);
        auto index = reasons.indexOf (why);
        if (index < 0)
        {
            index = reasons.size();
            reasons.add (why);
            names.emplace_back();
        }
        names[(size_t) index].add (name);
    }

    bool isEmpty() const { return reasons.isEmpty(); }

    juce::String describe() const
    {
        juce::StringArray lines;
        for (int i = 0; i < reasons.size(); ++i)
            lines.add (reasons[i] + ": " + names[(size_t) i].joinIntoString (", "));
        return lines.joinIntoString ("\n");
    }

private:
    juce::StringArray reasons;
    std::vector<juce::StringArray> names;
};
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

juce::File ProfileBundleImport::targetFor (const juce::File& folder, const juce::String& entryName, juce::String& why)
{
    // Drives and streams (":"), roots and UNC names (a leading separator) lead out of the folder.
    if (! isUtf8Name (entryName))
    {
        why = translateText ("its name is not UTF-8");
        return {};
    }
    const auto outside = translateText ("its name leads out of the library folder");
    if (entryName.containsChar (':') || entryName.startsWithChar ('/') || entryName.startsWithChar ('\\'))
    {
        why = outside;
        return {};
    }
    auto target = folder;
    for (const auto& part : juce::StringArray::fromTokens (entryName, "/\\", {}))
    {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..")
        {
            why = outside;
            return {};
        }
        // Also what Windows cannot hold ("CON.wav", "q?.wav"), so that a bundle imports alike everywhere.
        if (! RegularFile::isPortableNamePart (part))
        {
            why = translateText ("its name is reserved or forbidden on Windows");
            return {};
        }
        target = target.getChildFile (part);
    }
    if (! target.isAChildOf (folder))
    {
        why = outside;
        return {};
    }
    // Longer paths are refused by the system, after the folders before them were made.
    if (target.getFullPathName().getNumBytesAsUTF8() > maxPathBytes)
    {
        why = translateText ("its path is longer than ") + juce::String (maxPathBytes) + translateText (" bytes");
        return {};
    }
    return target;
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
    juce::StringArray unknown;
    NotImported notImported;
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);
        const auto& name = entry->filename;
        if (! isUtf8Name (name))
        {
            notImported.add (name, translateText ("its name is not UTF-8"));
            continue;
        }
        // Folder entries: the folders are made as their files are unpacked.
        if (name.endsWithChar ('/') || name.endsWithChar ('\\'))
            continue;
        if (entry->isSymbolicLink)
        {
            notImported.add (name, translateText ("it is a link"));
            continue;
        }
        const auto folder = folderFor (name, folders);
        if (folder == juce::File())
        {
            unknown.add (name);
            continue;
        }
        juce::String why;
        const auto target = targetFor (folder, name, why);
        if (target == juce::File())
        {
            notImported.add (name, why);
            continue;
        }
        if (! passesNoLink (folder, target) || ! target.getParentDirectory().createDirectory().wasOk())
        {
            notImported.add (name, translateText ("its folder cannot be made"));
            continue;
        }
        // Windows' replace takes a folder away with everything in it.
        if (target.isDirectory())
        {
            notImported.add (name, translateText ("a folder of its name is in its place"));
            continue;
        }
        if (archive.unpackEntry (i, target))
            ++written;
        else
            notImported.add (name, archive.getError());
    }
    if (! unknown.isEmpty())
        LibraryAlerts::show (translateText ("Unknown File"),
                             translateText ("An unknown file was contained with in the RAVIX Profile Imported") + ": "
                                 + someNames (unknown));
    if (! notImported.isEmpty())
        LibraryAlerts::show (translateText ("Files Not Imported"),
                             translateText ("These files of the profile bundle ") + bundle.getFileName()
                                 + translateText (" were not imported:") + "\n" + notImported.describe());
    return written;
}
