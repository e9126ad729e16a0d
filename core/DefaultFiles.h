#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// The built-in files the program seeds its folders with: default profiles, mic
// profiles, effect presets, icons and the built-in language pack.
class DefaultFiles
{
public:
    struct BuiltIn
    {
        const char* fileName;
        const char* resourceName;
    };

    static constexpr const char* defaultProfileResource = "Default_ravix";
    static const std::vector<BuiltIn>& profiles();
    static const std::vector<BuiltIn>& micProfiles();
    static const std::vector<const char*>& presetResources();
    static const std::vector<const char*>& iconResources();

    // "Big_Verb_preset" -> "Big Verb.preset"; "mic3_svg" -> "mic3.png".
    static juce::String presetFileName (const juce::String& resourceName);
    static juce::String iconFileName (const juce::String& resourceName);

    // Writes one embedded resource as the file's content; false when it is unknown or the write fails.
    static bool writeBuiltIn (const juce::File& file, const char* resourceName, bool flushedNow = true);

    // At start-up while "firstConnect" holds: creates and seeds the folders, then fills
    // in the path settings that are still empty. With iconsOnAThread a new icons folder's
    // files are written by a thread of their own (see startSeedingIcons).
    static void createDefaultFolders (const juce::String& profilePath, bool iconsOnAThread = false);
    // While "firstConnect" holds, a thread of its own starts writing the missing default
    // profiles and mic profiles and the presets of a new presets folder, making their folders,
    // so that their disk writes pass while the program does other work. createDefaultFolders
    // waits for it and hands their flushes to the flushing thread (RegularFile::flushToDiskLater),
    // then warns about and writes again what is still missing, as without it.
    static void startWritingFirstRunFiles();
    // Writes the missing built-in files; one warning when any cannot be written.
    static void writeDefaultProfiles (const juce::File& folder);
    static void writeDefaultMicProfiles (const juce::File& folder);
    // Rewrites the built-in language packs ("ZH.tr") at every start.
    static void writeLanguagePacks();

    // Seeding of a folder that was just created.
    static void seedPresets (const juce::File& folder);
    static void seedIcons (const juce::File& folder);
    // The same, with the icons drawn once the message loop runs and their files written by a
    // thread of their own; waitForIcons (getIconsFolder calls it) draws them first when they are
    // still to be drawn and returns once every file is written.
    static void startSeedingIcons (const juce::File& folder);
    static void waitForIcons();

    // Draws an embedded SVG icon centred into a transparent square of the given size; an
    // invalid image when it cannot. Drawing SVG is the GUI's: the shell installs it at
    // start-up. Without one, a new icons folder stays empty.
    using IconRenderer = std::function<juce::Image (const char* resourceName, int size)>;
    static void setIconRenderer (IconRenderer renderer);
};
