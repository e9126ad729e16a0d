/*
 * Runs whole update checks against a simulated device and a local signed server, and compares the
 * questions shown, the requests made, the commands sent to the device and the installers started.
 * A test calls connect() for a device with a new updater and new dialogs, publishes a manifest,
 * queues the answers and calls check(), which returns when the check and any update it began are
 * over. ScriptedDialogs takes the place of the user. Dialogs, poll switches and device commands
 * start anew with connect(), whereas the server's files and request counts last for the whole
 * test.
 */
#include "system/UpdaterComponent.h"

#include "FirmwareTestImages.h"
#include "SignedUpdateServer.h"

#include "core/AppFolders.h"
#include "core/ApplicationVersion.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "device/transport/BusConfig.h"
#include "system/InstallerLauncher.h"
#include "system/UpdateWorkerWindow.h"
#include "testing/ProgramEnvironment.h"

#include <deque>

namespace
{
const auto& updateCheckerEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

// Answers the updater's questions from a script and records everything it showed or asked, as
// "kind|title|message".
class ScriptedDialogs : public UpdateDialogs
{
public:
    void showMessageWithButton (const juce::String& title, const juce::String& message,
                                const juce::String& buttonText) override
    {
        shown.add ("message|" + title + "|" + message);
        buttons.add (buttonText);
    }
    bool askOkCancel (const juce::String& title, const juce::String& message, const juce::String&,
                      const juce::String&) override
    {
        // Agrees without using the scripted answers, so a test's queue counts askUser questions
        // alone.
        shown.add ("okcancel|" + title + "|" + message);
        return true;
    }
    int askUser (const juce::String& title, const juce::String& message, const juce::String&, const juce::String&,
                 const juce::String&, juce::Component* extra) override
    {
        shown.add ("ask|" + title + "|" + message);
        // Counts the questions that carried an additional component.
        toggles += extra != nullptr ? 1 : 0;
        // An empty queue answers 0, which the tests use as declining. The answer is taken off the
        // queue before the hook runs, so a question asked from within the hook would get the next
        // one.
        const int answer = answers.empty() ? 0 : answers.front();
        if (! answers.empty())
            answers.pop_front();
        // Runs while the question is still open, which lets a test act as a user or a device would
        // at that moment.
        if (whileAsked)
            whileAsked();
        return answer;
    }
    // The default, an empty file, stands for a cancelled choice.
    juce::File chooseFirmwareFile (const juce::String& title) override
    {
        shown.add ("choose|" + title);
        return chosen;
    }
    // Counts the request; the test program itself must go on running.
    void requestQuit() override { ++quits; }

    // The kinds and titles of what was shown, in order.
    juce::StringArray titles() const
    {
        // Cuts the message off: "ask|Update Detected|Some text" becomes "ask|Update Detected". The
        // first part keeps its bar, the second is the text up to the next bar.
        juce::StringArray result;
        for (const auto& entry : shown)
            result.add (entry.upToFirstOccurrenceOf ("|", true, false)
                        + entry.fromFirstOccurrenceOf ("|", false, false).upToFirstOccurrenceOf ("|", false, false));
        return result;
    }

    // Taken from the front, one for each askUser question.
    std::deque<int> answers;
    std::function<void()> whileAsked;
    juce::File chosen;
    juce::StringArray shown;
    // The button text of each message, in order.
    juce::StringArray buttons;
    int quits = 0;
    int toggles = 0;
};

// Kind and title as titles() gives them. Tests that compare the whole entry append the bar and the
// message.
const juce::String verificationFailed = "message|Verification Failed";

// Calls back every interval while the callback answers true, and never after the test's scope:
// a juce::Timer::callAfterDelay still waiting when the test's framework shuts down is never freed
// and holds references into the finished test.
class TestTimer : private juce::Timer
{
public:
    // The callback is moved into place before the timer starts, so the first tick finds it set.
    TestTimer (int intervalMs, std::function<bool()> callbackToRepeat) : callback (std::move (callbackToRepeat))
    {
        startTimer (intervalMs);
    }
    // Stopped here, before the callback member is destroyed, as JUCE requires of a timer's
    // subclass.
    ~TestTimer() override { stopTimer(); }

private:
    void timerCallback() override
    {
        if (! callback())
            stopTimer();
    }

    std::function<bool()> callback;
};

// Joins the simulated device session with an update server. The updater does not own the device
// interface, so it has to be destroyed before the interface wherever both go.
class UpdateCheckerTest : public SimulatedDeviceSession
{
protected:
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        // No worker window appears on screen while the tests run.
        UpdateWorkerWindow::setWindowsShown (false);
        auto& settings = UserSettings::get();
        settings.setValue (SettingKeys::firmwareAssetsBase, server.base());
        // The check waits for its manifest, so each test knows when it has arrived.
        settings.setValue (SettingKeys::minimizeOnStart, true);
        // Settings outlast a test, so keys that change the course of a check are removed before it
        // starts. The recorded installer starts are cleared for the same reason.
        settings.removeValue (SettingKeys::forceAppUpdate);
        settings.removeValue (SettingKeys::developerMode);
        InstallerLauncher::clearRecordedStarts();
    }

    void TearDown() override
    {
        // Goes before the base class ends the session, because the updater still points to the
        // device interface.
        updater.reset();
        auto& settings = UserSettings::get();
        for (auto* key : { SettingKeys::firmwareAssetsBase, SettingKeys::minimizeOnStart, SettingKeys::forceAppUpdate,
                           SettingKeys::developerMode, SettingKeys::connectedProdID })
            settings.removeValue (key);
        // Saved now: a delayed save must not outlive this test's message loop.
        settings.saveIfNeeded();
        SimulatedDeviceSession::TearDown();
    }

    // A device of the model with the firmware version word (major << 20 | minor << 12 | patch)
    // and an updater for it.
    void connect (RavixSimModel model = RavixSimModelFull, uint32_t firmware = (1u << 20) | (4u << 12) | 7u)
    {
        // The order is that of use: the updater refers to the interface, and the interface to the
        // simulated device. The poll record is cleared after both, so entries made by their
        // destruction do not count for the new device.
        updater.reset();
        dice.reset();
        pollSwitches.clear();
        RavixSim_reset();
        ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
        device = RavixSim_plug (model);
        // Set before the interface attaches. The default word (1 << 20) | (4 << 12) | 7 is 1.4.7,
        // the version most manifests here are compared with.
        RavixSim_setOption (device, RavixSimOptionFirmwareVersion, firmware);
        createInterface().attachDevice();
        ASSERT_TRUE (dice->hasDevice());
        // The updater learns the model from this setting, so it has to match the device that was
        // plugged in.
        UserSettings::get().setValue (SettingKeys::connectedProdID, model == RavixSimModelMini
                                                                        ? kelva::dice::kProductIdMini
                                                                        : kelva::dice::kProductIdFull);
        updater = std::make_unique<UpdaterComponent> (std::make_shared<juce::ValueTree> ("root"));
        auto owned = std::make_unique<ScriptedDialogs>();
        // The updater takes over the dialogs below; this plain pointer is kept for the test and is
        // replaced by the next connect().
        dialogs = owned.get();
        updater->setDialogs (std::move (owned));
        updater->setTrustAnchors (server.anchors());
        // The empty deleter makes this a shared pointer that owns nothing: the session remains the
        // owner of the interface, and dropping the updater does not delete it.
        updater->setDiceInterface (std::shared_ptr<DiceInterface> (dice.get(), [] (DiceInterface*) {}));
        // A complete update leaves false, true here: the poll is switched off for its duration and
        // on again afterwards.
        updater->setDevicePollingSwitch ([this] (bool on) { pollSwitches.push_back (on); });
    }

    // Runs one check to its end: the manifest's outcome is handled, and any update it started
    // has finished.
    void check (bool manual)
    {
        updater->startManualFirmwareUpdate (manual);
        bool ended = false;
        // Asked from a timer, not at once: a modal loop of the update would otherwise never run dry.
        TestTimer whenIdle (20, [&] {
            // Both flags have to be down. A finished check may have begun an update, and an update
            // may go on after the check itself is over.
            ended = ! updater->isUpdateInProgress() && ! updater->isCheckInProgress();
            return ! ended;
        });
        // The limit of 30 seconds turns an update that hangs into a failed test. The assertion
        // ends this helper and not the calling test.
        ASSERT_TRUE (eventually ([&] { return ended; }, std::chrono::seconds (30)));
    }

    // An application archive holding the installer, and the manifest attributes naming both.
    std::map<juce::String, juce::String> publishArchive (const std::string& installer,
                                                         const std::string& installerDigestOf)
    {
        juce::MemoryOutputStream zipped;
        juce::ZipFile::Builder builder;
        // The stream is told to copy the bytes, so it does not depend on the caller's string. The
        // builder takes ownership of the stream. Level 0 stores the entry uncompressed.
        builder.addEntry (new juce::MemoryInputStream (installer.data(), installer.size(), true), 0,
                          "RavixSetup_9.0.0.exe", juce::Time::getCurrentTime());
        builder.writeToStream (zipped, nullptr);
        const auto archive = bytesOf (zipped.getMemoryBlock());
        server.publish ("RavixSetup_9.0.0.zip", archive);
        // The archive digest is that of the published bytes. The installer digest is taken from a
        // separate argument, so a test can publish an intact archive whose installer does not
        // match.
        return { { "appVersion", "9.0.0" },
                 { "appFileName", "RavixSetup_9.0.0.zip" },
                 { "appFileSha256", SignedUpdateServer::sha256 (archive) },
                 { "appInstallerSha256", SignedUpdateServer::sha256 (installerDigestOf) } };
    }

    // The update commands the device received, in order. Repeats of opcode 5 in direct succession
    // count once, because their number depends on timing: 0, 1, 5, 5, 5, 3, 5, 4 becomes 0, 1, 5,
    // 3, 5, 4. Repeats of other opcodes are kept, as is a 5 that returns after another opcode.
    std::vector<int32_t> updateOpcodes()
    {
        std::vector<int32_t> opcodes;
        for (const auto& command : vendorCommands (device))
            if (command.category == 0x810 && ! (command.opcode == 5 && ! opcodes.empty() && opcodes.back() == 5))
                opcodes.push_back (command.opcode);
        return opcodes;
    }

    // The place where the updater unpacks the installer from the archive made by publishArchive().
    juce::File installerTarget() const
    {
        return AppFolders::getTemporaryLocation().getChildFile ("RavixSetup_9.0.0.exe");
    }

    SignedUpdateServer server;
    // -1 until connect() has plugged in a device.
    int device = -1;
    std::unique_ptr<UpdaterComponent> updater;
    // Owned by the updater, so it must not be used after the updater is reset.
    ScriptedDialogs* dialogs = nullptr;
    std::vector<bool> pollSwitches;
};

// The base of most manifests: it names an archive but gives no version, so by itself it offers
// nothing.
const std::map<juce::String, juce::String> plainArchive { { "appFileName", "RavixSetup_9.0.0.zip" } };

// Works on its own copy of the first map, so plainArchive stays as it is. A name present in both
// takes its value from the second.
std::map<juce::String, juce::String> with (std::map<juce::String, juce::String> attributes,
                                           const std::map<juce::String, juce::String>& more)
{
    for (const auto& [name, value] : more)
        attributes[name] = value;
    return attributes;
}
} // namespace

// A declined critical update ends the application, a declined optional one does not. A manifest
// that brings nothing new is reported after a manual check and passed over in silence after an
// automatic one.
TEST_F (UpdateCheckerTest, EachOfferIsAskedAsTheManifestSays)
{
    struct Case
    {
        const char* what;
        RavixSimModel model;
        std::map<juce::String, juce::String> manifest;
        bool manual;
        std::deque<int> answers;
        // The exact list of dialogs in order; an empty list means that the user must see nothing.
        juce::StringArray titles;
        int quits;
    };
    const Case cases[] {
        { "no optional: a critical update; declining quits",
          RavixSimModelFull,
          with (plainArchive, { { "version", "9.0.0" }, { "appVersion", applicationVersion } }),
          false,
          { 0 },
          { "ask|Critical Firmware Update Detected" },
          1 },
        { "a Mini declines an optional update whatever the full-size model's says",
          RavixSimModelMini,
          with (plainArchive, { { "version", "9.0.0" }, { "miniVersion", "9.0.0" }, { "miniOptional", "true" } }),
          false,
          { 0 },
          { "ask|Firmware Update Detected" },
          0 },
        { "the own application version is no update",
          RavixSimModelFull,
          with (plainArchive, { { "version", "1.4.7" }, { "appVersion", applicationVersion } }),
          true,
          {},
          { "message|Device is up to date." },
          0 },
        { "everything current, automatic check: nothing shown",
          RavixSimModelFull,
          with (plainArchive, { { "version", "1.4.7.58" }, { "optional", "true" } }),
          false,
          {},
          {},
          0 },
        { "an optional firmware update declined",
          RavixSimModelFull,
          with (plainArchive, { { "version", "1.4.8" }, { "optional", "true" } }),
          true,
          { 0 },
          { "ask|Firmware Update Detected" },
          0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Brings new dialogs for the row, so the titles and the quit count start from nothing.
        connect (c.model);
        server.publishManifest (c.manifest);
        dialogs->answers = c.answers;
        check (c.manual);
        EXPECT_EQ (dialogs->titles(), c.titles) << dialogs->shown.joinIntoString ("\n");
        EXPECT_EQ (dialogs->quits, c.quits);
        // None of the rows accepts an update, so no image may be fetched for either model. The
        // server's counts run on through the rows, so a request in an earlier row would show up as
        // well.
        EXPECT_EQ (server.requestsFor ("Ravix_firmware.bin") + server.requestsFor ("Ravix_MINI_firmware.bin"), 0u);
    }
}

TEST_F (UpdateCheckerTest, AVersionOfTwoNumbersReadsAsFour)
{
    connect (RavixSimModelFull, (1u << 20) | (2u << 12));
    // The device runs 1.2.0.0: "1.2" is the same, "1.2.0.1" newer.
    RavixSim_setOption (device, RavixSimOptionFirmwareBuild, 0);
    server.publishManifest (with (plainArchive, { { "version", "1.2" }, { "optional", "true" } }));
    check (true);
    EXPECT_EQ (dialogs->titles(), juce::StringArray ("message|Device is up to date."));

    server.publishManifest (with (plainArchive, { { "version", "1.2.0.1" }, { "optional", "true" } }));
    check (true);
    // There was no connect() in between, so entry 0 is still the message of the first check.
    EXPECT_EQ (dialogs->titles()[1], "ask|Firmware Update Detected");
}

TEST_F (UpdateCheckerTest, WithoutAKnownModelOnlyTheApplicationIsOffered)
{
    connect();
    // The value 0 matches neither model. The manifest offers firmware as well, but without a model
    // it cannot be said whether that firmware fits.
    UserSettings::get().setValue (SettingKeys::connectedProdID, juce::var (0));
    server.publishManifest (with (plainArchive, { { "version", "9.0.0" }, { "appVersion", "9.0.0" } }));
    check (false);
    EXPECT_EQ (dialogs->titles(), juce::StringArray ("ask|App Update Detected"));
    // The question about the application came with its additional component. Declining it, as the
    // empty answer queue does, must not quit.
    EXPECT_EQ (dialogs->toggles, 1);
    EXPECT_EQ (dialogs->quits, 0);
}

TEST_F (UpdateCheckerTest, ADeclinedCombinedUpdateIsOwedUntilTheApplicationIsUpdated)
{
    connect();
    server.publishManifest (
        with (plainArchive, { { "version", "9.0.0" }, { "optional", "true" }, { "appVersion", "9.0.0" } }));
    // No answer is queued, so the combined offer is declined. The refusal is remembered in
    // forceAppUpdate, which changes how the next check asks.
    check (false);
    EXPECT_EQ (dialogs->titles(), juce::StringArray ("ask|Update Detected"));
    EXPECT_TRUE (UserSettings::get().getBoolValue (SettingKeys::forceAppUpdate, false));

    // Once the firmware is current the application update is asked for as interrupted; Cancel quits.
    server.publishManifest (with (plainArchive, { { "version", "1.4.7" }, { "appVersion", "9.0.0" } }));
    check (false);
    ASSERT_EQ (dialogs->shown.size(), 2);
    EXPECT_TRUE (dialogs->shown[1].startsWith ("ask|App Update Detected|Your update to application version (9.0.0)"));
    // The same answer 0 now quits, because the application update counts as interrupted. The flag
    // stays set, so the following start would ask again.
    EXPECT_EQ (dialogs->quits, 1);
    EXPECT_TRUE (UserSettings::get().getBoolValue (SettingKeys::forceAppUpdate, false));
}

TEST_F (UpdateCheckerTest, AnAcceptedCombinedUpdateWhoseArchiveFailsIsOfferedAgainWithoutLockingTheUserOut)
{
    connect();
    const auto image = bytesOf (fullSizeImage (0x2105));
    server.publish ("Ravix_firmware.bin", image);
    // The firmware can be fetched, but the archive answers with status 500, so the combined update
    // fails in its second half.
    server.publish ("RavixSetup_9.0.0.zip", "broken", 500);
    server.publishManifest (with (plainArchive, { { "version", "2.1.5" },
                                                  { "optional", "true" },
                                                  { "appVersion", "9.0.0" },
                                                  { "firmwareSha256", SignedUpdateServer::sha256 (image) } }));
    dialogs->answers = { 1 };
    check (false);
    // The full sequence shows that the firmware was programmed before the archive failed.
    EXPECT_EQ (updateOpcodes(), (std::vector<int32_t> { 0, 1, 5, 3, 5, 4 }));
    EXPECT_EQ (dialogs->titles(), juce::StringArray ({ "ask|Update Detected", "message|Update Download Failed" }));
    EXPECT_TRUE (dialogs->shown[1].endsWith ("Received Status Code: 500"));
    // Off for the whole update, on again afterwards.
    EXPECT_EQ (pollSwitches, (std::vector<bool> { false, true }));
    EXPECT_FALSE (updater->isUpdateInProgress());

    // The application update is offered again as a question the user may decline, not as the
    // interrupted update whose Cancel quits.
    EXPECT_FALSE (UserSettings::get().getBoolValue (SettingKeys::forceAppUpdate, false));
    // The device now reports 2.1.5, the version just programmed, so only the application is left
    // to offer. The dialogs are new too, which is why the question is entry 0 below.
    connect (RavixSimModelFull, (2u << 20) | (1u << 12) | 5u);
    server.publishManifest (with (plainArchive, { { "version", "2.1.5" }, { "appVersion", "9.0.0" } }));
    dialogs->answers = { 0 };
    check (false);
    EXPECT_EQ (dialogs->titles(), juce::StringArray ("ask|App Update Detected"));
    EXPECT_TRUE (dialogs->shown[0].startsWith ("ask|App Update Detected|A new version(9.0.0)"));
    EXPECT_EQ (dialogs->quits, 0);
}

TEST_F (UpdateCheckerTest, AnInterruptedUpdateThatFailsAgainLeavesTheApplicationUsable)
{
    connect();
    // Puts the updater into the state that a declined or broken-off combined update leaves behind,
    // in which Cancel quits.
    UserSettings::get().setValue (SettingKeys::forceAppUpdate, true);
    server.publish ("RavixSetup_9.0.0.zip", "broken", 500);
    server.publishManifest (with (plainArchive, { { "version", "1.4.7" }, { "appVersion", "9.0.0" } }));
    dialogs->answers = { 1 };
    check (false);
    EXPECT_EQ (dialogs->titles(), juce::StringArray ({ "ask|App Update Detected", "message|Update Download Failed" }));
    EXPECT_EQ (dialogs->quits, 0);
    // The flag is cleared by the failed attempt. If it stayed, an unreachable archive would leave
    // the user a choice between a failing download and quitting at every check.
    EXPECT_FALSE (UserSettings::get().getBoolValue (SettingKeys::forceAppUpdate, false));

    // The next check asks an ordinary question, whose No leaves the application running.
    dialogs->answers = { 0 };
    check (false);
    // Entries 0 and 1 are the question and the error of the first check. The new wording shows
    // that the update no longer counts as interrupted.
    EXPECT_TRUE (dialogs->shown[2].startsWith ("ask|App Update Detected|A new version(9.0.0)"));
    EXPECT_EQ (dialogs->quits, 0);
}

TEST_F (UpdateCheckerTest, OneCheckAtATime)
{
    connect();
    server.publishManifest (with (plainArchive, { { "version", "1.4.8" }, { "optional", "true" } }));
    dialogs->answers = { 0 };
    // The device is attached again while the question is open, and Software Update is pressed.
    int requestsWhileAsked = 0;
    bool askedOnce = false;
    dialogs->whileAsked = [&] {
        // Acts on the first question alone. Letting the loop run below could bring up another
        // question, which would enter this hook again.
        if (std::exchange (askedOnce, true))
            return;
        updater->startManualFirmwareUpdate (false);
        updater->startManualFirmwareUpdate (true);
        // Runs the message loop for a while, so that a second check, if one had started, would
        // have time to send its request and be counted.
        settle (300);
        requestsWhileAsked = (int) server.requestsFor ("UpdateManifest_v3.xml");
    };
    check (false);
    // Also covers a check that was put off until the first one ended and not dropped.
    settle (300);
    EXPECT_EQ (requestsWhileAsked, 1);
    EXPECT_EQ (server.requestsFor ("UpdateManifest_v3.xml"), 1u);
    EXPECT_EQ (dialogs->titles(), juce::StringArray ("ask|Firmware Update Detected"));

    // Once the check is over the next one runs.
    dialogs->whileAsked = {};
    // The queue was used up by the first question. This check sends the second request, which
    // shows that the lock is released.
    dialogs->answers = { 0 };
    check (false);
    EXPECT_EQ (server.requestsFor ("UpdateManifest_v3.xml"), 2u);
}

TEST_F (UpdateCheckerTest, WithoutAManifestAddressTheManifestErrorIsShownWithItsOkButton)
{
    connect();
    // With this base there is no address to fetch the manifest from, so the check has to end with
    // a message and not wait for a reply.
    UserSettings::get().setValue (SettingKeys::firmwareAssetsBase, " ");
    check (true);
    EXPECT_EQ (dialogs->shown,
               juce::StringArray ("message|Manifest Error|Manifest was not well formed update will not start"));
    EXPECT_EQ (dialogs->buttons, juce::StringArray ("Ok"));
}

// A refused download must leave neither a file in the temporary folder nor a command on the
// device, whether it was refused for its size, its signature or its digest.
TEST_F (UpdateCheckerTest, DownloadsPastTheirLimitAreRefusedAndNothingRefusedIsKept)
{
    const auto temporary = AppFolders::getTemporaryLocation();
    const std::string endless (64 * 1024, '<');
    // One reply for both the manifest and the image, so both limits are tested with the same body.
    const LoopbackHttpServer::Reply endlessBody { 200, endless, {}, false, false, false, true };

    // A manifest without end: the check fails with the limit's status and keeps no manifest.
    connect();
    server.server.script ("/FirmwareAssets/RAVIX/UpdateManifest_v3.xml", { endlessBody });
    check (false);
    // The server answered 200; the 413 comes from the updater itself, which reports its own limit
    // in the form of a status.
    EXPECT_EQ (dialogs->shown,
               juce::StringArray ("message|Update Check Failed|Could not verify version with server. Received Status "
                                  "Code: 413"));
    EXPECT_FALSE (temporary.getChildFile ("UpdateManifest_v3.xml").exists());

    // A manifest that fails its signature is deleted.
    connect();
    server.publish ("UpdateManifest_v3.xml", SignedUpdateServer::manifestText (plainArchive));
    server.publish ("UpdateManifest_v3.xml.sig", std::string (128, '0'));
    check (false);
    EXPECT_EQ (dialogs->titles(), juce::StringArray (verificationFailed));
    EXPECT_FALSE (temporary.getChildFile ("UpdateManifest_v3.xml").exists());

    // A firmware image without end stops at the image limit; one that fails its digest is deleted.
    for (const bool endlessImage : { true, false })
    {
        SCOPED_TRACE (endlessImage ? "an endless image" : "an image that fails its digest");
        connect();
        if (endlessImage)
            server.server.script ("/FirmwareAssets/RAVIX/Ravix_firmware.bin", { endlessBody });
        else
            server.publish ("Ravix_firmware.bin", bytesOf (fullSizeImage (0x2105)));
        // The digest belongs to other bytes, so the complete image of the second pass fails its
        // check. The endless image is stopped by the limit before its digest could matter.
        server.publishManifest (with (plainArchive, { { "version", "2.1.5" },
                                                      { "optional", "true" },
                                                      { "firmwareSha256", SignedUpdateServer::sha256 ("other") } }));
        dialogs->answers = { 1 };
        check (false);
        // Entry 0 is the accepted question; the refusal follows it.
        EXPECT_EQ (dialogs->titles()[1], endlessImage ? "message|Update Download Failed" : verificationFailed);
        if (endlessImage)
        {
            EXPECT_TRUE (dialogs->shown[1].endsWith ("Received Status Code: 413"));
        }
        EXPECT_FALSE (temporary.getChildFile ("Ravix_firmware.bin").exists());
        // The image is checked before the device is told of an update, so no opcode at all may
        // have been sent.
        EXPECT_EQ (updateOpcodes(), std::vector<int32_t>());
    }
}

TEST_F (UpdateCheckerTest, ASecondPressWhileAnUpdateRunsDoesNothing)
{
    connect();
    const auto image = bytesOf (fullSizeImage (0x2105));
    // The reply is held back for 1500 ms. The press after 500 ms therefore falls into the
    // download, with room on both sides.
    server.server.script ("/FirmwareAssets/RAVIX/Ravix_firmware.bin",
                          { { 200, image, std::chrono::milliseconds (1500) } });
    server.publishManifest (with (
        plainArchive,
        { { "version", "2.1.5" }, { "optional", "true" }, { "firmwareSha256", SignedUpdateServer::sha256 (image) } }));
    dialogs->answers = { 1 };
    bool pressedDuringUpdate = false;
    TestTimer secondPress (500, [&] {
        // Recorded to prove the timing: if the update had not begun or was already over, the
        // counts below would say nothing about a second press.
        pressedDuringUpdate = updater->isUpdateInProgress();
        updater->startManualFirmwareUpdate (true);
        // One press is enough, so the timer stops after its first tick.
        return false;
    });
    check (false);
    EXPECT_TRUE (pressedDuringUpdate);
    EXPECT_EQ (server.requestsFor ("UpdateManifest_v3.xml"), 1u);
    EXPECT_EQ (dialogs->titles(), juce::StringArray ("ask|Firmware Update Detected"));
    EXPECT_EQ (updateOpcodes(), (std::vector<int32_t> { 0, 1, 5, 3, 5, 4 }));
}

TEST_F (UpdateCheckerTest, DeveloperModeProgramsALocalFileButTheAutomaticCheckStillAsks)
{
    connect();
    UserSettings::get().setValue (SettingKeys::developerMode, true);
    // Deleted with its file when the test ends.
    juce::TemporaryFile local (".bin");
    const auto image = fullSizeImage (0x2105);
    ASSERT_TRUE (local.getFile().replaceWithData (image.getData(), image.getSize()));
    dialogs->chosen = local.getFile();
    server.publishManifest (with (plainArchive, { { "version", "1.4.7" } }));

    // A manual check in developer mode asks for a file and programs it. The server is left out of
    // it, which the request count of 0 confirms.
    check (true);
    EXPECT_EQ (dialogs->titles(), juce::StringArray ("choose|Select RAVIX Firmware"));
    EXPECT_EQ (updateOpcodes(), (std::vector<int32_t> { 0, 1, 5, 3, 5, 4 }));
    EXPECT_EQ (server.requestsFor ("UpdateManifest_v3.xml"), 0u);
    EXPECT_EQ (pollSwitches, (std::vector<bool> { false, true }));

    // A refused file and a cancelled choice both switch the poll on again.
    ASSERT_TRUE (local.getFile().replaceWithText ("<html>not firmware</html>"));
    check (true);
    // An empty file is what a cancelled chooser returns.
    dialogs->chosen = juce::File();
    check (true);
    // The dialogs have been kept since connect(), so the list covers all three manual checks. The
    // refused file adds a message after its chooser; the cancelled one adds nothing.
    EXPECT_EQ (dialogs->titles(),
               juce::StringArray ({ "choose|Select RAVIX Firmware", "choose|Select RAVIX Firmware",
                                    "message|This is not a Ravix Firmware file", "choose|Select RAVIX Firmware" }));
    // A pair for each of the three checks: each way out has to switch the poll on again, or the
    // device would stay unpolled.
    EXPECT_EQ (pollSwitches, (std::vector<bool> { false, true, false, true, false, true }));

    // An automatic check goes to the server even in developer mode, so the count rises from 0 to
    // 1.
    check (false);
    EXPECT_EQ (server.requestsFor ("UpdateManifest_v3.xml"), 1u);
}

TEST_F (UpdateCheckerTest, AManifestWithoutATrustedSignatureIsNotRead)
{
    // A second server with a key of its own. It is used just to sign; its anchors are not given to
    // the updater.
    SignedUpdateServer stranger;
    const auto manifest = SignedUpdateServer::manifestText (with (plainArchive, { { "version", "9.0.0" } }));
    // The functions replace the signature file after the manifest has been published. The second
    // row signs with the right key but over a text that is one space longer.
    const std::pair<const char*, std::function<void()>> cases[] {
        { "no signature file", [&] { server.publish ("UpdateManifest_v3.xml.sig", "missing", 404); } },
        { "a wrong signature", [&] { server.publish ("UpdateManifest_v3.xml.sig", server.sign (manifest + " ")); } },
        { "an untrusted key", [&] { server.publish ("UpdateManifest_v3.xml.sig", stranger.sign (manifest)); } },
    };
    for (const auto& [what, arrange] : cases)
    {
        SCOPED_TRACE (what);
        connect();
        // The server keeps its files between the rows, so the manifest is published anew and the
        // row's signature then takes the place of the earlier one.
        server.publish ("UpdateManifest_v3.xml", manifest);
        arrange();
        check (false);
        EXPECT_EQ (
            dialogs->shown,
            juce::StringArray (verificationFailed + "|The downloaded file could not be verified and was not used."));
    }
}

TEST_F (UpdateCheckerTest, ManifestsThatCannotBeUsedAreReported)
{
    connect();
    // Both texts are signed correctly below, so they are refused for their content: the first for
    // a file name that leads out of its folder, the second because it cannot be parsed.
    const std::pair<std::string, juce::String> cases[] {
        { SignedUpdateServer::manifestText ({ { "appVersion", "9.0.0" }, { "appFileName", "..\\RavixSetup.zip" } }),
          "message|Update Check Failed|An Error Occured While Parsing the Manifest" },
        { "not XML", "message|Update Check Failed|An Error Occured While Parsing the Manifest" },
    };
    for (const auto& [manifest, shown] : cases)
    {
        // One updater serves all the cases, so the record is emptied before a case and the
        // comparison can be exact.
        dialogs->shown.clear();
        server.publish ("UpdateManifest_v3.xml", manifest);
        server.publish ("UpdateManifest_v3.xml.sig", server.sign (manifest));
        check (false);
        EXPECT_EQ (dialogs->shown, juce::StringArray (shown));
    }
    dialogs->shown.clear();
    server.publish ("UpdateManifest_v3.xml", "broken", 500);
    check (false);
    EXPECT_EQ (dialogs->shown,
               juce::StringArray (
                   "message|Update Check Failed|Could not verify version with server. Received Status Code: 500"));
}

TEST_F (UpdateCheckerTest, OnlyAVerifiedInstallerIsStarted)
{
    const std::string installer = "the installer program";
    struct Case
    {
        const char* what;
        // The archive holds the bytes of the first string, and the manifest gives the digest of
        // the second.
        std::string served, digestOf;
        bool archiveIntact;
        bool started;
    };
    const Case cases[] {
        { "installer and archive as signed", installer, installer, true, true },
        { "an installer that differs from its digest", installer, installer + "!", true, false },
        { "an archive that differs from its digest", installer, installer, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
#if JUCE_WINDOWS
        // These bytes are no program; the Windows start is tested with a real one.
        if (c.started)
            continue;
#endif
        connect();
        // Removes the installer of the row before, so the check for the file at the end speaks of
        // this row alone.
        installerTarget().deleteFile();
        InstallerLauncher::clearRecordedStarts();
        auto manifest = with (publishArchive (c.served, c.digestOf), { { "version", "1.4.7" } });
        // Replaces the digest after the archive was published: the archive itself is sound, but it
        // is not the one the manifest describes.
        if (! c.archiveIntact)
            manifest["appFileSha256"] = SignedUpdateServer::sha256 ("another archive");
        server.publishManifest (manifest);
        dialogs->answers = { 1 };
        check (false);

        // The application quits to make way for the installer, so it may do so just when one was
        // started.
        EXPECT_EQ (dialogs->quits, c.started ? 1 : 0);
        EXPECT_EQ (InstallerLauncher::getRecordedStarts(),
                   c.started ? juce::StringArray (installerTarget().getFullPathName()) : juce::StringArray());
        EXPECT_EQ (dialogs->titles().contains (verificationFailed), ! c.started);
        // An archive that failed its digest is not even opened.
        EXPECT_EQ (installerTarget().existsAsFile(), c.archiveIntact);
    }
}

#if JUCE_WINDOWS
TEST_F (UpdateCheckerTest, TheInstallerIsStartedAsTheShellStartsItAndAFailedStartLeavesTheApplicationUsable)
{
    const auto marker = installerTarget().getSiblingFile ("installer-ran.txt");
    // Reads a program that lies beside the test program. A missing file gives an empty string,
    // which the assertion at the head of the loop catches.
    const auto programBytes = [] (const char* name) {
        juce::MemoryBlock bytes;
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name).loadFileAsData (bytes);
        return bytesOf (bytes);
    };
    struct Case
    {
        const char* what;
        std::string installer;
        bool starts;
    };
    const Case cases[] {
        // A plain process start refuses it with ERROR_ELEVATION_REQUIRED on Windows.
        { "an installer whose manifest asks for administrator rights",
          programBytes ("ravix_system_test_admin_installer.exe"), true },
        { "a file that is no program", "MZ this is no program", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_FALSE (c.installer.empty());
        connect();
        marker.deleteFile();
        // The check of the code signature is replaced by one that passes, so that both files get
        // as far as being started and the start itself is what is tested.
        updater->setInstallerSignatureCheck (
            [] (void*, const juce::File&) { return InstallerSignature::Outcome::trusted; });
        // An interrupted update: its Cancel would quit, so a failed start must not leave it owed.
        UserSettings::get().setValue (SettingKeys::forceAppUpdate, true);
        server.publishManifest (with (publishArchive (c.installer, c.installer), { { "version", "1.4.7" } }));
        dialogs->answers = { 1 };
        check (false);

        if (c.starts)
        {
            // The installer is a process of its own and may write later than check() returns. It
            // creates the file before it writes, so the wait is for content and not for the file's
            // existence.
            ASSERT_TRUE (eventually ([&] { return marker.getSize() > 0; }, std::chrono::seconds (20)));
            EXPECT_EQ (dialogs->quits, 1);
            EXPECT_EQ (dialogs->titles(), juce::StringArray ("ask|App Update Detected"));
        }
        else
        {
            EXPECT_EQ (dialogs->quits, 0);
            EXPECT_EQ (dialogs->shown.size(), 2);
            EXPECT_EQ (dialogs->shown[1], "message|Update Error|The update installer could not be started.");
            // Cleared although the update did not succeed, so the next check asks a question that
            // can be declined without quitting.
            EXPECT_FALSE (UserSettings::get().getBoolValue (SettingKeys::forceAppUpdate, false));
        }
    }
}

// The digests in the manifest match in both passes, so the code signature alone decides whether
// the installer is started.
TEST_F (UpdateCheckerTest, TheInstallerAlsoNeedsItsCodeSignature)
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                             .getSiblingFile ("ravix_system_test_installer.exe");
    juce::MemoryBlock programBytes;
    ASSERT_TRUE (program.loadFileAsData (programBytes));
    const auto installer = bytesOf (programBytes);
    const auto marker = installerTarget().getSiblingFile ("installer-ran.txt");
    // Downloads land in "RAVIX" in the temporary folder (a test home brings one of its own).
    EXPECT_EQ (installerTarget().getParentDirectory(), AppFolders::getTemporaryLocation());
    EXPECT_EQ (AppFolders::getTemporaryLocation().getFileName(), "RAVIX");

    for (const bool signaturePassed : { false, true })
    {
        SCOPED_TRACE (signaturePassed ? "signature passed by the test" : "an unsigned installer");
        connect();
        marker.deleteFile();
        auto anchors = server.anchors();
        // The anchors now name a publisher for the installer. They are a copy, so the server's own
        // stay unchanged.
        anchors.installerPublisher = "Ostwerk";
        updater->setTrustAnchors (anchors);
        // In the first pass the updater keeps its own check, which has to refuse the program. In
        // the second the check is replaced, and the rest of the path must then go through.
        if (signaturePassed)
            updater->setInstallerSignatureCheck (
                [] (void*, const juce::File&) { return InstallerSignature::Outcome::trusted; });
        server.publishManifest (with (publishArchive (installer, installer), { { "version", "1.4.7" } }));
        dialogs->answers = { 1 };
        check (false);

        if (signaturePassed)
        {
            ASSERT_TRUE (eventually ([&] { return marker.getSize() > 0; }, std::chrono::seconds (20)));
            // Started by its full path and nothing else.
            juce::MemoryBlock written;
            ASSERT_TRUE (marker.loadFileAsData (written));
            // The installer writes its command line as UTF-16 without a terminator, so the length
            // has to be given: the number of bytes divided by 2.
            const juce::String commandLine (
                juce::CharPointer_UTF16 (static_cast<const juce::CharPointer_UTF16::CharType*> (written.getData())),
                written.getSize() / 2);
            // The quotes keep a path with spaces together as one argument. An exact match also
            // rules out additional arguments.
            EXPECT_EQ (commandLine, "\"" + installerTarget().getFullPathName() + "\"");
            EXPECT_EQ (dialogs->quits, 1);
            EXPECT_FALSE (dialogs->titles().contains (verificationFailed));
        }
        else
        {
            // A process started by mistake would need a moment to write its marker; half a second
            // gives it that time before its absence is checked.
            settle (500);
            EXPECT_FALSE (marker.exists());
            EXPECT_EQ (dialogs->quits, 0);
            EXPECT_TRUE (dialogs->titles().contains (verificationFailed));
        }
    }
}
#endif
