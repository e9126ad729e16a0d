/*
 * Takes an update from the maker's manifest to a programmed device or a started installer. A check
 * reads the device's version, starts a download thread and returns; the outcome comes back as an
 * action message, and only then is the manifest verified, the user asked and the firmware or
 * application update run. The steps hand their results on through members: the verified manifest,
 * the device's version, and the version and bytes of the image last read. Two flags, one for a
 * check and one for an update, turn away a second request while the first is still open. Firmware
 * goes before the application when both are newer.
 */
#include "UpdaterComponent.h"

#include "DCPPollTask.h"
#include "FirmwareImageHeader.h"
#include "InstallerLauncher.h"
#include "UpdateDownloadBackgroundThread.h"
#include "UpdateDownloadTask.h"
#include "UpdateFileDownload.h"
#include "UpdateIntegrity.h"

#include "core/AppFolders.h"
#include "core/ApplicationVersion.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/control/DiceInterface.h"
#include "device/transport/BusConfig.h"
#include "device/transport/Device.h"
#include "ui/lookandfeel/AnalyticsAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
const char* const updateSegment = "Update";
// The update steps travel as the second argument of this command, and the device answers with one
// status word; versionCommand answers with the version words instead.
constexpr int updateStateCommand = 0x810;
constexpr int versionCommand = 0x80F;
// Both names serve twice: appended to the base address for the download, and as the local file
// names in the temporary folder.
const char* const manifestName = "UpdateManifest_v3.xml";
const char* const signatureName = "UpdateManifest_v3.xml.sig";

// These values are sent to the device as they stand, so they must not be renumbered. A full run
// sends 0, loads the image, then sends 1, 3 and 4; 2 is sent when a run breaks off after its start
// was attempted.
enum UpdateStep
{
    startUpdate = 0,
    verifyImage = 1,
    abandonSteps = 2,
    installImage = 3,
    finishUpdate = 4
};

// Reads four bytes, lowest first, whatever the host's byte order: 10 08 00 00 gives 0x810. Each
// byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would not fit a
// signed int. The caller must make sure that four bytes are there.
uint32_t wordAt (const uint8_t* bytes)
{
    return (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
}
} // namespace

UpdaterComponent::UpdaterComponent (std::shared_ptr<juce::ValueTree> modelRoot)
    : root (std::move (modelRoot)), dialogs (std::make_unique<UpdateDialogs>())
{
    setVisible (false);
}

// The listener is taken off before the thread is destroyed, so that no message of a check still
// running reaches a component that is being torn down.
UpdaterComponent::~UpdaterComponent()
{
    if (checkThread != nullptr)
        checkThread->removeActionListener (this);
    checkThread.reset();
    // The toggle was given a shared look and feel that it does not own, so it lets go of it before
    // it is destroyed.
    if (autoCheckToggle != nullptr)
        autoCheckToggle->setLookAndFeel (nullptr);
}

// A null replacement brings back the standard dialogs. The pointer is therefore never left null,
// and the other methods use it without a test.
void UpdaterComponent::setDialogs (std::unique_ptr<UpdateDialogs> replacement)
{
    dialogs = replacement != nullptr ? std::move (replacement) : std::make_unique<UpdateDialogs>();
}

// Blanks go first, so that slashes hidden behind a trailing space are found as well: "base/RAVIX//
// " becomes "base/RAVIX". Callers add their own "/" before a file name. A setting of nothing but
// blanks and slashes comes out empty, which checkForUpdates refuses.
juce::String UpdaterComponent::getFirmwareAssetsBase()
{
    return UserSettings::get()
        .getValue (SettingKeys::firmwareAssetsBase, defaultFirmwareAssetsBase)
        .trim()
        .trimCharactersAtEnd ("/");
}

// The copy is zeroed before the device is asked, so the identity of an earlier device cannot
// linger when there is no device now. readDeviceFirmwareVersion later takes the manufacturer and
// product from this copy, so it must be refreshed when the device changes. Passing the interface
// already held is fine, since the parameter has its own share of it.
void UpdaterComponent::setDiceInterface (std::shared_ptr<DiceInterface> device)
{
    diceInterface = std::move (device);
    systemInformation.fill (0);
    if (diceInterface != nullptr)
        diceInterface->getSystemInformation (systemInformation.data());
}

// An installed handler replaces the dialog entirely; it is not called in addition to it. ask works
// the same way for questions.
void UpdaterComponent::showAlert (const juce::String& title, const juce::String& text, const juce::String& buttonText)
{
    if (alertHandler)
        alertHandler (title, text, buttonText);
    else
        dialogs->showMessageWithButton (title, text, buttonText);
}

bool UpdaterComponent::ask (const juce::String& title, const juce::String& text, const juce::String& okText,
                            const juce::String& cancelText)
{
    if (questionHandler)
        return questionHandler (title, text, okText, cancelText);
    return dialogs->askOkCancel (title, text, okText, cancelText);
}

void UpdaterComponent::showVerificationFailed()
{
    showAlert (translateText ("Verification Failed"),
               translateText ("The downloaded file could not be verified and was not used."));
}

// Does nothing until a polling switch has been set, so updates also run without one.
void UpdaterComponent::setPolling (bool on)
{
    if (devicePolling)
        devicePolling (on);
}

// The previous manifest is dropped before anything is tested. After a refusal the later steps find
// no manifest at all, not the offer of an earlier check.
UpdaterComponent::ManifestReading UpdaterComponent::readManifest (const juce::MemoryBlock& manifestBytes,
                                                                  const juce::String& signatureText)
{
    manifest.reset();
    if (! UpdateIntegrity::isSignedByOneOf (manifestBytes, signatureText, trustAnchors.manifestKeys))
        return ManifestReading::notVerified;
    // The signature covers the raw bytes, so they are turned into text only after it has been
    // checked.
    manifest = UpdateManifest::parse (manifestBytes.toString());
    return manifest ? ManifestReading::verified : ManifestReading::unreadable;
}

// The tests run from cheap to costly: a device must be there and must tell its version before
// anything is downloaded. That version stays in deviceVersion, where evaluateManifest compares it
// with the offer once the download has ended.
void UpdaterComponent::startManualFirmwareUpdate (bool manual)
{
    // One check at a time: a request while one runs or its questions are open is dropped.
    if (updateInProgress || checkInProgress)
        return;
    // Kept in a member because the answer arrives long after this call has returned;
    // evaluateManifest then says "up to date" only for a manual check.
    reportUpToDate = manual;
    const bool developer = UserSettings::get().getBoolValue (SettingKeys::developerMode, false);
    if (diceInterface == nullptr || ! diceInterface->hasDevice())
    {
        showAlert (translateText ("No Device was Detected"), translateText ("Connect your Ravix and try again."));
        return;
    }
    // deviceVersion still holds the product of the last reading here. When it differs from the
    // connected product, the stored system information belongs to another device or was never
    // read, so it is fetched again before readDeviceFirmwareVersion takes the IDs from it.
    if (UserSettings::get().getIntValue (SettingKeys::connectedProdID, kelva::dice::kProductIdFull)
        != (int) deviceVersion.productId)
        setDiceInterface (diceInterface);
    if (! readDeviceFirmwareVersion())
        return;
    if (developer && manual)
    {
        developerUpload();
        return;
    }
    // The download only starts here. False means that there was no base address; whatever goes
    // wrong later is told by actionListenerCallback or evaluateManifest.
    if (! checkForUpdates())
        showAlert (translateText ("Manifest Error"),
                   translateText ("Manifest was not well formed update will not start"), translateText ("Ok"));
}

// Programs a local file without a manifest, so no digest is compared; the image's header and the
// tests in uploadFirmware decide. Polling is already off while the file is being chosen, and each
// way through the method ends by switching it on again. Closing the file choice leaves nothing to
// do.
void UpdaterComponent::developerUpload()
{
    setPolling (false);
    const auto chosen = dialogs->chooseFirmwareFile (translateText ("Select RAVIX Firmware"));
    if (chosen.existsAsFile())
    {
        if (! readFirmwareImageInfo (chosen))
        {
            showAlert (translateText ("This is not a Ravix Firmware file"), {});
        }
        else
        {
            // Restores the flag when the block ends, also on an early return or an exception, so a
            // failed upload does not block the next request.
            const juce::ScopedValueSetter<bool> inProgress (updateInProgress, true);
            uploadFirmware();
        }
    }
    setPolling (true);
}

// Prepares the files and the thread for one check. The base address is tested before the old files
// and the old thread are touched, so a refused call leaves both as they were.
bool UpdaterComponent::checkForUpdates()
{
    const auto base = getFirmwareAssetsBase();
    const auto folder = AppFolders::getTemporaryLocation();
    folder.createDirectory();
    manifestFile = folder.getChildFile (manifestName);
    signatureFile = folder.getChildFile (signatureName);
    if (base.isEmpty())
        return false;

    // Files of an earlier check are removed first; otherwise a download that wrote nothing could
    // leave an old manifest, with a matching signature, to be read as the new one.
    manifestFile.deleteFile();
    signatureFile.deleteFile();
    // The old thread loses its listener before it is destroyed, so a late message from it cannot
    // be taken for the outcome of the new check.
    if (checkThread != nullptr)
        checkThread->removeActionListener (this);
    checkThread.reset();
    checkThread = std::make_unique<UpdateDownloadBackgroundThread> (
        juce::URL (base + "/" + manifestName), manifestFile, juce::URL (base + "/" + signatureName), signatureFile);
    checkThread->addActionListener (this);
    // Set before the thread starts, so the outcome cannot arrive ahead of it.
    // actionListenerCallback clears it once the outcome has been handled.
    checkInProgress = true;

    // Started minimised there is no window to show; either way the message thread goes on and
    // the outcome arrives as a message whenever the server answers (or the download times out).
    if (UserSettings::get().getBoolValue (SettingKeys::minimizeOnStart, false))
        checkThread->startThread();
    else
        checkThread->launch();
    return true;
}

// Splits the message at its first colon: "UpdateInfo:200" gives the name "UpdateInfo" and the
// status "200". Messages with another name are ignored and leave the check open. For its own
// message the check flag stays set through all the questions that follow and is false on return,
// whichever way the method is left.
void UpdaterComponent::actionListenerCallback (const juce::String& message)
{
    if (message.upToFirstOccurrenceOf (":", false, false) != "UpdateInfo")
        return;
    // The check lasts until its questions and updates are over.
    const juce::ScopedValueSetter<bool> checking (checkInProgress, true, false);
    const auto status = message.fromFirstOccurrenceOf (":", false, false);
    if (status == "200")
        evaluateManifest();
    else
        showAlert (translateText ("Update Check Failed"),
                   translateText ("Could not verify version with server. Received Status Code: ") + status);
}

// Turns the downloaded files into one decision. Newer firmware comes first and takes a newer
// application along with it; a newer application alone comes second; with neither, a manual check
// is told that all is up to date. Both files are tested for size before they are read into memory.
void UpdaterComponent::evaluateManifest()
{
    juce::MemoryBlock manifestBytes;
    // The download stopped at the limit; a file grown since is no manifest of ours either.
    if (manifestFile.getSize() <= UpdateFileDownload::manifestLimit)
        manifestFile.loadFileAsData (manifestBytes);
    // A signature file above the limit is not read and counts as no signature.
    const auto signatureText = signatureFile.getSize() <= UpdateFileDownload::signatureLimit
                                   ? signatureFile.loadFileAsString()
                                   : juce::String();
    const auto reading = readManifest (manifestBytes, signatureText);
    if (reading != ManifestReading::verified)
    {
        // A refused manifest is not left behind.
        manifestFile.deleteFile();
        signatureFile.deleteFile();
    }
    if (reading == ManifestReading::notVerified)
    {
        showVerificationFailed();
        return;
    }
    if (reading == ManifestReading::unreadable)
    {
        showAlert (translateText ("Update Check Failed"),
                   translateText ("An Error Occured While Parsing the Manifest"));
        return;
    }

    // Only a verified reading gets this far, so the manifest is known to hold a value.
    const auto& offer = *manifest;
    // The model chooses which version, notes and optional flag of the offer count. With a product
    // that is neither full nor mini no firmware is offered, though an application update still can
    // be.
    const int product = UserSettings::get().getIntValue (SettingKeys::connectedProdID, 0);
    const bool full = product == kelva::dice::kProductIdFull;
    const bool mini = product == kelva::dice::kProductIdMini;
    const auto& modelNotes = full ? offer.fullNotes : offer.miniNotes;
    const auto infoText = translateText ("Firmware Update:") + "\n" + modelNotes + "\n"
                          + translateText ("Application Update:") + "\n" + offer.appNotes;
    const bool firmwareNewer = (full && UpdateManifest::isNewerVersion (offer.version, deviceVersion.versionText))
                               || (mini
                                   && UpdateManifest::isNewerVersion (offer.miniVersion, deviceVersion.versionText));
    const auto newFirmware = mini ? offer.miniVersion : offer.version;
    const juce::String ownVersion = applicationVersion;
    // Noted before the firmware questions, because runFirmwareUpdate reads it to decide whether
    // the application follows the firmware.
    if (UpdateManifest::isNewerVersion (offer.appVersion, ownVersion))
        appUpdateAvailable = true;

    if (firmwareNewer)
    {
        // Each model has its own flag: a mini with miniOptional false gets the critical question
        // even when the full model's update is optional.
        const bool critical = (full && ! offer.optional) || (mini && ! offer.miniOptional);
        int answer = 0;
        // Critical is tested before the combined case, so this question speaks of the firmware
        // alone even when a newer application waits. It also comes without the automatic-check
        // toggle.
        if (critical)
        {
            answer = askUser (translateText ("Critical Firmware Update Detected"),
                              translateText ("A new critical device firmware (") + newFirmware
                                  + translateText (") update has been found. This must be applied to continue. Would "
                                                   "you like to update?"),
                              modelNotes, translateText ("OK"), translateText ("Cancel"));
        }
        else if (appUpdateAvailable)
        {
            answer = askUserWithAutoCheckToggle (
                translateText ("Update Detected"),
                translateText ("A new device firmware (") + newFirmware + translateText (") and software (")
                    + offer.appVersion + translateText (") has been found. Would you like to update?") + "\n"
                    + translateText ("Current Firmware : ") + deviceVersion.versionText + "\n"
                    + translateText ("Current Application: ") + ownVersion,
                infoText, translateText ("Yes"), translateText ("No"));
            // Stored as a setting, so it outlives a restart between the firmware and the
            // application update. runApplicationUpdate reads it to tell an interrupted update from
            // a fresh offer.
            UserSettings::get().setValue (SettingKeys::forceAppUpdate, true);
        }
        else
        {
            answer = askUserWithAutoCheckToggle (
                translateText ("Firmware Update Detected"),
                translateText ("A new device firmware (") + newFirmware
                    + translateText (") has been found. Would you like to update? (Current Version: ")
                    + deviceVersion.versionText + ")",
                modelNotes, translateText ("Yes"), translateText ("No"));
        }
        // Zero stands for the second button and for a closed window alike, so closing the critical
        // question ends the application too.
        if (answer == 0)
        {
            if (critical)
                dialogs->requestQuit();
            return;
        }
        runFirmwareUpdate();
        return;
    }
    if (appUpdateAvailable)
    {
        runApplicationUpdate (ownVersion);
        return;
    }
    if (reportUpToDate)
        showAlert (translateText ("Device is up to date."), {});
}

// Updates the firmware first and then, if a newer application was found, the application. The
// second part does not depend on how the first one ended. The update flag holds for both, and
// polling stays off until both are over.
void UpdaterComponent::runFirmwareUpdate()
{
    const juce::ScopedValueSetter<bool> inProgress (updateInProgress, true);
    setPolling (false);
    // The downloaded image is handed over in imageVersion and imageBytes, not as an argument;
    // uploadFirmware must therefore follow directly on a successful download.
    if (downloadFirmware())
        uploadFirmware();
    if (appUpdateAvailable)
    {
        downloadAndRunAppUpdate();
        setPolling (true);
        // Owed no longer: a start that failed was told, and the next check offers it again.
        UserSettings::get().setValue (SettingKeys::forceAppUpdate, juce::String());
        return;
    }
    setPolling (true);
}

// Asks in one of two ways. When an application update is still owed from an earlier firmware
// update, the only choices are to update or to quit; otherwise the user may decline and go on
// working.
void UpdaterComponent::runApplicationUpdate (const juce::String& ownVersion)
{
    const juce::ScopedValueSetter<bool> inProgress (updateInProgress, true);
    const auto& offer = *manifest;
    if (UserSettings::get().getBoolValue (SettingKeys::forceAppUpdate, false))
    {
        const int answer = askUser (
            translateText ("App Update Detected"),
            translateText ("Your update to application version (") + offer.appVersion
                + translateText (") of the app was interupted and the current firmware version is incompatible with "
                                 "your current application version (Current Version : ")
                + ownVersion + translateText ("). Please update"),
            offer.appNotes, translateText ("OK"), translateText ("Cancel"));
        if (answer == 1)
        {
            // Cleared first: an update that cannot start must not lock the user out of the app.
            UserSettings::get().setValue (SettingKeys::forceAppUpdate, juce::String());
            downloadAndRunAppUpdate();
        }
        else
        {
            dialogs->requestQuit();
        }
        return;
    }
    const int answer = askUserWithAutoCheckToggle (
        translateText ("App Update Detected"),
        translateText ("A new version(") + offer.appVersion
            + translateText (") of the app has been found would you like to update ? (Current Version : ") + ownVersion
            + ")",
        offer.appNotes, translateText ("Yes"), translateText ("No"));
    if (answer == 1)
    {
        UserSettings::get().setValue (SettingKeys::forceAppUpdate, juce::String());
        downloadAndRunAppUpdate();
    }
}

int UpdaterComponent::askUser (const juce::String& title, const juce::String& message, const juce::String& textBlock,
                               const juce::String& firstButton, const juce::String& secondButton)
{
    return dialogs->askUser (title, message, textBlock, firstButton, secondButton, nullptr);
}

// The toggle is made at the first question and kept for later ones. Its state is set from the
// setting each time, without notification, so showing the question does not count as a click and
// writes nothing back.
int UpdaterComponent::askUserWithAutoCheckToggle (const juce::String& title, const juce::String& message,
                                                  const juce::String& textBlock, const juce::String& firstButton,
                                                  const juce::String& secondButton)
{
    if (autoCheckToggle == nullptr)
    {
        autoCheckToggle = std::make_unique<juce::ToggleButton>();
        autoCheckToggle->addListener (this);
        autoCheckToggle->setLookAndFeel (AnalyticsAdvancedToggleLookAndFeel::getInstance());
    }
    autoCheckToggle->setToggleState (UserSettings::get().getBoolValue (SettingKeys::AutoCheckForUpdates, true),
                                     juce::dontSendNotification);
    autoCheckToggle->setButtonText (translateText ("Automatically Check for Updates"));
    // The size follows the interface scale: at a scale of 2 the toggle would be 464 by 26 pixels.
    autoCheckToggle->setSize (juce::roundToInt (232.0f * uiScale), juce::roundToInt (13.0f * uiScale));
    // The dialog is lent a plain pointer; this component keeps ownership of the toggle and uses it
    // again.
    return dialogs->askUser (title, message, textBlock, firstButton, secondButton, autoCheckToggle.get());
}

// The choice is stored at the click itself, so it holds whichever button then closes the question.
void UpdaterComponent::buttonClicked (juce::Button* button)
{
    if (button == autoCheckToggle.get())
        UserSettings::get().setValue (SettingKeys::AutoCheckForUpdates, autoCheckToggle->getToggleState());
}

// Runs download, digest check, unpacking and installer start in that order, and the first failure
// ends it. The file name from the manifest is both the local name and the name asked of the
// server.
bool UpdaterComponent::downloadAndRunAppUpdate()
{
    if (! manifest)
        return false;
    const auto target = AppFolders::getTemporaryLocation().getChildFile (manifest->appFileName);
    if (! downloadUpdateFile (target, UpdateFileDownload::archiveLimit))
        return false;
    const auto folder = target.getParentDirectory();

    // The archive is opened from the very bytes that were checked.
    juce::MemoryBlock archive;
    // The digest is taken from the bytes in memory and not from the file, so a change to the file
    // after loading cannot reach the unpacking.
    if (! loadDownloaded (target, UpdateFileDownload::archiveLimit, archive)
        || ! UpdateIntegrity::hasDigest (archive, manifest->appFileSha256))
    {
        target.deleteFile();
        showVerificationFailed();
        return false;
    }
    // The stream reads the block without copying it, so the block must outlive the archive object;
    // being declared earlier, it is destroyed later. The archive object owns and deletes the
    // stream.
    juce::ZipFile zip (new juce::MemoryInputStream (archive, false), true);
    // Data that is no archive shows up as zero entries. Existing files in the folder are
    // overwritten, so an installer left from an earlier update does not stay in place.
    if (zip.getNumEntries() == 0 || zip.uncompressTo (folder, true).failed())
    {
        showVerificationFailed();
        return false;
    }
    // The installer must lie at the top of the archive under the archive's own name: "Setup.zip"
    // has to bring "Setup.exe".
    return startInstaller (folder.getChildFile (target.getFileNameWithoutExtension() + ".exe"));
}

// Hands the launcher two tests to apply to the installer: its digest from the manifest, and its
// code signature. The signature test gets the held file from the launcher and passes it on. Needs
// a manifest, which downloadAndRunAppUpdate has tested.
bool UpdaterComponent::startInstaller (const juce::File& installer)
{
    const auto digest = manifest->appInstallerSha256;
    const auto outcome = InstallerLauncher::start (
        installer, [&digest] (const juce::MemoryBlock& bytes) { return UpdateIntegrity::hasDigest (bytes, digest); },
        [this] (void* heldFile, const juce::File& file) {
        const auto verdict = signatureCheck
                                 ? signatureCheck (heldFile, file)
                                 : InstallerSignature::check (heldFile, file, trustAnchors.installerPublisher);
        // Where installers carry no code signature the digest alone decides.
        return verdict != InstallerSignature::Outcome::untrusted;
        });
    // Only a failed start is told as such; each other outcome short of started is reported as a
    // failed verification.
    if (outcome == InstallerLauncher::Outcome::startFailed)
    {
        showAlert (translateText ("Update Error"), translateText ("The update installer could not be started."));
        return false;
    }
    if (outcome != InstallerLauncher::Outcome::started)
    {
        showVerificationFailed();
        return false;
    }
    UserSettings::get().setValue (SettingKeys::forceAppUpdate, juce::String());
    dialogs->requestQuit();
    return true;
}

// The old version is cleared first, so a failed reading cannot leave the numbers of an earlier
// device for uploadFirmware to compare with. The version comes from the device's reply, the two
// IDs from the system information that setDiceInterface stored.
bool UpdaterComponent::readDeviceFirmwareVersion()
{
    deviceVersion = {};
    if (diceInterface == nullptr || ! diceInterface->hasDevice())
        return false;
    uint8_t reply[24] {};
    // Goes in as the room in the buffer and comes back as the length of the reply. Two words are
    // needed, so a reply of 4 bytes is refused and one of 8 is enough.
    uint32_t replyLength = sizeof (reply);
    if (! diceInterface->sendCommand (versionCommand, 0, nullptr, 0, reply, &replyLength) || replyLength < 8)
        return false;
    deviceVersion.setVersion (wordAt (reply), wordAt (reply + 4));
    // Bytes 48 to 51 hold the manufacturer and bytes 52 to 55 the product, well inside the 112
    // bytes kept.
    deviceVersion.manufacturerId = wordAt (systemInformation.data() + 48);
    deviceVersion.productId = wordAt (systemInformation.data() + 52);
    return deviceVersion.holdsVersion();
}

// Clears the last image before the file is opened, so even a file that cannot be read leaves no
// older image ready for upload.
bool UpdaterComponent::readFirmwareImageInfo (const juce::File& image)
{
    imageVersion = {};
    imageBytes.clear();
    juce::MemoryBlock bytes;
    if (image.getFullPathName().isEmpty() || image.isDirectory() || ! image.loadFileAsData (bytes))
        return false;
    return readFirmwareImage (bytes, image);
}

// Works on bytes already in memory, so a downloaded image is kept exactly as its digest was
// checked, without a second reading of the file.
bool UpdaterComponent::readFirmwareImage (const juce::MemoryBlock& bytes, const juce::File& image)
{
    imageVersion = {};
    imageBytes.clear();
    const auto version = FirmwareImageHeader::versionForModel (
        bytes, UserSettings::get().getIntValue (SettingKeys::connectedProdID, 0));
    if (! version)
        return false;
    imageVersion = *version;
    imageVersion.setPath (image.getFullPathName());
    const auto* data = static_cast<const uint8_t*> (bytes.getData());
    // The whole file is kept, header included, so the size and CRC-32 that uploadFirmware works
    // out cover all of it.
    imageBytes.assign (data, data + bytes.getSize());
    return true;
}

// The size is tested before loading, so an oversized file is never read into memory.
bool UpdaterComponent::loadDownloaded (const juce::File& file, juce::int64 limit, juce::MemoryBlock& bytes)
{
    return file.getSize() <= limit && file.loadFileAsData (bytes);
}

// An older file of the same name is deleted first, so it cannot pass for the new download. The
// call returns only when the transfer has ended.
bool UpdaterComponent::downloadUpdateFile (const juce::File& target, juce::int64 limit)
{
    target.getParentDirectory().createDirectory();
    target.deleteFile();
    UpdateDownloadTask download (juce::URL (getFirmwareAssetsBase() + "/" + target.getFileName()), target,
                                 UpdateFileDownload::limitedTo (limit));
    // A cancelled download ends without an alert, since the user chose it.
    if (! download.runModally())
        return false;
    // With any other status the file may hold a server's error page instead of the update, so it
    // is removed before the user is told.
    if (download.getStatus() != 200)
    {
        target.deleteFile();
        showAlert (translateText ("Update Download Failed"),
                   translateText ("Could not download update. Received Status Code: ")
                       + juce::String (download.getStatus()));
        return false;
    }
    return true;
}

bool UpdaterComponent::downloadFirmware()
{
    const bool mini = UserSettings::get().getIntValue (SettingKeys::connectedProdID, 0) == kelva::dice::kProductIdMini;
    const auto target = AppFolders::getTemporaryLocation().getChildFile (mini ? "Ravix_MINI_firmware.bin"
                                                                              : "Ravix_firmware.bin");
    return downloadUpdateFile (target, UpdateFileDownload::firmwareImageLimit) && readDownloadedImage (target, mini);
}

// Compares the digest before the header is looked at, and deletes a file that fails. True means
// that the bytes are the announced ones, not yet that they form a usable image.
bool UpdaterComponent::readDownloadedImage (const juce::File& image, bool mini)
{
    imageVersion = {};
    imageBytes.clear();
    juce::MemoryBlock bytes;
    const auto digest = ! manifest ? juce::String() : mini ? manifest->miniFirmwareSha256 : manifest->firmwareSha256;
    if (! loadDownloaded (image, UpdateFileDownload::firmwareImageLimit, bytes)
        || ! UpdateIntegrity::hasDigest (bytes, digest))
    {
        image.deleteFile();
        showVerificationFailed();
        return false;
    }
    // An unusable image is told by uploadFirmware, which finds no version.
    readFirmwareImage (bytes, image);
    return true;
}

// Both callers test diceInterface first, as it is used here without a test. The image is taken by
// value and moved on, so a caller can give its bytes away or keep its own copy.
bool UpdaterComponent::loadImage (std::vector<uint8_t> image, uint32_t expectedSize, uint32_t expectedCrc,
                                  const std::function<void()>& beforeFailureMessage)
{
    // The upload selects the segment itself: a segment gone by now (another device in the place
    // of the one checked) fails like any other load, and the device leaves its update state.
    if (diceInterface->uploadFirmwareImage (std::move (image), updateSegment, expectedSize, expectedCrc))
        return true;
    // An unplugged device can be told nothing more, and the unplug is the one thing to say.
    if (diceInterface->didLastUploadLoseTheDevice())
    {
        showAlert (translateText ("Firmware update"),
                   "\n\n"
                       + translateText ("The Ravix was disconnected during the firmware update. Connect it again and "
                                        "start the update again."));
        return false;
    }
    // The file-based upload passes an empty function, which must not be called.
    if (beforeFailureMessage)
        beforeFailureMessage();
    showAlert (translateText ("Firmware update"),
               translateText ("An error occurred. Could not load firmware image to the device."));
    return false;
}

// Loads a file by its path with the size and CRC-32 that the caller was given, without the version
// and product questions of the other overload and without the update steps. It is refused while
// another update runs.
bool UpdaterComponent::uploadFirmware (const juce::String& imagePath, uint32_t expectedSize, uint32_t expectedCrc)
{
    if (diceInterface == nullptr || updateInProgress)
        return false;

    const juce::ScopedValueSetter<bool> inProgress (updateInProgress, true);
    if (devicePolling)
        devicePolling (false);

    juce::MemoryBlock file;
    std::vector<uint8_t> image;
    // A file that cannot be read goes on to loadImage as an empty image.
    if (juce::File (imagePath).loadFileAsData (file))
        image.assign (static_cast<const uint8_t*> (file.getData()),
                      static_cast<const uint8_t*> (file.getData()) + file.getSize());
    const bool loaded = loadImage (std::move (image), expectedSize, expectedCrc, {});

    if (devicePolling)
        devicePolling (true);
    return loaded;
}

// The command must succeed, return exactly four bytes, and those must read as zero: 01 00 00 00
// reads as 1 and stops the update.
bool UpdaterComponent::sendUpdateStep (int opcode)
{
    if (diceInterface == nullptr)
        return false;
    // Starts non-zero: a command that never completed must not read as "go on".
    uint8_t status[4] { 0xFF, 0xFF, 0xFF, 0xFF };
    uint32_t statusLength = sizeof (status);
    return diceInterface->sendCommand (updateStateCommand, opcode, nullptr, 0, status, &statusLength)
           && statusLength == sizeof (status) && wordAt (status) == 0;
}

// Waits in a modal window while the device works. Cancel and a failed poll both give false, but
// only the failed poll is explained to the user.
bool UpdaterComponent::followDeviceProgress (const juce::String& title)
{
    DCPPollTask poll (title + "\n\n", diceInterface);
    if (! poll.runModally())
        return false;
    if (! poll.hasFailed())
        return true;
    // Unlike Cancel this was not the user's doing: say why the update stopped.
    showAlert (translateText ("Firmware update"),
               "\n\n" + translateText ("The device stopped answering. The firmware update did not complete."));
    return false;
}

// Returns false whatever the device answers, so that a caller can tell the device and report its
// own failure in a single return.
bool UpdaterComponent::abandonUpdate()
{
    sendUpdateStep (abandonSteps);
    return false;
}

// Nothing changes the device's update state until all tests have passed. A missing segment, an
// unknown device version, an unusable image or a foreign manufacturer ends the upload; another
// product or a version that is not newer only raises a question. From the start step on, a failure
// makes the device leave its update state, unless it was unplugged.
bool UpdaterComponent::uploadFirmware()
{
    if (diceInterface == nullptr || ! diceInterface->selectNvmSegment (updateSegment))
    {
        showAlert (translateText ("Firmware Update"),
                   translateText ("Update segment does not exist or device does not support this method of upload. "
                                  "Cannot upload new image.")
                       + "\n\n");
        return false;
    }
    if (! deviceVersion.holdsVersion())
    {
        showAlert (translateText ("Firmware Update"),
                   translateText ("Error obtaining current application info from the device.") + "\n"
                       + translateText ("Cannot safely upload new image.") + "\n\n");
        return false;
    }

    const auto title = translateText ("File Upload");
    if (! imageVersion.holdsVersion() || imageBytes.empty())
    {
        showAlert (title, translateText ("Invalid firmware file : ") + imageVersion.path + "\n "
                              + translateText ("Cannot upload new image.") + "\n\n");
        return false;
    }
    if (imageVersion.manufacturerId != deviceVersion.manufacturerId)
    {
        showAlert (title, translateText ("Manufacturer information for the new firmware does not match the device.")
                              + "\n\n" + translateText ("Compatibility with this firmware cannot be guaranteed.")
                              + "\n\n" + translateText ("Update will not continue."));
        return false;
    }
    if (imageVersion.productId != deviceVersion.productId
        && ! ask (title,
                  translateText ("Product ID information for the new firmware does not match the device.") + "\n\n"
                      + translateText ("Compatibility with this firmware cannot be guaranteed.") + "\n\n"
                      + translateText ("Continue?"),
                  {}, {}))
        return false;
    // An equal version is not newer either, so loading 1.4.0 over 1.4.0 asks as well.
    if (! imageVersion.isNewerThan (deviceVersion)
        && ! ask (title,
                  translateText ("Downgrading firmware to version ") + imageVersion.versionText
                      + translateText (" from version ") + deviceVersion.versionText + ".\n\n"
                      + translateText ("Continue?"),
                  translateText ("OK"), translateText ("Cancel")))
        return false;

    if (! sendUpdateStep (startUpdate))
        return abandonUpdate();
    const auto size = (uint32_t) imageBytes.size();
    // Worked out from the same bytes that are handed to loadImage. They are passed as a copy, so
    // imageBytes stays intact.
    const auto crc = kelva::dice::dcp_crc32 (imageBytes.data(), size);
    // The device leaves its update state before the user reads why.
    if (! loadImage (imageBytes, size, crc, [this] { sendUpdateStep (abandonSteps); }))
        return false;
    // The order matters: each part runs only when the one before it succeeded. The install step is
    // therefore not sent when verification fails, is cancelled or gets no answer.
    if (! sendUpdateStep (verifyImage) || ! followDeviceProgress (translateText ("Device is Verifying Update"))
        || ! sendUpdateStep (installImage) || ! followDeviceProgress (translateText ("Installing Update On Device")))
        return abandonUpdate();
    sendUpdateStep (finishUpdate);
    return true;
}
