#pragma once

#include "InstallerSignature.h"
#include "UpdateDialogs.h"
#include "UpdateTrustAnchors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class DriverRepairWizard;
class ShellLauncher;
class UpdateDownloadTask;
struct DriverRepairManifest;

// The driver repair wizard's text with OK and Cancel. OK fetches the signed repair manifest,
// brings the driver installer and the repair script in the installation folder up to date where
// they are missing or older, checks both against the manifest's digests and starts the script
// with "am_admin". Every end of the attempt, apart from an unreadable manifest, hides the wizard.
class DriverRepairContent : public juce::Component,
                            private juce::Button::Listener
{
public:
    using Version = std::array<int, 3>;
    using SignatureCheck = std::function<InstallerSignature::Outcome (void* heldFile, const juce::File& installer)>;

    static constexpr const char* manifestName = "RavixDriverRepairManifest.xml";
    static constexpr const char* signatureName = "RavixDriverRepairManifest.xml.sig";
    static constexpr const char* scriptName = "RavixDriverRepair.bat";
    // Where the repair files come from, until the maker names its server.
    static constexpr const char* defaultRepairBase = "https://downloads.ravix.invalid/driverRepair/";

    explicit DriverRepairContent (DriverRepairWizard& wizard);
    ~DriverRepairContent() override;

    // Up to three dot-separated numbers; missing ones count as 0, anything after the third is ignored.
    static Version parseVersion (const juce::String& text);
    // True when a is older than b.
    static bool isOlderVersion (const Version& a, const Version& b);
    // The setting "driverRepairBase", always ending with "/".
    static juce::String getRepairBase();

    // The manifest copy in the download folder; it exists afterwards only when the download
    // finished with status 200 (a failure is told to the user).
    juce::File downloadManifest (const juce::URL& url);
    // True when the task ran to its end with status 200.
    bool runDownload (UpdateDownloadTask& task);
    // Downloads the archive below the repair base, checks it against its digest and unpacks
    // every entry into the folder; false (told to the user) when any step failed.
    bool downloadAndUnpack (const juce::File& installationFolder, const juce::String& fileName,
                            const juce::String& archiveDigest);
    // What OK does.
    void runRepair();

    // The message boxes (production ones by default).
    void setDialogs (std::unique_ptr<UpdateDialogs> replacement);
    void setShell (std::shared_ptr<ShellLauncher> replacement);
    // Whom the manifest must come from; the build's own by default.
    void setTrustAnchors (UpdateTrustAnchors anchors) { trustAnchors = std::move (anchors); }
    // Replaces the installer's code-signature check (tests with unsigned test installers).
    void setInstallerSignatureCheck (SignatureCheck check) { signatureCheck = std::move (check); }
    void setInstallationFolder (const juce::File& folder) { installationFolder = folder; }
    const juce::File& getInstallationFolder() const noexcept { return installationFolder; }

    juce::TextButton& getOkButton() { return okButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    void showAlert (const juce::String& title, const juce::String& message);
    void showVerificationFailed();
    void hideWizard();
    // Fetches the manifest's signature; empty when it could not be fetched.
    juce::String downloadSignature();
    // Starts the script after checking it and the installer on held files. A file that fails
    // its digest is removed so that the next attempt fetches it again; false when refused.
    bool startScript (const juce::File& script, const juce::File& installer, const DriverRepairManifest& manifest);
    static int reportedStatus (const UpdateDownloadTask& task);

    DriverRepairWizard& wizard;
    int textLeft = 0, textBaseline = 0, textWidth = 0;
    juce::String message;
    juce::TextButton okButton, cancelButton;
    std::unique_ptr<UpdateDialogs> dialogs;
    std::shared_ptr<ShellLauncher> shell;
    UpdateTrustAnchors trustAnchors = UpdateTrustAnchors::builtIn();
    SignatureCheck signatureCheck;
    juce::File installationFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriverRepairContent)
};
