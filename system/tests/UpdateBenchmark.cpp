// What a firmware update of a 512 KiB image costs against the simulated device: the download, the
// checks of the downloaded bytes (digest and header) and the programming with the device's update
// states; the checks' share of the whole is the sum of their rows against the other two.
#include "FirmwareTestImages.h"
#include "SignedUpdateServer.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/control/DiceInterface.h"
#include "device/transport/BusConfig.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "system/FirmwareImageHeader.h"
#include "system/UpdateIntegrity.h"
#include "system/UpdateWorkerWindow.h"
#include "system/UpdaterComponent.h"
#include "testing/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <iostream>

// Sets up one device, one server and one updater, and then times four steps on them. The order
// matters: the temporary home comes before the first use of the settings, the driver is registered
// before the device is plugged in, and the device is plugged in before the interface attaches. A
// step of the setup whose result is checked ends the program with 1.
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI framework;
    const TemporaryHome home;
    UpdateWorkerWindow::setWindowsShown (false);
    if (ravix::sim::registerSimulatedDriver() != 0u)
        return 1;
    const int device = RavixSim_plug (RavixSimModelFull);
    auto dice = std::make_shared<DiceInterface>();
    dice->setAlertHandler (
        [] (const juce::String& title, const juce::String& text) { std::cerr << title << ": " << text << "\n"; });
    dice->attachDevice();

    SignedUpdateServer server;
    const auto imageBlock = fullSizeImage (0x2105, 512 * 1024 - 36);
    const auto image = bytesOf (imageBlock);
    server.publish ("Ravix_firmware.bin", image);
    // The manifest carries the digest of the very image that was published, so the download passes
    // its check.
    const auto manifest = SignedUpdateServer::manifestText (
        { { "appFileName", "RavixSetup.zip" }, { "firmwareSha256", SignedUpdateServer::sha256 (image) } });
    UserSettings::get().setValue (SettingKeys::firmwareAssetsBase, server.base());
    UserSettings::get().setValue (SettingKeys::connectedProdID, kelva::dice::kProductIdFull);

    UpdaterComponent updater (std::make_shared<juce::ValueTree> ("root"));
    updater.setTrustAnchors (server.anchors());
    updater.setDiceInterface (dice);
    updater.setAlertHandler ([] (const juce::String& title, const juce::String& text, const juce::String&) {
        std::cerr << title << ": " << text << "\n";
    });
    // Done once and outside the timing. The manifest has to be verified first, because the
    // download checks its bytes against the digest read here.
    if (! updater.readDeviceFirmwareVersion()
        || updater.readManifest (juce::MemoryBlock (manifest.data(), manifest.size()), server.sign (manifest))
               != UpdaterComponent::ManifestReading::verified)
        return 1;

    const auto expected = SignedUpdateServer::sha256 (image);
    // The benchmark bodies capture the locals of main by reference. They run inside
    // RunSpecifiedBenchmarks below, while those locals still exist. DoNotOptimize keeps the
    // compiler from dropping a check whose result is not used.
    benchmark::RegisterBenchmark ("digestCheck", [&] (benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize (UpdateIntegrity::hasDigest (imageBlock, expected));
    })->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("headerCheck", [&] (benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize (FirmwareImageHeader::versionForModel (imageBlock, kelva::dice::kProductIdFull));
    });
    // Set to false inside the benchmark, so that a failed programming run also shows in the exit
    // code.
    bool programmed = true;
    benchmark::RegisterBenchmark ("downloadWithChecks", [&] (benchmark::State& state) {
        for (auto _ : state)
            if (! updater.downloadFirmware())
            {
                // SkipWithError marks the run as failed but does not leave the loop, so the break
                // has to follow it.
                state.SkipWithError ("the download failed");
                break;
            }
    })->Unit (benchmark::kMillisecond);
    // Programs the image downloaded last, with the device's update states.
    benchmark::RegisterBenchmark (
        "programming",
        [&] (benchmark::State& state) {
        // Registered after the download, so in a full run an image is already there to be
        // programmed. The fixed count of three keeps the library from choosing the number of
        // programming runs by itself.
        for (auto _ : state)
            if (! updater.uploadFirmware())
            {
                programmed = false;
                state.SkipWithError ("programming failed");
                break;
            }
        })
        ->Unit (benchmark::kMillisecond)
        ->Iterations (3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    dice.reset();
    RavixSim_unplug (device);
    RavixSim_reset();
    // Closed while the temporary home still exists; its destructor runs when main returns.
    UserSettings::close();
    return programmed ? 0 : 1;
}
