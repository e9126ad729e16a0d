#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The update manifest "UpdateManifest_v3.xml": the newest firmware of each model and the newest
// application with their release notes, the application archive's file name and the SHA-256
// digests of the files it names. Read only from bytes whose signature was checked.
struct UpdateManifest
{
    juce::String version; // newest firmware of the full-size model
    bool optional = false;
    juce::String fullNotes;
    juce::String miniVersion;
    bool miniOptional = false;
    juce::String miniNotes;
    juce::String appVersion;
    bool appOptional = false;
    juce::String appNotes;
    juce::String appFileName;
    juce::String firmwareSha256, miniFirmwareSha256, appFileSha256, appInstallerSha256;

    // The manifest in the text, or nothing when it has no root element, is XML that the guarded
    // reader refuses, or its archive name is not a plain file name (it becomes a path in the
    // download folder).
    static std::optional<UpdateManifest> parse (const juce::String& xmlText);

    // Version texts of up to four numbers ("1.6.4.014"; missing numbers count as 0), compared
    // number by number; equal versions are not newer.
    static bool isNewerVersion (const juce::String& candidate, const juce::String& current);
};
