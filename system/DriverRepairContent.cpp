/*
 * Runs the driver repair from a small page with OK and Cancel. runRepair() fetches a manifest and
 * its signature, checks them, downloads the driver and script archives that are missing or
 * outdated, and starts the script beside the installer. Each download goes through the temporary
 * folder and is checked against the manifest before it is unpacked, so the manifest check has to
 * come first. Stored version numbers decide what is outdated; they are put back when the files are
 * refused at the start.
 */
#include "DriverRepairContent.h"

#include "DriverRepairManifest.h"
#include "DriverRepairPaths.h"
#include "DriverRepairWizard.h"
#include "InstallerLauncher.h"
#include "ShellLauncher.h"
#include "UpdateDownloadTask.h"
#include "UpdateIntegrity.h"

#include "core/AppFolders.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/RavixLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

#include <optional>

namespace
{
// Assumed when the settings hold no version, so a first run compares the manifest with these.
const char* const defaultDriverVersion = "5.12.0";
const char* const defaultScriptVersion = "1.3.5";

// Only plain files that land inside the folder: a link or a path leaving it is refused.
juce::Result checkEntries (const juce::ZipFile& zip, const juce::File& folder)
{
    if (zip.getNumEntries() == 0)
        return juce::Result::fail ("The archive holds no files");
    // All entries are checked before the first is unpacked, so one refused name leaves the folder
    // untouched.
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        // Split at both kinds of slash, so ".." is found whichever separator the archive uses.
        const auto parts = juce::StringArray::fromTokens (entry->filename, "/\\", "");
        if (entry->isSymbolicLink || parts.contains ("..") || entry->filename.containsChar (':')
            || entry->filename.startsWithChar ('/') || entry->filename.startsWithChar ('\\')
            || ! folder.getChildFile (entry->filename).isAChildOf (folder))
            return juce::Result::fail ("Refused archive entry " + entry->filename);
    }
    return juce::Result::ok();
}
} // namespace

DriverRepairContent::DriverRepairContent (DriverRepairWizard& hostingWizard)
    : wizard (hostingWizard), dialogs (std::make_unique<UpdateDialogs>()), shell (std::make_shared<ShellLauncher>()),
      installationFolder (DriverRepairPaths::getInstallationFolder())
{
    message = translateText ("This will launch an installer and prompt you to restart your computer. Following the "
                             "restart the installer will run a second time.")
              + "\n" + translateText ("Click Ok to start the driver repair process.");
    okButton.setButtonText (translateText ("OK"));
    cancelButton.setButtonText (translateText ("Cancel"));
    for (auto* button : { &okButton, &cancelButton })
    {
        button->setLookAndFeel (RavixLookAndFeel::getInstance());
        button->addListener (this);
        addAndMakeVisible (*button);
    }
}

DriverRepairContent::~DriverRepairContent()
{
    // The shared look-and-feel is detached before the buttons are destroyed.
    for (auto* button : { &okButton, &cancelButton })
    {
        button->removeListener (this);
        button->setLookAndFeel (nullptr);
    }
}

void DriverRepairContent::setDialogs (std::unique_ptr<UpdateDialogs> replacement)
{
    // Null brings back the standard dialogs, so the pointer can be used without a check elsewhere.
    dialogs = replacement != nullptr ? std::move (replacement) : std::make_unique<UpdateDialogs>();
}

void DriverRepairContent::setShell (std::shared_ptr<ShellLauncher> replacement)
{
    shell = replacement != nullptr ? std::move (replacement) : std::make_shared<ShellLauncher>();
}

// Reads up to as many numbers as a Version holds and leaves the rest at 0, so "5.12" equals
// "5.12.0". A part that is not a number counts as 0.
DriverRepairContent::Version DriverRepairContent::parseVersion (const juce::String& text)
{
    Version result {};
    auto rest = text;
    for (size_t i = 0; rest.isNotEmpty() && i < result.size(); ++i)
    {
        const int dot = rest.indexOfChar ('.');
        // The part keeps its dot, so cutting off its length also steps over the separator; the
        // number conversion stops at the dot.
        const auto part = dot < 0 ? rest : rest.substring (0, dot + 1);
        result[i] = part.getIntValue();
        rest = rest.substring (part.length());
    }
    return result;
}

bool DriverRepairContent::isOlderVersion (const Version& a, const Version& b)
{
    // The first differing number decides: 5.9.0 is older than 5.12.0 because 9 is below 12, which
    // a text comparison would get wrong. Equal versions are not older.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

juce::String DriverRepairContent::getRepairBase()
{
    auto base = UserSettings::get().getValue (SettingKeys::driverRepairBase, defaultRepairBase).trim();
    // File names are appended directly to this, so it has to end with a slash.
    return base.endsWithChar ('/') ? base : base + "/";
}

void DriverRepairContent::showAlert (const juce::String& title, const juce::String& text)
{
    dialogs->showMessage (title, text);
}

void DriverRepairContent::showVerificationFailed()
{
    showAlert (translateText ("Verification Failed"),
               translateText ("The downloaded file could not be verified and was not used."));
}

void DriverRepairContent::hideWizard()
{
    wizard.setVisible (false);
}

int DriverRepairContent::reportedStatus (const UpdateDownloadTask& task)
{
    // A cancelled download is reported as status 0, whatever the server had answered by then.
    return task.wasCancelled() || task.wasDownloadCancelled() ? 0 : task.getStatus();
}

bool DriverRepairContent::runDownload (UpdateDownloadTask& task)
{
    // The download counts only with status 200, as an error page would also leave a file.
    return task.runModally() && ! task.wasDownloadCancelled() && task.getStatus() == 200;
}

// Returns the path in either case; the caller learns of a failure from the missing file.
juce::File DriverRepairContent::downloadManifest (const juce::URL& url)
{
    const auto target = AppFolders::getTemporaryLocation().getChildFile (manifestName);
    // An old copy must go first, or a failed download could be taken for a success by the caller's
    // existence test.
    target.deleteFile();
    target.getParentDirectory().createDirectory();
    UpdateDownloadTask download (url, target, UpdateFileDownload::limitedTo (UpdateFileDownload::manifestLimit));
    if (! runDownload (download))
    {
        showAlert (translateText ("Update Download Failed"),
                   translateText ("Could not download driver manifest. Received Status Code: ")
                       + juce::String (reportedStatus (download)));
        // An error page or a cut-off file is no manifest.
        target.deleteFile();
    }
    return target;
}

// Shows no message itself: on failure the text is empty and goes into the caller's signature check
// like any other.
juce::String DriverRepairContent::downloadSignature()
{
    const auto target = AppFolders::getTemporaryLocation().getChildFile (signatureName);
    target.deleteFile();
    UpdateDownloadTask download (juce::URL (getRepairBase() + signatureName), target,
                                 UpdateFileDownload::limitedTo (UpdateFileDownload::signatureLimit));
    const bool fetched = runDownload (download);
    // The size is tested again on disk before the file is loaded into memory.
    const auto text = fetched && target.getSize() <= UpdateFileDownload::signatureLimit ? target.loadFileAsString()
                                                                                        : juce::String();
    target.deleteFile();
    return text;
}

// Fetches one archive, compares it with its digest and unpacks it into the folder. Each failure
// shows its own message, so callers only need to stop on false.
bool DriverRepairContent::downloadAndUnpack (const juce::File& folder, const juce::String& fileName,
                                             const juce::String& archiveDigest)
{
    const auto target = AppFolders::getTemporaryLocation().getChildFile (fileName);
    target.deleteFile();
    target.getParentDirectory().createDirectory();
    {
        // The task lives only in this block, so it is gone before the file is read back and
        // deleted.
        UpdateDownloadTask download (juce::URL (getRepairBase() + fileName), target,
                                     UpdateFileDownload::limitedTo (UpdateFileDownload::archiveLimit));
        if (! runDownload (download))
        {
            showAlert (translateText ("Update Download Failed"), translateText ("Could not download ") + fileName
                                                                     + translateText (". Received Status Code: ")
                                                                     + juce::String (reportedStatus (download)));
            target.deleteFile();
            return false;
        }
    }

    // The archive is opened from the very bytes that were checked.
    juce::MemoryBlock archive;
    // The order matters: the size limit is tested before loading, and the digest is taken from the
    // loaded bytes, not from the file.
    const bool verified = target.getSize() <= UpdateFileDownload::archiveLimit && target.loadFileAsData (archive)
                          && UpdateIntegrity::hasDigest (archive, archiveDigest);
    // No longer needed in either case, since unpacking uses the copy in memory.
    target.deleteFile();
    if (! verified)
    {
        showVerificationFailed();
        return false;
    }
    // The stream refers to the block without copying it, so the archive must outlive the zip
    // object. The zip object deletes the stream.
    juce::ZipFile zip (new juce::MemoryInputStream (archive, false), true);
    auto result = checkEntries (zip, folder);
    // Each step runs only if the one before succeeded, so the message below carries the first
    // error.
    if (result.wasOk())
        result = folder.createDirectory();
    // Existing files are overwritten, which is how an outdated driver or script gets replaced.
    if (result.wasOk())
        result = zip.uncompressTo (folder, true);
    if (result.failed())
    {
        showAlert (translateText ("File Could Not be Written"),
                   fileName
                       + translateText (
                           " was not found in the Ravix Application directory or was out of date and it could not "
                           "be written to it. You likely don't have the needed permissions. Restart the Ravix "
                           "Application with administrator privledges. If you continue to get this error seek help "
                           "in a support channel on our discord. Error: ")
                       + result.getErrorMessage());
        return false;
    }
    return true;
}

// Checks the script and the installer again right at the start, because they may have been on disk
// since an earlier run. False means they were refused and a message was shown.
bool DriverRepairContent::startScript (const juce::File& script, const juce::File& installer,
                                       const DriverRepairManifest& manifest)
{
    bool scriptChanged = false, installerChanged = false;
    // Builds a check that also notes in its flag whether this file was the one that failed. It
    // keeps references to the digest and the flag, so both have to live until the launch call
    // returns.
    const auto digestCheck = [] (const juce::String& digest, bool& changed) {
        return [&digest, &changed] (const juce::MemoryBlock& bytes) {
            changed = ! UpdateIntegrity::hasDigest (bytes, digest);
            return ! changed;
        };
    };
    const auto publisherCheck = [this] (void* heldFile, const juce::File& file) {
        // A check set on the object replaces the built-in one.
        const auto verdict = signatureCheck
                                 ? signatureCheck (heldFile, file)
                                 : InstallerSignature::check (heldFile, file, trustAnchors.installerPublisher);
        // Where installers carry no code signature the digest alone decides.
        return verdict != InstallerSignature::Outcome::untrusted;
    };
    // Only the installer gets a publisher check; the script is covered by its digest alone. The
    // shell is called from the last argument, so the launcher decides when, and whether, the
    // script starts.
    const auto outcome = InstallerLauncher::startWhileHeld (
        { { script, digestCheck (manifest.repairScriptSha256, scriptChanged), {} },
          { installer, digestCheck (manifest.driverInstallerSha256, installerChanged), publisherCheck } },
        [this, &script] { return shell->startProgram (script, "am_admin"); });
    // What the shell made of the start is not ours to judge.
    if (outcome == InstallerLauncher::Outcome::started || outcome == InstallerLauncher::Outcome::startFailed)
        return true;
    // Only a file whose digest did not match is deleted, so the next attempt finds it missing and
    // downloads it. A refusal for another reason leaves both files in place.
    if (scriptChanged)
        script.deleteFile();
    if (installerChanged)
        installer.deleteFile();
    showVerificationFailed();
    return false;
}

void DriverRepairContent::runRepair()
{
    auto& settings = UserSettings::get();
    // Tells a key that is absent from one with a value, so that undoing can remove a key that was
    // not there before.
    const auto storedBefore = [&settings] (const char* key) {
        return settings.containsKey (key) ? std::optional<juce::String> (settings.getValue (key)) : std::nullopt;
    };
    // Both versions are noted before anything is written, as they serve for the comparison and for
    // the undo at the end.
    const auto driverVersionBefore = storedBefore (SettingKeys::audioDriverVersion);
    const auto scriptVersionBefore = storedBefore (SettingKeys::driverRepairScriptVersion);
    // This is the version stored in the settings; the installed driver itself is not asked.
    const auto installedDriver = parseVersion (driverVersionBefore.value_or (defaultDriverVersion));

    const auto manifestCopy = downloadManifest (juce::URL (getRepairBase() + manifestName));
    if (! manifestCopy.existsAsFile())
    {
        hideWizard();
        return;
    }
    // Nothing of the manifest is read before its signature was checked.
    juce::MemoryBlock manifestBytes;
    const auto signature = downloadSignature();
    // Tested from cheap to costly, and the signature is checked over the same bytes that are
    // parsed below.
    if (manifestCopy.getSize() > UpdateFileDownload::manifestLimit || ! manifestCopy.loadFileAsData (manifestBytes)
        || ! UpdateIntegrity::isSignedByOneOf (manifestBytes, signature, trustAnchors.manifestKeys))
    {
        // A refused manifest is not left behind.
        manifestCopy.deleteFile();
        showVerificationFailed();
        hideWizard();
        return;
    }
    const auto manifest = DriverRepairManifest::parse (manifestBytes.toString());
    if (! manifest)
    {
        showAlert (translateText ("XML Parsing Error"), translateText ("Error Parsing the XML file"));
        return;
    }

    // Stored before the flag is acted on, so the settings also reflect a manifest that turns the
    // repair off.
    settings.setValue (SettingKeys::driverRepairFailSafeFlag, manifest->failSafe);
    const bool driverOutdated = isOlderVersion (installedDriver, parseVersion (manifest->driverVersion));
    const auto installer = installationFolder.getChildFile (manifest->driverInstallerName());
    if (manifest->failSafe)
    {
        showAlert (translateText ("File Could Not be Written"),
                   translateText ("This feature has been disabled by the developer."));
        hideWizard();
        return;
    }

    // A missing installer is fetched even when its version is current.
    if (! installer.existsAsFile() || driverOutdated)
    {
        if (! downloadAndUnpack (installationFolder, manifest->driverFileName, manifest->driverFileSha256))
        {
            hideWizard();
            return;
        }
        // Written only after unpacking succeeded; otherwise a failed attempt would make the old
        // driver look current. If only the file was missing, the stored version stays as it is.
        if (driverOutdated)
            settings.setValue (SettingKeys::audioDriverVersion, manifest->driverVersion);
    }

    // With nothing stored, 1.3.5 is compared: a manifest naming 1.4.0 makes the script outdated,
    // one naming 1.3.5 does not.
    const bool scriptOutdated = isOlderVersion (parseVersion (scriptVersionBefore.value_or (defaultScriptVersion)),
                                                parseVersion (manifest->repairScriptVersion));
    const auto script = installationFolder.getChildFile (scriptName);
    bool refused = false;
    // A current script beside the installer is started as it is; its stored version stays
    // (writing the built-in one could lower a newer version and force needless downloads).
    if (script.existsAsFile() && installer.existsAsFile() && ! scriptOutdated)
    {
        refused = ! startScript (script, installer, *manifest);
    }
    else if (installer.existsAsFile() && (! script.existsAsFile() || scriptOutdated))
    {
        // Reached with the installer present and the script missing or outdated. As above, the
        // stored version changes only after the files are in place.
        if (! downloadAndUnpack (installationFolder, manifest->repairScriptFileName, manifest->repairScriptFileSha256))
        {
            hideWizard();
            return;
        }
        if (scriptOutdated)
            settings.setValue (SettingKeys::driverRepairScriptVersion, manifest->repairScriptVersion);
        // The archive may have brought no file of the expected name, in which case nothing is
        // started.
        if (script.existsAsFile())
            refused = ! startScript (script, installer, *manifest);
    }
    // Example: the driver version went from 5.12.0 to 5.13.0 in this run. Back at 5.12.0, the next
    // run sees the driver as outdated and downloads it again.
    if (refused)
    {
        // The files were not used: the next attempt fetches them again.
        const auto restore = [&settings] (const char* key, const std::optional<juce::String>& value) {
            if (value)
                settings.setValue (key, *value);
            else
                settings.removeValue (key);
        };
        restore (SettingKeys::audioDriverVersion, driverVersionBefore);
        restore (SettingKeys::driverRepairScriptVersion, scriptVersionBefore);
    }
    // Hidden after a start as well as after a refusal; the page does not wait for the script to
    // finish.
    hideWizard();
}

void DriverRepairContent::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        runRepair();
    else if (button == &cancelButton)
        hideWizard();
}

void DriverRepairContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2d3230));
    g.setColour (juce::Colour (0xffd7d7d7));
    // The height is clamped so that an extreme interface scale still gives a usable font size.
    g.setFont (fontWithHeight (appRegularFont, juce::jlimit (0.1f, 10000.0f, scaledPointSize (11.0f)), 0.1f));
    // The second position is the baseline of the first line, not its top, and the text wraps at
    // the given width.
    g.drawMultiLineText (message, textLeft, textBaseline, textWidth, juce::Justification::left);
}

void DriverRepairContent::resized()
{
    // Kept in members because paint() draws with them; they have to follow each layout.
    textLeft = scaledLength (16.0f);
    textBaseline = scaledLength (32.0f);
    textWidth = scaledLength (268.0f);
    // The 132 pixels are two buttons of 60 and a gap of 12. In a width of 300 they start at 84 and
    // 156, and 84 remain on the right.
    const int x = (getWidth() - 132) / 2;
    okButton.setBounds (x, getHeight() - 41, 60, 25);
    cancelButton.setBounds (x + 72, getHeight() - 41, 60, 25);
}
