#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The driver-repair manifest "RavixDriverRepairManifest.xml": the remote switch that turns the
// repair off, the driver package's and the repair script's versions and archives, and the SHA-256
// digests of the archives and of the installer and script they hold. Read only from bytes whose
// signature was checked; only the root element's attributes count.
struct DriverRepairManifest
{
    bool failSafe = false;
    juce::String driverVersion = "0";
    juce::String driverFileName;
    juce::String repairScriptVersion = "1.0.0";
    juce::String repairScriptFileName = "RavixDriverRepair.zip";
    juce::String driverFileSha256, driverInstallerSha256, repairScriptFileSha256, repairScriptSha256;

    // The manifest in the text, or nothing when it has no root element or a file name that is
    // not a plain file name (each becomes a path in the download and installation folders).
    static std::optional<DriverRepairManifest> parse (const juce::String& xmlText);

    // The installer the driver archive holds: its name with every ".zip" replaced by ".exe".
    juce::String driverInstallerName() const { return driverFileName.replace (".zip", ".exe"); }
};
