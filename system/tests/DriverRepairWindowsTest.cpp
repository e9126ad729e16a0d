/*
 * Starts a real batch file, runs the publisher check on an unsigned file and resolves the
 * installation folder, on Windows only. The fixture writes the script into a folder of its own,
 * and startChecked() passes it to startWhileHeld() with a digest check and a start callback. The
 * marker file that the script writes proves that it ran.
 */
#include "SignedUpdateServer.h"

#include "system/DriverRepairPaths.h"
#include "system/InstallerLauncher.h"
#include "system/InstallerSignature.h"
#include "system/ShellLauncher.h"
#include "system/UpdateIntegrity.h"
#include "testing/Eventually.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS

namespace
{
// A script that writes its first argument beside itself, and the launch the repair makes of it.
class ShellStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("ravix-shell-" + juce::Uuid().toString());
        ASSERT_TRUE (folder.createDirectory());
        // %~1 is the argument without quotes and %~dp0 the script's own folder, so the marker
        // lands there whatever the working directory is. No byte order mark is written, as the
        // command interpreter would take it for part of the first command.
        ASSERT_TRUE (script().replaceWithText ("@echo %~1> \"%~dp0marker.txt\"\r\n", false, false, "\r\n"));
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File script() const { return folder.getChildFile ("RavixDriverRepair.bat"); }
    juce::File marker() const { return folder.getChildFile ("marker.txt"); }

    InstallerLauncher::Outcome startChecked (const juce::String& digest)
    {
        ShellLauncher shell;
        const auto file = script();
        return InstallerLauncher::startWhileHeld (
            { { file,
                [&digest] (const juce::MemoryBlock& bytes) { return UpdateIntegrity::hasDigest (bytes, digest); },
                {} } },
            [&shell, &file] { return shell.startProgram (file, "am_admin"); });
    }

    juce::File folder;
};
} // namespace

TEST_F (ShellStartTest, AVerifiedScriptStartsWithItsArgumentAndAChangedOneDoesNot)
{
    const auto digest = SignedUpdateServer::sha256 (script().loadFileAsString().toStdString());
    ASSERT_EQ (startChecked (digest), InstallerLauncher::Outcome::started);
    // The script runs in a process of its own, and its marker exists before it has text, hence the
    // wait for a size above 0.
    ASSERT_TRUE (
        eventually ([&] { return marker().existsAsFile() && marker().getSize() > 0; }, std::chrono::seconds (20)));
    EXPECT_EQ (marker().loadFileAsString().trim(), "am_admin");

    // Otherwise the marker of the first start would pass for one of the second.
    marker().deleteFile();
    ASSERT_TRUE (script().appendText (" "));
    EXPECT_EQ (startChecked (digest), InstallerLauncher::Outcome::refused);
    // An absent file cannot be waited for, so a script started by mistake gets this long to write
    // its marker.
    juce::Thread::sleep (1500);
    EXPECT_FALSE (marker().exists());
}

TEST_F (ShellStartTest, AnUnsignedInstallerFailsThePublisherCheck)
{
    const auto installer = folder.getChildFile ("RavixDriver.exe");
    ASSERT_TRUE (installer.replaceWithText ("MZ not a signed program"));
    bool startCalled = false;
    // The content check accepts any bytes here, so the refusal can only come from the signature.
    const auto outcome = InstallerLauncher::startWhileHeld (
        { { installer, [] (const juce::MemoryBlock&) { return true; },
            [] (void* held, const juce::File& file) {
        return InstallerSignature::check (held, file, "Ostwerk GmbH") == InstallerSignature::Outcome::trusted;
           } } },
        [&startCalled] { return startCalled = true; });
    EXPECT_EQ (outcome, InstallerLauncher::Outcome::refused);
    EXPECT_FALSE (startCalled);
}

TEST (DriverRepairPathsOnWindows, TheInstallationFolderIsInTheThirtyTwoBitProgramFiles)
{
    // Asks for the 32-bit folder by name, so the result does not depend on whether the test is a
    // 32-bit or a 64-bit program.
    const auto programFiles = juce::File::getSpecialLocation (juce::File::globalApplicationsDirectoryX86);
    EXPECT_TRUE (programFiles.getFullPathName().containsIgnoreCase ("Program Files (x86)"))
        << programFiles.getFullPathName();
    EXPECT_EQ (DriverRepairPaths::getInstallationFolder(), programFiles.getChildFile ("Ostwerk\\RAVIX"));
}

#endif
