#include "Trash.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The home trash of the freedesktop.org trash specification: "$XDG_DATA_HOME/Trash" with its
// folders "files" and "info", made when missing. The framework looks only for an existing
// ".local/share/Trash/files" and writes no information file, so that a fresh home could not
// delete at all and the desktop could not restore what was deleted.
namespace
{
juce::File homeTrash()
{
    // A relative XDG_DATA_HOME is to be ignored.
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base = juce::File::isAbsolutePath (dataHome) ? juce::File (dataHome)
                                                            : juce::File ("~").getChildFile (".local/share");
    return base.getChildFile ("Trash");
}

bool makeFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;
    if (! folder.getParentDirectory().isDirectory() && ! folder.getParentDirectory().createDirectory())
        return false;
    return mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || folder.isDirectory();
}

// The original path with every byte outside the unreserved characters of RFC 2396 escaped.
juce::String escapedPath (const juce::String& path)
{
    juce::String escaped;
    for (const auto* byte = path.toRawUTF8(); *byte != 0; ++byte)
    {
        const auto c = (unsigned char) *byte;
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                                || juce::String ("-_.!~*'()/").containsChar ((juce::juce_wchar) c);
        if (unreserved)
            escaped << (char) c;
        else
            escaped << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }
    return escaped;
}

// Takes a name in the trash by creating its information file, which no other process can then
// take (O_EXCL); false when the name is taken.
bool claimName (const juce::File& info, const juce::String& content, bool& failed)
{
    const int descriptor = open (info.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
    {
        failed = errno != EEXIST;
        return false;
    }
    const auto* bytes = content.toRawUTF8();
    const auto size = (ssize_t) content.getNumBytesAsUTF8();
    const bool written = write (descriptor, bytes, (size_t) size) == size;
    close (descriptor);
    if (! written)
    {
        info.deleteFile();
        failed = true;
    }
    return written;
}
} // namespace

bool Trash::moveToTrash (const juce::File& file)
{
    if (! file.exists())
        return true;

    const auto trash = homeTrash();
    const auto files = trash.getChildFile ("files"), infos = trash.getChildFile ("info");
    if (! makeFolder (trash) || ! makeFolder (files) || ! makeFolder (infos))
        return false;

    const auto content = "[Trash Info]\nPath=" + escapedPath (file.getFullPathName())
                         + "\nDeletionDate=" + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S") + "\n";
    const auto stem = file.getFileNameWithoutExtension(), extension = file.getFileExtension();
    for (int n = 1; n < 10000; ++n)
    {
        const auto name = (n == 1 ? stem : stem + " " + juce::String (n)) + extension;
        const auto info = infos.getChildFile (name + ".trashinfo");
        bool failed = false;
        if (! claimName (info, content, failed))
        {
            if (failed)
                return false;
            continue;
        }
        const auto target = files.getChildFile (name);
        if (! target.exists() && file.moveFileTo (target))
            return true;
        info.deleteFile();
        if (! target.exists())
            return false;
    }
    return false;
}
