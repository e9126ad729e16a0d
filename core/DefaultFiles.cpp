#include "DefaultFiles.h"

#include "AppFolders.h"
#include "EmbeddedResources.h"
#include "JoinedThread.h"
#include "RegularFile.h"
#include "TranslationManager.h"
#include "UserSettings.h"
#include "SettingKeys.h"

#include <utility>
#include <vector>

namespace
{
constexpr int iconSize = 128;

DefaultFiles::IconRenderer& iconRenderer()
{
    static DefaultFiles::IconRenderer renderer;
    return renderer;
}

juce::uint32 pngCrc (const juce::uint8* data, size_t size, juce::uint32 crc = 0xffffffffu)
{
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc;
}

void writePngChunk (juce::MemoryOutputStream& out, const char* type, const void* data, size_t size)
{
    out.writeIntBigEndian ((int) size);
    out.write (type, 4);
    if (size > 0)
        out.write (data, size);
    auto crc = pngCrc (reinterpret_cast<const juce::uint8*> (type), 4);
    crc = pngCrc (static_cast<const juce::uint8*> (data), size, crc);
    out.writeIntBigEndian ((int) (crc ^ 0xffffffffu));
}

// The same pixels as the framework's PNG writer (unpremultiplied RGBA), with the rows left
// unfiltered and deflated at zlib's fastest level: the framework's writer tries every row filter
// at the default level, which made the eight seeded icons a fifth of a first start.
bool writeIconPng (const juce::Image& image, juce::MemoryOutputStream& png)
{
    if (image.getFormat() != juce::Image::ARGB)
        return juce::PNGImageFormat().writeImageToStream (image, png);

    const int width = image.getWidth(), height = image.getHeight();
    juce::MemoryOutputStream rows;
    {
        juce::GZIPCompressorOutputStream deflated (rows, 1);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        std::vector<juce::uint8> row ((size_t) width * 4 + 1, 0); // the first byte: no filter
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                auto pixel = *reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y));
                pixel.unpremultiply();
                auto* out = row.data() + 1 + (size_t) x * 4;
                out[0] = pixel.getRed();
                out[1] = pixel.getGreen();
                out[2] = pixel.getBlue();
                out[3] = pixel.getAlpha();
            }
            if (! deflated.write (row.data(), row.size()))
                return false;
        }
    }

    juce::MemoryOutputStream header;
    header.writeIntBigEndian (width);
    header.writeIntBigEndian (height);
    const juce::uint8 format[] { 8, 6, 0, 0, 0 }; // 8 bits, RGBA, deflate, no filter method, not interlaced
    header.write (format, sizeof (format));

    const juce::uint8 signature[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    png.write (signature, sizeof (signature));
    writePngChunk (png, "IHDR", header.getData(), header.getDataSize());
    writePngChunk (png, "IDAT", rows.getData(), rows.getDataSize());
    writePngChunk (png, "IEND", nullptr, 0);
    return true;
}

// Leaves a file that already holds the bytes untouched, so a read-only or full disk costs nothing.
bool writeBuiltInIfChanged (const juce::File& file, const char* resourceName)
{
    int size = 0;
    const char* data = EmbeddedResources::find (resourceName, size);
    juce::MemoryBlock existing;
    if (data != nullptr && RegularFile::isRegular (file) && file.getSize() == size && file.loadFileAsData (existing)
        && existing == juce::MemoryBlock (data, (size_t) size))
        return true;
    if (! DefaultFiles::writeBuiltIn (file, resourceName, false))
        return false;
    RegularFile::flushToDiskLater (file);
    return true;
}

void writeMissing (const std::vector<DefaultFiles::BuiltIn>& files, const juce::File& folder)
{
    size_t done = 0;
    for (const auto& builtIn : files)
    {
        const auto file = folder.getChildFile (builtIn.fileName);
        if (file.existsAsFile() || DefaultFiles::writeBuiltIn (file, builtIn.resourceName))
            ++done;
    }
    if (done < files.size())
        showWarningMessage (
            translateText ("Error Writing Default Profiles"),
            translateText ("An error occured while trying to write one or more of the default user profiles."));
}
} // namespace

const std::vector<DefaultFiles::BuiltIn>& DefaultFiles::profiles()
{
    static const std::vector<BuiltIn> list {
        { "Default.ravix", "Default_ravix" },
        { "Default - Red.ravix", "Default__Red_ravix" },
        { "Default - Teal Blue.ravix", "Default__Teal_Blue_ravix" },
        { "Default - Vaporwave.ravix", "Default__Vaporwave_ravix" },
        { "Sleep.ravix", "Sleep_ravix" },
    };
    return list;
}

const std::vector<DefaultFiles::BuiltIn>& DefaultFiles::micProfiles()
{
    static const std::vector<BuiltIn> list {
        { "Ravix - Condenser.ravixMicProfile", "Ravix__Condenser_ravixMicProfile" },
        { "Ravix - Dynamic.ravixMicProfile", "Ravix__Dynamic_ravixMicProfile" },
        { "Ravix - Headset.ravixMicProfile", "Ravix__Headset_ravixMicProfile" },
        { "Ravix mini - Condenser.ravixMicProfile", "Ravix_mini__Condenser_ravixMicProfile" },
        { "Ravix mini - Dynamic.ravixMicProfile", "Ravix_mini__Dynamic_ravixMicProfile" },
        { "Ravix mini - Headset.ravixMicProfile", "Ravix_mini__Headset_ravixMicProfile" },
    };
    return list;
}

const std::vector<const char*>& DefaultFiles::presetResources()
{
    static const std::vector<const char*> list { "Big_Verb_preset",    "Kid_Robot_preset",    "Big_Echo_preset",
                                                 "Comms_Radio_preset", "PitchDn_Echo_preset", "HardTune_Music_preset",
                                                 "Tank_preset" };
    return list;
}

const std::vector<const char*>& DefaultFiles::iconResources()
{
    static const std::vector<const char*> list { "headphone_svg", "level_svg", "lightbulb2_svg", "mic_svg",
                                                 "mic3_svg",      "music_svg", "person_svg",     "scale_svg" };
    return list;
}

juce::String DefaultFiles::presetFileName (const juce::String& resourceName)
{
    return resourceName.upToLastOccurrenceOf ("_", false, false).replaceCharacter ('_', ' ') + ".preset";
}

juce::String DefaultFiles::iconFileName (const juce::String& resourceName)
{
    return resourceName.upToFirstOccurrenceOf ("_", false, false) + ".png";
}

bool DefaultFiles::writeBuiltIn (const juce::File& file, const char* resourceName, bool flushedNow)
{
    int size = 0;
    const char* data = EmbeddedResources::find (resourceName, size);
    return data != nullptr && writeDataToFile (file, data, static_cast<size_t> (size), flushedNow);
}

namespace
{
// The first run's writing thread and what it wrote, to be flushed once it is done: the message
// thread reads the list only after joining the thread, which (declared last) is joined before the
// list goes at the program's end.
struct FirstRunWriter
{
    juce::Array<juce::File> written;
    JoinedThread thread;
};

FirstRunWriter& firstRunWriter()
{
    static FirstRunWriter writer;
    return writer;
}

// Writes the presets without flushing them and adds them to written.
void seedPresetsUnflushed (const juce::File& folder, juce::Array<juce::File>& written)
{
    for (const char* resource : DefaultFiles::presetResources())
        if (const auto file = folder.getChildFile (DefaultFiles::presetFileName (resource));
            DefaultFiles::writeBuiltIn (file, resource, false))
            written.add (file);
}

// Adds the files it wrote to written.
void writeMissingSilently (const std::vector<DefaultFiles::BuiltIn>& files, const juce::File& folder,
                           juce::Array<juce::File>& written)
{
    if (! folder.createDirectory().wasOk())
        return;
    for (const auto& builtIn : files)
        if (const auto file = folder.getChildFile (builtIn.fileName);
            ! file.existsAsFile() && DefaultFiles::writeBuiltIn (file, builtIn.resourceName, false))
            written.add (file);
}
} // namespace

void DefaultFiles::startWritingFirstRunFiles()
{
    if (! UserSettings::get().getBoolValue (SettingKeys::firstConnect, true))
        return;
    // Failures stay silent here: the folder getters warn on the message thread afterwards. The
    // default folders wait until the files are there; their flushes, one a file, go to the
    // flushing thread then (one after another they would hold the window up for each).
    auto& writer = firstRunWriter();
    writer.thread.start ([folders = AppFolders::getSeededFolders(), &written = writer.written] {
        writeMissingSilently (profiles(), folders.profiles, written);
        writeMissingSilently (micProfiles(), folders.micProfiles, written);
        if (! folders.presets.isDirectory() && folders.presets.createDirectory().wasOk())
            seedPresetsUnflushed (folders.presets, written);
    });
}

void DefaultFiles::createDefaultFolders (const juce::String& profilePath, bool iconsOnAThread)
{
    auto& writer = firstRunWriter();
    writer.thread.wait();
    for (const auto& file : writer.written)
        RegularFile::flushToDiskLater (file);
    writer.written.clear();
    auto& settings = UserSettings::get();
    if (settings.getBoolValue (SettingKeys::firstConnect, true))
    {
        getSamplesFolder();
        getRecordingsFolder();
        writeDefaultProfiles (getProfilesFolder());
        writeDefaultMicProfiles (getMicProfilesFolder());
        getAppDataFolder();
        getPresetsFolder();
        if (iconsOnAThread)
            createIconsFolder();
        else
            getIconsFolder();
    }
    if (profilePath.isEmpty())
        settings.setValue (SettingKeys::profilePath,
                           AppFolders::getDocumentsDefault ("Ravix/Profiles").getFullPathName());
    if (settings.getValue (SettingKeys::samplesPath).isEmpty())
        settings.setValue (SettingKeys::samplesPath,
                           AppFolders::getDocumentsDefault ("Ravix/Samples").getFullPathName());
}

void DefaultFiles::writeDefaultProfiles (const juce::File& folder)
{
    writeMissing (profiles(), folder);
}

void DefaultFiles::writeDefaultMicProfiles (const juce::File& folder)
{
    writeMissing (micProfiles(), folder);
}

void DefaultFiles::writeLanguagePacks()
{
    const auto folder = AppFolders::getLanguagePacksLocation();
    if (! folder.isDirectory())
        createFolderOrWarn (folder);

    auto* translations = TranslationManager::getInstance();
    bool allWritten = true;
    for (const auto& name : translations->getLanguageNames())
    {
        const auto code = translations->getLanguageCode (name);
        if (code == "ZH")
            allWritten = writeBuiltInIfChanged (folder.getChildFile (code + ".tr"), "ZH_tr") && allWritten;
    }
    if (! allWritten)
        showWarningMessage (translateText ("Error Writing Language Files"),
                            translateText ("An error occured while trying to write one or more language files."));
}

void DefaultFiles::seedPresets (const juce::File& folder)
{
    juce::Array<juce::File> written;
    seedPresetsUnflushed (folder, written);
    for (const auto& file : written)
        RegularFile::flushToDisk (file);
}

void DefaultFiles::setIconRenderer (IconRenderer renderer)
{
    iconRenderer() = std::move (renderer);
}

namespace
{
using DrawnIcons = std::vector<std::pair<juce::File, juce::Image>>;

DrawnIcons drawIcons (const juce::File& folder)
{
    DrawnIcons icons;
    const auto& render = iconRenderer();
    if (render == nullptr)
    {
        juce::Logger::writeToLog ("No icon renderer: " + folder.getFullPathName() + " is left without icons");
        return icons;
    }
    for (const char* resource : DefaultFiles::iconResources())
        if (auto image = render (resource, iconSize); image.isValid())
            icons.emplace_back (folder.getChildFile (DefaultFiles::iconFileName (resource)), std::move (image));
    return icons;
}

void storeIcons (const DrawnIcons& icons)
{
    for (const auto& [file, image] : icons)
    {
        juce::MemoryOutputStream png;
        if (writeIconPng (image, png))
            writeDataToFile (file, png.getData(), png.getDataSize());
    }
}

// Joined before the icons are looked for.
JoinedThread& iconWriter()
{
    static JoinedThread writer;
    return writer;
}
} // namespace

void DefaultFiles::seedIcons (const juce::File& folder)
{
    storeIcons (drawIcons (folder));
}

namespace
{
// A new icons folder whose icons are still to be drawn; only the message thread touches it.
juce::File& iconsToDraw()
{
    static juce::File folder;
    return folder;
}

void drawPendingIcons()
{
    const auto folder = std::exchange (iconsToDraw(), juce::File());
    if (folder == juce::File())
        return;
    auto icons = drawIcons (folder);
    iconWriter().start ([drawn = std::move (icons)] { storeIcons (drawn); });
}
} // namespace

void DefaultFiles::startSeedingIcons (const juce::File& folder)
{
    // Drawing needs the message thread, but nothing shows the icons before the main window
    // does: they are drawn once the message loop runs, unless asked for sooner. Encoding and
    // writing the files do not need the message thread, and they were most of the work.
    drawPendingIcons();
    if (iconRenderer() == nullptr)
    {
        // Nothing to draw with: the folder stays empty now, as it would have with the drawing.
        seedIcons (folder);
        return;
    }
    iconsToDraw() = folder;
    if (! juce::MessageManager::callAsync ([] { drawPendingIcons(); }))
        drawPendingIcons();
}

void DefaultFiles::waitForIcons()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        drawPendingIcons();
    iconWriter().wait();
}
