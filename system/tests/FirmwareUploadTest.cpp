/*
 * Takes the updater through firmware uploads to a simulated device and checks the update steps the
 * device received, the boxes and questions shown, and the memory written. A test plugs a device
 * in, attaches the interface, lets the updater read the device's version and an image, and only
 * then calls uploadFirmware(). The image comes from a temporary file or, in the download tests,
 * from the signed server by way of offer() and downloadFirmware(). What the device saw is read
 * back from the simulator's command log.
 */
#include "system/UpdaterComponent.h"

#include "FirmwareTestImages.h"
#include "SignedUpdateServer.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "device/transport/BusConfig.h"
#include "system/UpdateWorkerWindow.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/ProgramEnvironment.h"

#include <algorithm>
#include <cstring>

namespace
{
const auto& firmwareUploadEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

constexpr int updateSteps = 0x810;

struct UploadCase
{
    const char* what;
    // May be empty. Runs between plugging the device in and attaching to it.
    std::function<void (int device)> arrange;
    uint32_t imageVersion;
    // The reply to the question about an older image; rows with 0 questions do not use it.
    bool answer;
    // Run while the message loop turns, with the verification window open.
    bool cancelWhileVerifying;
    bool result;
    // 0 begins the update, and 2 ends each failed one that has begun and whose log can still be
    // read. A successful update runs through 0, 1, 3 and 4, with progress reads after 1 and 3. The
    // pair 0, 2 means that step 1 was not reached.
    std::vector<int32_t> opcodes; // 5 stands for one or more progress reads
    int questions;
    // The start of the last alert; the device interface may have told its own before it.
    juce::String alertStart;
    // The last alert comes after every update step was sent.
    bool alertAfterSteps = false;
};

class FirmwareUploadTest : public SimulatedDeviceSession
{
protected:
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        UpdateWorkerWindow::setWindowsShown (false);
        // The images in these tests are for the full-size model, and an image is accepted only for
        // the connected product.
        UserSettings::get().setValue (SettingKeys::connectedProdID, kelva::dice::kProductIdFull);
    }

    // The update-state opcodes the device received, runs of progress reads folded into one.
    std::vector<int32_t> updateOpcodes (int device)
    {
        // The number of progress reads depends on timing, so a run of them counts once: 0, 1, 5,
        // 5, 5, 3, 5, 4 becomes 0, 1, 5, 3, 5, 4. Commands of other categories are left out first
        // and do not break a run.
        std::vector<int32_t> opcodes;
        for (const auto& command : vendorCommands (device))
            if (command.category == updateSteps && ! (command.opcode == 5 && ! opcodes.empty() && opcodes.back() == 5))
                opcodes.push_back (command.opcode);
        return opcodes;
    }

    // A full-size device and an updater that downloads from the signed server.
    int plugForDownloads()
    {
        const int device = RavixSim_plug (RavixSimModelFull);
        createInterface().attachDevice();
        UserSettings::get().setValue (SettingKeys::firmwareAssetsBase, server.base());
        downloader = std::make_unique<UpdaterComponent> (std::make_shared<juce::ValueTree> ("root"));
        downloader->setTrustAnchors (server.anchors());
        // The fixture stays the owner of the interface; the empty deleter keeps the updater's
        // shared pointer from destroying it as well.
        downloader->setDiceInterface (std::shared_ptr<DiceInterface> (dice.get(), [] (DiceInterface*) {}));
        downloader->setAlertHandler (
            [this] (const juce::String& t, const juce::String& m, const juce::String&) { alerts.add (t + "|" + m); });
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function returns the device.
        EXPECT_TRUE (downloader->readDeviceFirmwareVersion());
        return device;
    }

    // Serves the image and gives the downloader a signed manifest with the digest of digestOf.
    UpdaterComponent::ManifestReading offer (const std::string& served, const std::string& digestOf)
    {
        // The manifest is properly signed in either case; if the two arguments differ, only the
        // image fails its check. The manifest is handed over directly, so the server needs to
        // publish the image alone.
        const auto manifest = SignedUpdateServer::manifestText (
            { { "appFileName", "RavixSetup.zip" }, { "firmwareSha256", SignedUpdateServer::sha256 (digestOf) } });
        server.publish ("Ravix_firmware.bin", served);
        return downloader->readManifest (juce::MemoryBlock (manifest.data(), manifest.size()), server.sign (manifest));
    }

    void TearDown() override
    {
        // The downloader borrows the interface, so it goes before the base class takes the session
        // down.
        downloader.reset();
        UserSettings::get().removeValue (SettingKeys::firmwareAssetsBase);
        UserSettings::get().saveIfNeeded();
        SimulatedDeviceSession::TearDown();
    }

    juce::TemporaryFile imageFile { ".bin" };
    SignedUpdateServer server;
    std::unique_ptr<UpdaterComponent> downloader;
};
} // namespace

TEST_F (FirmwareUploadTest, StepsTheDeviceThroughItsUpdateStates)
{
    // 0x2105 is taken without a question, while 0x1001 and 0x1407 count as older and bring up one.
    // A progress step of 0 keeps the verification from finishing, so the cancel finds it still
    // running. When programming fails, step 1 is not sent, because the image is written between
    // steps 0 and 1.
    const UploadCase cases[] {
        { "success", {}, 0x2105, true, false, true, { 0, 1, 5, 3, 5, 4 }, 0, {} },
        { "status 1 at the start",
          [] (int d) { RavixSim_setOption (d, RavixSimOptionUpdateStepStatus, 1); },
          0x2105,
          true,
          false,
          false,
          { 0, 2 },
          0,
          {} },
        { "programming fails",
          [] (int d) { RavixSim_injectFault (d, RavixSimFaultCrcMismatch, 0, -1, 0, -1); },
          0x2105,
          true,
          false,
          false,
          { 0, 2 },
          0,
          "Firmware update|",
          true },
        { "cancel while verifying",
          [] (int d) { RavixSim_setOption (d, RavixSimOptionUpdateProgressStep, 0); },
          0x2105,
          true,
          true,
          false,
          { 0, 1, 5, 2 },
          0,
          {} },
        { "the first progress request fails",
          [] (int d) { RavixSim_injectFault (d, RavixSimFaultDeviceStatus, 1, updateSteps, 2, 1); },
          0x2105,
          true,
          false,
          false,
          { 0, 1, 5, 2 },
          0,
          "Firmware update|\n\nThe device stopped answering" },
        { "unplugged after step 1",
          [] (int d) { RavixSim_injectFault (d, RavixSimFaultRemovalDuringCommand, 0, updateSteps, 2, 1); },
          0x2105,
          true,
          false,
          false,
          {}, // the command log leaves with the device
          0,
          "Firmware update|\n\nThe device stopped answering" },
        { "no update segment",
          [] (int d) { RavixSim_setOption (d, RavixSimOptionUpdateSegmentPresent, 0); },
          0x2105,
          true,
          false,
          false,
          {},
          0,
          "Firmware Update|Update segment" },
        { "older image declined", {}, 0x1001, false, false, false, {}, 1, {} },
        { "older build accepted", {}, 0x1407, true, false, true, { 0, 1, 5, 3, 5, 4 }, 1, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Devices, options and faults of the previous case must not carry over, so the simulator
        // is reset before the driver is registered again.
        RavixSim_reset();
        ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
        const int device = RavixSim_plug (RavixSimModelFull);
        if (c.arrange)
            c.arrange (device);
        createInterface().attachDevice();
        ASSERT_TRUE (dice->hasDevice());

        const auto image = fullSizeImage (c.imageVersion);
        ASSERT_TRUE (imageFile.getFile().replaceWithData (image.getData(), image.getSize()));
        UpdaterComponent updater (std::make_shared<juce::ValueTree> ("root"));
        updater.setDiceInterface (std::shared_ptr<DiceInterface> (dice.get(), [] (DiceInterface*) {}));
        // Holds the steps sent up to the last expected box. A case can so prove that the box came
        // after step 2 and not while the device was still in its update state.
        std::vector<int32_t> opcodesAtAlert;
        updater.setAlertHandler ([&] (const juce::String& t, const juce::String& m, const juce::String&) {
            alerts.add (t + "|" + m);
            if (alerts[alerts.size() - 1].startsWith (c.alertStart))
                opcodesAtAlert = updateOpcodes (device);
        });
        int questions = 0;
        updater.setQuestionHandler (
            [&] (const juce::String&, const juce::String&, const juce::String&, const juce::String&) {
            ++questions;
            return c.answer;
        });
        // Both versions have to be read before the upload, which needs them to decide whether to
        // ask about an older image.
        ASSERT_TRUE (updater.readDeviceFirmwareVersion());
        ASSERT_TRUE (updater.readFirmwareImageInfo (imageFile.getFile()));
        // Leaves out what the preparations sent and showed, so that only the upload is judged.
        RavixSim_clearCommandLog (device);
        alerts.clear();

        // uploadFirmware() returns only when the update is over, so the cancel has to come from a
        // timer that is served by the message loop meanwhile.
        if (c.cancelWhileVerifying)
            juce::Timer::callAfterDelay (400, [] {
                if (auto* window = UpdateWorkerWindow::getCurrentModal())
                    window->cancel();
            });
        EXPECT_EQ (updater.uploadFirmware(), c.result);
        EXPECT_EQ (updateOpcodes (device), c.opcodes);
        EXPECT_EQ (questions, c.questions);
        // An unplug may also bring the device interface's own "Device Disconnected", before or
        // after the update's message, as the commands around it meet the missing device.
        const auto isExpected = [&c] (const juce::String& alert) { return alert.startsWith (c.alertStart); };
        // Without an expected text no box may appear at all; otherwise one matching box is enough,
        // in any position.
        const bool alertsAsExpected = c.alertStart.isEmpty() ? alerts.isEmpty()
                                                             : std::any_of (alerts.begin(), alerts.end(), isExpected);
        EXPECT_TRUE (alertsAsExpected) << alerts.joinIntoString ("\n");
        if (c.alertAfterSteps)
        {
            EXPECT_EQ (opcodesAtAlert, c.opcodes);
        }
        if (c.result)
        {
            // The whole file is compared, header included: 36 + 4096 = 4132 bytes.
            std::vector<uint8_t> written (image.getSize());
            ASSERT_EQ (RavixSim_readNvm (device, (uint32_t) dice->getSelectedNvmSegment(), 0, written.data(),
                                         (uint32_t) written.size()),
                       0);
            EXPECT_EQ (std::memcmp (written.data(), image.getData(), image.getSize()), 0);
        }
        // The interface lets go of its device before the next case resets the simulator.
        dice.reset();
    }
}

// While the user answers the version question, the checked device is replaced by one without an
// update segment: the load after step 0 fails, and the device is told to leave its update state.
TEST_F (FirmwareUploadTest, ASegmentMissingAtTheLoadAbandonsTheUpdate)
{
    const int first = RavixSim_plug (RavixSimModelFull);
    createInterface().attachDevice();
    ASSERT_TRUE (dice->hasDevice());
    // An older version, so that the question is asked: its handler is where the devices are
    // swapped.
    const auto image = fullSizeImage (0x1001);
    ASSERT_TRUE (imageFile.getFile().replaceWithData (image.getData(), image.getSize()));
    UpdaterComponent updater (std::make_shared<juce::ValueTree> ("root"));
    updater.setDiceInterface (std::shared_ptr<DiceInterface> (dice.get(), [] (DiceInterface*) {}));
    updater.setAlertHandler (
        [this] (const juce::String& t, const juce::String& m, const juce::String&) { alerts.add (t + "|" + m); });
    // Stays -1 if the question is not asked, which is caught below before the log of that device
    // is read.
    int second = -1;
    updater.setQuestionHandler (
        [&] (const juce::String&, const juce::String&, const juce::String&, const juce::String&) {
        second = RavixSim_plug (RavixSimModelFull);
        // Another device: its own instance, which the first one's last moments do not hold.
        RavixSim_setInstanceId (second, "USB\\VID_3A7D&PID_0010\\7&2c/1");
        RavixSim_setOption (second, RavixSimOptionUpdateSegmentPresent, 0);
        RavixSim_unplug (first);
        // The interface has to notice the loss of the first device before attachDevice() can take
        // up the second.
        EXPECT_TRUE (eventually ([&] { return ! dice->hasDevice(); }));
        dice->attachDevice();
        EXPECT_TRUE (dice->hasDevice());
        return true;
    });
    ASSERT_TRUE (updater.readDeviceFirmwareVersion());
    ASSERT_TRUE (updater.readFirmwareImageInfo (imageFile.getFile()));
    alerts.clear();

    EXPECT_FALSE (updater.uploadFirmware());
    ASSERT_GE (second, 0);
    // The segment was present on the first device, so step 0 was sent. If it is absent from the
    // beginning, as in the table above, no step is sent.
    EXPECT_EQ (updateOpcodes (second), (std::vector<int32_t> { 0, 2 }));
    ASSERT_EQ (alerts.size(), 1) << alerts.joinIntoString ("\n");
    EXPECT_TRUE (alerts[0].startsWith ("Firmware update|")) << alerts[0];
}

// The device is unplugged while its memory is written: one box says so in words and tells what
// to do, and no internal error name reaches it.
TEST_F (FirmwareUploadTest, AnUnplugDuringTheUploadShowsOneBoxInWords)
{
    const int device = RavixSim_plug (RavixSimModelFull);
    createInterface().attachDevice();
    ASSERT_TRUE (dice->hasDevice());
    // 0x2105 needs no question, so no question handler is set.
    const auto image = fullSizeImage (0x2105);
    ASSERT_TRUE (imageFile.getFile().replaceWithData (image.getData(), image.getSize()));
    UpdaterComponent updater (std::make_shared<juce::ValueTree> ("root"));
    updater.setDiceInterface (std::shared_ptr<DiceInterface> (dice.get(), [] (DiceInterface*) {}));
    updater.setAlertHandler (
        [this] (const juce::String& t, const juce::String& m, const juce::String&) { alerts.add (t + "|" + m); });
    ASSERT_TRUE (updater.readDeviceFirmwareVersion());
    ASSERT_TRUE (updater.readFirmwareImageInfo (imageFile.getFile()));
    alerts.clear();

    // The NVM commands: the erase and its polls, then the image's frames.
    RavixSim_injectFault (device, RavixSimFaultRemovalDuringCommand, 0, 4, 4, 1);
    // The fault was set after the version reads, so it meets the commands of the upload and not
    // theirs.
    EXPECT_FALSE (updater.uploadFirmware());
    settle (300); // a box the device interface posts comes meanwhile
    ASSERT_EQ (alerts.size(), 1) << alerts.joinIntoString ("\n");
    EXPECT_FALSE (alerts[0].contains ("dice::")) << alerts[0];
    EXPECT_TRUE (alerts[0].contains ("disconnected")) << alerts[0];
}

TEST_F (FirmwareUploadTest, ADownloadedPageIsNoImageEvenAfterAGoodOne)
{
    const int device = plugForDownloads();
    const auto image = bytesOf (fullSizeImage (0x2105));
    const std::string page = "<html><body>Moved</body></html>";

    ASSERT_EQ (offer (image, image), UpdaterComponent::ManifestReading::verified);
    ASSERT_TRUE (downloader->downloadFirmware());
    EXPECT_EQ (downloader->getImageVersion().versionText, "2.1.5.3");
    EXPECT_TRUE (downloader->getImageVersion().path.endsWith ("Ravix_firmware.bin"));

    // Even a page the manifest vouches for is no image.
    ASSERT_EQ (offer (page, page), UpdaterComponent::ManifestReading::verified);
    // The digest fits, so the download counts as a success and the header check alone turns the
    // page down. The version of the good image has to be dropped as well, or the upload would go
    // on as if that one were still there.
    ASSERT_TRUE (downloader->downloadFirmware());
    EXPECT_FALSE (downloader->getImageVersion().holdsVersion());
    RavixSim_clearCommandLog (device);
    EXPECT_FALSE (downloader->uploadFirmware());
    EXPECT_TRUE (updateOpcodes (device).empty());
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_EQ (alerts[0], "File Upload|Invalid firmware file : \n Cannot upload new image.\n\n");

    // Now the download itself fails: it returns false and shows its own box, whereas the page's
    // download returned true.
    server.publish ("Ravix_firmware.bin", "missing", 404);
    EXPECT_FALSE (downloader->downloadFirmware());
    ASSERT_EQ (alerts.size(), 2);
    EXPECT_EQ (alerts[1], "Update Download Failed|Could not download update. Received Status Code: 404");
}

TEST_F (FirmwareUploadTest, AnImageThatDiffersFromItsDigestIsNeitherReadNorSent)
{
    const int device = plugForDownloads();
    const auto image = bytesOf (fullSizeImage (0x2105));
    auto changed = image;
    // Byte 1000 lies in the payload, past the 36 bytes of the header, so the header still reads as
    // a good image and only the digest can tell the difference.
    changed[1000] ^= 0x20;

    ASSERT_EQ (offer (changed, image), UpdaterComponent::ManifestReading::verified);
    RavixSim_clearCommandLog (device);
    EXPECT_FALSE (downloader->downloadFirmware());
    EXPECT_FALSE (downloader->getImageVersion().holdsVersion());
    // Looks at the count of commands and not just at the update steps, so not even a read may have
    // gone to the device.
    EXPECT_EQ (RavixSim_commandCount (device), 0);
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_EQ (alerts[0], "Verification Failed|The downloaded file could not be verified and was not used.");
}
