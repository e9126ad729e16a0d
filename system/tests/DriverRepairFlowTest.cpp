/*
 * Runs the driver repair from end to end against a local signed server and checks the requests,
 * the installation folder, the stored settings, the boxes shown and the start of the script. A
 * test first changes the fixture's manifest, archives or status codes; runRepair() then publishes
 * them, gives a new wizard the fixture's recording dialogs and shell, and runs one attempt. The
 * same fixture members therefore carry the input and collect the results. Tests with several
 * attempts call TearDown() and SetUp() between them and clear the recorded boxes themselves,
 * because SetUp() leaves those alone.
 */
#include "SignedUpdateServer.h"
#include "SystemWindowsTestSupport.h"

#include "core/AppFolders.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "system/DriverRepairContent.h"
#include "system/DriverRepairWizard.h"
#include "system/UpdateWorkerWindow.h"
#include "testing/Eventually.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace
{
const auto& repairFlowEnvironment = programEnvironment<LookTestEnvironment>();

// Records the message boxes as "title|message".
class RecordingDialogs : public UpdateDialogs
{
public:
    // Keeps a reference to the caller's list, which has to outlive the dialogs. The tests make the
    // wizard a local, so it goes before the fixture that holds the list.
    explicit RecordingDialogs (juce::StringArray& shownMessages) : shown (shownMessages) {}
    void showMessage (const juce::String& title, const juce::String& message) override
    {
        shown.add (title + "|" + message);
    }
    juce::StringArray& shown;
};

// The entries carry the current time, so two archives of the same contents can differ in bytes and
// digest. Where digest and archive must match, build the archive once and use that one string for
// both.
std::string zipOf (const std::vector<std::pair<juce::String, std::string>>& entries)
{
    juce::ZipFile::Builder builder;
    // The builder owns the stream, and the stream keeps its own copy of the bytes, so neither
    // depends on how long the entries live.
    for (const auto& [name, bytes] : entries)
        builder.addEntry (new juce::MemoryInputStream (bytes.data(), bytes.size(), true), 6, name,
                          juce::Time::getCurrentTime());
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
}

const juce::String driverArchiveName = "RavixDriver.zip";
const juce::String installerName = "RavixDriver.exe";
const juce::String scriptArchiveName = "RavixDriverRepair.zip";
const juce::String scriptName = "RavixDriverRepair.bat";

// One repair attempt's world: the server with its signed manifest and archives, an installation
// folder of its own, the three settings and what the user was shown.
class DriverRepairFlowTest : public ::testing::Test
{
public:
    // Also called by the tests between attempts, so it resets everything that publish() reads.
    void SetUp() override
    {
        UpdateWorkerWindow::setWindowsShown (false);
        // The server lives as long as the fixture and keeps its request list across attempts. This
        // count lets requested() report only what came since.
        requestsBefore = server.server.requests().size();
        installFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("ravix-repair-" + juce::Uuid().toString());
        ASSERT_TRUE (installFolder.createDirectory());
        auto& settings = UserSettings::get();
        settings.setValue (SettingKeys::driverRepairBase, server.base());
        // Without stored versions, 5.12.0 and 1.3.5 are expected to count as current, so the
        // default manifest below gives no reason for a download.
        for (auto* key : { SettingKeys::audioDriverVersion, SettingKeys::driverRepairScriptVersion,
                           SettingKeys::driverRepairFailSafeFlag })
            settings.removeValue (key);
        // All attempts share the temporary folder, and a manifest copy can stay there after one. A
        // leftover would distort the later checks of what was kept.
        for (const auto& name :
             { juce::String (DriverRepairContent::manifestName), driverArchiveName, scriptArchiveName })
            AppFolders::getTemporaryLocation().getChildFile (name).deleteFile();

        manifestBody.reset();
        servedDriverArchive.reset();
        signatureTamper.clear();
        manifestStatus = driverStatus = 200;
        // The digests are absent here, which is how publish() can tell whether a test has set one.
        manifest = { { "driverVersion", "5.12.0" },
                     { "driverFileName", driverArchiveName },
                     { "repairScriptVersion", "1.3.5" },
                     { "repairScriptFileName", scriptArchiveName } };
    }

    void TearDown() override
    {
        installFolder.deleteRecursively();
        auto& settings = UserSettings::get();
        for (auto* key : { SettingKeys::driverRepairBase, SettingKeys::audioDriverVersion,
                           SettingKeys::driverRepairScriptVersion, SettingKeys::driverRepairFailSafeFlag })
            settings.removeValue (key);
        // Saves the removals, so that the address of the local server does not remain in the
        // stored settings.
        settings.saveIfNeeded();
    }

    // Both files current in the installation folder.
    void installCurrentFiles()
    {
        // The same bytes whose digests publish() puts into the manifest, so the installed files
        // pass the content check.
        ASSERT_TRUE (installFolder.getChildFile (installerName).replaceWithData (installer.data(), installer.size()));
        ASSERT_TRUE (installFolder.getChildFile (scriptName).replaceWithData (script.data(), script.size()));
    }

    void installCurrentFilesExcept (const juce::String& missing)
    {
        installCurrentFiles();
        installFolder.getChildFile (missing).deleteFile();
    }

    // Publishes the manifest (signed unless told otherwise) and the archives; digests of the
    // expected contents are filled in where the test left them out.
    void publish()
    {
        const auto driverArchive = zipOf ({ { installerName, installer } });
        const auto scriptArchive = zipOf ({ { scriptName, script } });
        // emplace() leaves an existing key alone, so a digest that a test has set for its own
        // archive is kept. It has to be set before this runs.
        manifest.emplace ("driverFileSha256", SignedUpdateServer::sha256 (driverArchive));
        manifest.emplace ("driverInstallerSha256", SignedUpdateServer::sha256 (installer));
        manifest.emplace ("repairScriptFileSha256", SignedUpdateServer::sha256 (scriptArchive));
        manifest.emplace ("repairScriptSha256", SignedUpdateServer::sha256 (script));
        // A replacement body is signed like a regular manifest. An unreadable one therefore gets
        // past the signature and is turned down by the parser, which shows a different box.
        const auto text = manifestBody.value_or (SignedUpdateServer::manifestText (manifest));
        server.publish (DriverRepairContent::manifestName, text, manifestStatus);
        // With a tamper text the signature covers more than what is served: the manifest plus one
        // blank, for example, which cannot match.
        server.publish (DriverRepairContent::signatureName, server.sign (text + signatureTamper));
        server.publish (driverArchiveName.toStdString(), servedDriverArchive.value_or (driverArchive), driverStatus);
        server.publish (scriptArchiveName.toStdString(), scriptArchive);
    }

    // The content's installation folder, message boxes, shell and trust anchors are this test's.
    void prepare (DriverRepairContent& content)
    {
        content.setInstallationFolder (installFolder);
        content.setDialogs (std::make_unique<RecordingDialogs> (shown));
        content.setShell (shell);
        content.setTrustAnchors (server.anchors());
        // The installer is a short text without a publisher's signature, so this check is answered
        // for it. The digests are still compared.
        content.setInstallerSignatureCheck (
            [] (void*, const juce::File&) { return InstallerSignature::Outcome::trusted; });
    }

    void runRepair()
    {
        publish();
        DriverRepairWizard wizard ("Driver Repair", juce::Colour (0xff252927));
        auto& content = wizard.getRepairContent();
        prepare (content);
        wizard.setVisible (true);
        // Calls the repair directly instead of clicking OK. The visibility is read as soon as it
        // returns, while the wizard still exists.
        content.runRepair();
        wizardVisibleAfter = wizard.isVisible();
    }

    // Gives the file names in the order they were asked for; /driverRepair/RavixDriver.zip becomes
    // RavixDriver.zip.
    juce::String requested() const
    {
        juce::StringArray names;
        const auto requests = server.server.requests();
        for (auto i = requestsBefore; i < requests.size(); ++i)
            names.add (juce::String (requests[i].path).fromLastOccurrenceOf ("/", false, false));
        return names.joinIntoString (",");
    }

    juce::String titles() const
    {
        juce::StringArray result;
        for (const auto& entry : shown)
            result.add (entry.upToFirstOccurrenceOf ("|", false, false));
        return result.joinIntoString (",");
    }

    // The fallback text tells a setting that was not stored from one stored as 0, which matters
    // for the fail-safe flag.
    juce::String setting (const char* key) const { return UserSettings::get().getValue (key, "absent"); }

    SignedUpdateServer server { "/driverRepair/" };
    size_t requestsBefore = 0;
    juce::File installFolder;
    std::string installer = "MZ driver installer 5.12", script = "@echo off\r\nrem repair\r\n";
    std::map<juce::String, juce::String> manifest;
    std::optional<std::string> manifestBody, servedDriverArchive;
    std::string signatureTamper;
    int manifestStatus = 200, driverStatus = 200;
    // Shared with the content, so the recorded requests can still be read after the wizard in
    // runRepair() is gone.
    std::shared_ptr<RecordingShellLauncher> shell = std::make_shared<RecordingShellLauncher>();
    juce::StringArray shown;
    bool wizardVisibleAfter = true;
};

// In the order of the requests. The signature is not fetched when the manifest itself fails to
// arrive.
const juce::StringArray manifestAndSignature { "RavixDriverRepairManifest.xml", "RavixDriverRepairManifest.xml.sig" };
const juce::String startedScript = "start RavixDriverRepair.bat am_admin";
} // namespace

// Each row prepares one attempt and states what it may leave behind. An archive is requested only
// for a newer version or an absent file, and the driver is dealt with before the script.
TEST_F (DriverRepairFlowTest, EachAttemptFetchesChecksAndStartsOnlyWhatItMust)
{
    struct Row
    {
        const char* name;
        // Runs after SetUp() and before publish(), so its changes to the manifest are signed and
        // its contents get digests.
        std::function<void (DriverRepairFlowTest&)> arrange;
        juce::StringArray extraRequests; // after the manifest and its signature
        bool installerAfter, scriptAfter;
        // A version is stored only if the manifest's was newer and the download was used; fetching
        // an absent file of the current version leaves it unset. The fail-safe flag is stored as 0
        // or 1 once the manifest has been accepted.
        juce::String driverVersion, scriptVersion, failSafe;
        juce::StringArray alerts;
        bool started;
        // True only in the rows whose manifest cannot be parsed or names an unacceptable driver
        // file.
        bool wizardVisible = false;
    };
    const Row rows[] = {
        { "everything present and current", [] (DriverRepairFlowTest& t) { t.installCurrentFiles(); }, {}, true,
          true, "absent", "absent", "0", {}, true },
        { "newer driver on the server",
          [] (DriverRepairFlowTest& t) {
              t.installCurrentFiles();
              t.manifest["driverVersion"] = "5.12.1";
              UserSettings::get().setValue (SettingKeys::audioDriverVersion, "5.12.0");
          },
          { driverArchiveName }, true, true, "5.12.1", "absent", "0", {}, true },
        { "installer missing but current",
          [] (DriverRepairFlowTest& t) { t.installCurrentFilesExcept (installerName); },
          { driverArchiveName }, true, true, "absent", "absent", "0", {}, true },
        { "script outdated",
          [] (DriverRepairFlowTest& t) {
              t.installCurrentFiles();
              t.manifest["repairScriptVersion"] = "1.4.0";
          },
          { scriptArchiveName }, true, true, "absent", "1.4.0", "0", {}, true },
        { "script missing",
          [] (DriverRepairFlowTest& t) { t.installCurrentFilesExcept (scriptName); },
          { scriptArchiveName }, true, true, "absent", "absent", "0", {}, true },
        { "fail-safe switched on",
          [] (DriverRepairFlowTest& t) {
              // The folder is empty and the driver much newer, yet no archive is requested: the
              // switch is obeyed before versions and files count.
              t.manifest["failSafeFlag"] = "yes";
              t.manifest["driverVersion"] = "9.0.0";
          },
          {}, false, false, "absent", "absent", "1", { "File Could Not be Written" }, false },
        { "manifest missing (an HTML error page)",
          [] (DriverRepairFlowTest& t) {
              t.installCurrentFiles();
              t.manifestBody = "<html><body>Not Found</body></html>";
              // The status ends the attempt before the signature is requested, and the installed
              // files stay as they were.
              t.manifestStatus = 404;
          },
          {}, true, true, "absent", "absent", "absent", { "Update Download Failed" }, false },
        { "driver archive fails with 500",
          [] (DriverRepairFlowTest& t) {
              t.installCurrentFiles();
              t.manifest["driverVersion"] = "5.13.0";
              t.driverStatus = 500;
          },
          { driverArchiveName }, true, true, "absent", "absent", "0", { "Update Download Failed" }, false },
        { "unreadable manifest",
          [] (DriverRepairFlowTest& t) {
              t.installCurrentFiles();
              t.manifestBody = "this is no XML";
          },
          {}, true, true, "absent", "absent", "absent", { "XML Parsing Error" }, false, true },
        { "driver file name leaving the folder",
          [] (DriverRepairFlowTest& t) { t.manifest["driverFileName"] = "../RavixDriver.zip"; }, {}, false, false,
          "absent", "absent", "absent", { "XML Parsing Error" }, false, true },
        { "empty driver file name",
          [] (DriverRepairFlowTest& t) { t.manifest["driverFileName"] = ""; }, {}, false, false, "absent", "absent",
          "absent", { "XML Parsing Error" }, false, true },
        { "wrong manifest signature",
          [] (DriverRepairFlowTest& t) {
              t.installCurrentFiles();
              // Nothing may be taken from the manifest before its signature holds, so even the
              // fail-safe flag stays unset.
              t.signatureTamper = " ";
          },
          {}, true, true, "absent", "absent", "absent", { "Verification Failed" }, false },
        { "changed driver archive",
          [] (DriverRepairFlowTest& t) {
              t.manifest["driverVersion"] = "5.13.0";
              // The script is absent too, but the attempt ends at the driver archive, so the
              // script archive is not requested and neither file appears.
              t.servedDriverArchive = zipOf ({ { installerName, "MZ something else" } });
          },
          { driverArchiveName }, false, false, "absent", "absent", "0", { "Verification Failed" }, false },
        { "changed script in the installation folder",
          [] (DriverRepairFlowTest& t) {
              t.installCurrentFiles();
              // Version and presence give no reason for a download, so only the check of the
              // installed contents can notice the added line. The altered script is removed and
              // the installer kept.
              t.installFolder.getChildFile (scriptName).appendText ("del *.*\r\n");
          },
          {}, true, false, "absent", "absent", "0", { "Verification Failed" }, false },
        { "changed installer in the installation folder",
          [] (DriverRepairFlowTest& t) {
              t.installCurrentFiles();
              t.installFolder.getChildFile (installerName).appendText ("!");
          },
          {}, false, true, "absent", "absent", "0", { "Verification Failed" }, false },
        { "archive entry leaving the folder",
          [] (DriverRepairFlowTest& t) {
              t.manifest["driverVersion"] = "5.13.0";
              const auto archive = zipOf ({ { "../" + installerName, t.installer } });
              t.servedDriverArchive = archive;
              // The digest fits this archive, so verification lets it through and the unpacking
              // has to refuse the entry because of its name.
              t.manifest["driverFileSha256"] = SignedUpdateServer::sha256 (archive);
          },
          { driverArchiveName }, false, false, "absent", "absent", "0", { "File Could Not be Written" }, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // GoogleTest has already run SetUp() once, so each row first takes down that state or the
        // previous row's. GoogleTest takes down the last one.
        TearDown();
        SetUp();
        row.arrange (*this);
        runRepair();

        auto expectedRequests = manifestAndSignature;
        if (manifestStatus != 200)
            expectedRequests = { "RavixDriverRepairManifest.xml" };
        expectedRequests.addArray (row.extraRequests);
        EXPECT_EQ (requested(), expectedRequests.joinIntoString (","));
        EXPECT_EQ (installFolder.getChildFile (installerName).existsAsFile(), row.installerAfter);
        EXPECT_EQ (installFolder.getChildFile (scriptName).existsAsFile(), row.scriptAfter);
        // An entry named ../RavixDriver.exe would land here, beside the installation folder.
        EXPECT_FALSE (installFolder.getParentDirectory().getChildFile (installerName).exists());
        EXPECT_EQ (setting (SettingKeys::audioDriverVersion), row.driverVersion);
        EXPECT_EQ (setting (SettingKeys::driverRepairScriptVersion), row.scriptVersion);
        EXPECT_EQ (setting (SettingKeys::driverRepairFailSafeFlag), row.failSafe);
        EXPECT_EQ (titles(), row.alerts.joinIntoString (",")) << shown.joinIntoString ("\n");
        EXPECT_EQ (shell->requests.joinIntoString (","), row.started ? startedScript : juce::String());
        EXPECT_EQ (wizardVisibleAfter, row.wizardVisible);
        // Downloaded archives never stay behind.
        EXPECT_FALSE (AppFolders::getTemporaryLocation().getChildFile (driverArchiveName).exists());
        // Neither SetUp() nor TearDown() empties these lists, so the next row would otherwise find
        // this row's entries.
        shell->requests.clear();
        shown.clear();
    }
}

TEST_F (DriverRepairFlowTest, AlertsNameTheStatusAndTheFeatureSwitch)
{
    manifestStatus = 404;
    manifestBody = "<html>gone</html>";
    runRepair();
    // Comparing the joined text also proves that no second box was shown.
    EXPECT_EQ (shown.joinIntoString ("\n"),
               juce::String ("Update Download Failed|Could not download driver manifest. Received Status "
                             "Code: 404"));
    EXPECT_FALSE (AppFolders::getTemporaryLocation().getChildFile (DriverRepairContent::manifestName).exists());

    TearDown();
    SetUp();
    shown.clear();
    installCurrentFiles();
    manifest["driverVersion"] = "6.0.0";
    driverStatus = 500;
    runRepair();
    EXPECT_EQ (shown.joinIntoString ("\n"),
               juce::String ("Update Download Failed|Could not download RavixDriver.zip. Received Status "
                             "Code: 500"));

    TearDown();
    SetUp();
    shown.clear();
    manifest["failSafeFlag"] = "true";
    runRepair();
    EXPECT_EQ (shown.joinIntoString ("\n"),
               juce::String ("File Could Not be Written|This feature has been disabled by the developer."));
    // The verified manifest copy stays until the next attempt.
    EXPECT_TRUE (AppFolders::getTemporaryLocation().getChildFile (DriverRepairContent::manifestName).existsAsFile());
}

TEST_F (DriverRepairFlowTest, AManifestPastItsLimitOrWithoutItsSignatureIsNotKept)
{
    const auto copy = AppFolders::getTemporaryLocation().getChildFile (DriverRepairContent::manifestName);
    // 16 + 71680 + 3 = 71699 bytes of well-formed XML. The server answers with 200, so the 413 in
    // the box stands for the size limit and not for a status it sent.
    manifestBody = "<manifest note=\"" + std::string (70 * 1024, 'x') + "\"/>";
    runRepair();
    EXPECT_EQ (shown.joinIntoString ("\n"),
               juce::String ("Update Download Failed|Could not download driver manifest. Received Status "
                             "Code: 413"));
    EXPECT_FALSE (copy.exists());

    TearDown();
    SetUp();
    shown.clear();
    // This manifest is small and arrives with 200, so its copy is dropped because of the signature
    // alone.
    signatureTamper = " ";
    runRepair();
    EXPECT_EQ (titles(), "Verification Failed");
    EXPECT_FALSE (copy.exists());
}

TEST_F (DriverRepairFlowTest, OkRunsTheRepairAndCancelOrCloseOnlyHide)
{
    DriverRepairWizard wizard ("Driver Repair", juce::Colour (0xff252927));
    auto& content = wizard.getRepairContent();
    prepare (content);
    for (const auto& hide : std::vector<std::function<void()>> {
             [&] {
        // A triggered click is delivered through the message queue, so the loop has to turn before
        // the wizard can hide. The close button and Escape handlers are called directly.
        content.getCancelButton().triggerClick();
        eventually ([&] { return ! wizard.isVisible(); });
             },
             [&] { wizard.closeButtonPressed(); },
             [&] { static_cast<juce::Component&> (wizard).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } })
    {
        wizard.setVisible (true);
        hide();
        EXPECT_FALSE (wizard.isVisible());
    }
    EXPECT_EQ (server.server.requestCount(), 0u);

    // The switch ends the attempt after manifest and signature, which is enough to show that OK
    // started it.
    manifest["failSafeFlag"] = "1";
    publish();
    wizard.setVisible (true);
    content.getOkButton().triggerClick();
    EXPECT_TRUE (eventually ([&] { return ! wizard.isVisible(); }));
    EXPECT_EQ (requested(), manifestAndSignature.joinIntoString (","));
    EXPECT_EQ (titles(), "File Could Not be Written");
}
