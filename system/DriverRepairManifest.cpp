/*
 * Turns the manifest's XML text into a value in which a missing attribute keeps its default, and
 * gives nothing when the text has no root or a file name is unusable. Digests and versions pass
 * through unchecked, so a missing digest arrives as an empty string.
 */
#include "DriverRepairManifest.h"

#include "UpdateManifest.h"
#include "core/RegularFile.h"

std::optional<DriverRepairManifest> DriverRepairManifest::parse (const juce::String& xmlText)
{
    const auto root = juce::parseXML (xmlText);
    if (root == nullptr)
        return std::nullopt;

    DriverRepairManifest manifest;
    // On when the first non-blank character is 1, t, T, y or Y.
    manifest.failSafe = root->getBoolAttribute ("failSafeFlag", false);
    // Passing the member's own default as the fallback keeps the defaults in the struct alone.
    manifest.driverVersion = root->getStringAttribute ("driverVersion", manifest.driverVersion);
    manifest.driverFileName = root->getStringAttribute ("driverFileName");
    manifest.repairScriptVersion = root->getStringAttribute ("repairScriptVersion", manifest.repairScriptVersion);
    manifest.repairScriptFileName = root->getStringAttribute ("repairScriptFileName", manifest.repairScriptFileName);
    manifest.driverFileSha256 = root->getStringAttribute ("driverFileSha256");
    manifest.driverInstallerSha256 = root->getStringAttribute ("driverInstallerSha256");
    manifest.repairScriptFileSha256 = root->getStringAttribute ("repairScriptFileSha256");
    manifest.repairScriptSha256 = root->getStringAttribute ("repairScriptSha256");
    // Both names are checked after the defaults are in, so a fallback name passes the same test.
    if (! RegularFile::isPlainFileName (manifest.driverFileName)
        || ! RegularFile::isPlainFileName (manifest.repairScriptFileName))
        return std::nullopt;
    return manifest;
}
