// libFuzzer target: any bytes as a profile bundle, imported into scratch library folders. An
// input that starts like a ZIP archive is the bundle; any other is cut at its zero bytes into
// entry names and contents, written as an archive byte by byte, so that the mutator works on the
// names too. Nothing may land outside the library folders.
#include "core/RegularFile.h"
#include "library/LibraryAlerts.h"
#include "library/ProfileBundleImport.h"
#include "library/tests/HandMadeZip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
struct FuzzWorld
{
    FuzzWorld()
    {
        LibraryAlerts::setHandler ([] (const juce::String&, const juce::String&) {});
    }
    ~FuzzWorld() { place.deleteRecursively(); }

    juce::ScopedJuceInitialiser_GUI framework;
    juce::File place = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("ravix-bundle-fuzz-" + juce::Uuid().toString());
    juce::File library = place.getChildFile ("Lib");
    juce::File bundle = place.getChildFile ("shared.ravixProfile");
    ProfileBundleImport::Folders folders { library.getChildFile ("Samples"), library.getChildFile ("Icons"),
                                           library.getChildFile ("Profiles") };
};

FuzzWorld& world()
{
    static FuzzWorld instance;
    return instance;
}

void writeArchiveOf (const juce::File& file, const uint8_t* data, size_t size)
{
    HandMadeZip zip;
    juce::StringArray pieces;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i)
        if (i == size || data[i] == 0)
        {
            pieces.add (juce::String::fromUTF8 (reinterpret_cast<const char*> (data + start), (int) (i - start)));
            start = i + 1;
        }
    for (int i = 0; i < pieces.size(); i += 2)
        zip.add (pieces[i], pieces[i + 1]);
    zip.writeTo (file);
}

// The framework keeps an entry's name as the bytes it found, and its text functions read past
// the end of a broken UTF-8 sequence. Refusing such names is a check of the import's own, held
// by its unit tests; they are left out here so that everything after the names is tried.
bool hasNamesThatAreNotUtf8 (const juce::File& bundle)
{
    juce::ZipFile zip (bundle);
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* raw = zip.getEntry (i)->filename.toRawUTF8();
        if (! RegularFile::isUtf8Text (juce::MemoryBlock (raw, std::strlen (raw))))
            return true;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& w = world();
    w.library.deleteRecursively();
    for (auto* folder : { &w.folders.samples, &w.folders.icons, &w.folders.profiles })
        folder->createDirectory();
    if (size >= 2 && data[0] == 'P' && data[1] == 'K')
        w.bundle.replaceWithData (data, size);
    else
        writeArchiveOf (w.bundle, data, size);

    if (hasNamesThatAreNotUtf8 (w.bundle))
        return 0;

    auto limits = ProfileBundleImport::defaultLimits();
    limits.maxTotalBytes = 64 << 20;
    ProfileBundleImport::importBundle (w.bundle, w.folders, limits);

    // Everything written is below one of the three folders. Compared as text: asking each of some
    // thousand nested folders whether it lies below walks up from each of them.
    const auto below = w.library.getFullPathName() + juce::File::getSeparatorString();
    for (const auto& f :
         w.place.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        if (f != w.bundle && f != w.library && ! f.getFullPathName().startsWith (below))
            std::abort();
    return 0;
}
