// What a firmware update of a 512 KiB image costs against the simulated device: the download, the
// checks of the downloaded bytes (digest and header) and the programming with the device's update
// states, and the checks' share of the whole.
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

#include <iostream>

namespace
{
// The mean time of one run of the work, in milliseconds.
template <typename Work>
double meanMilliseconds (int rounds, Work&& work)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < rounds; ++i)
        work();
    return (juce::Time::getMillisecondCounterHiRes() - start) / rounds;
}
} // namespace

int main()
{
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
    const auto manifest = SignedUpdateServer::manifestText (
        { { "appFileName", "RavixSetup.zip" }, { "firmwareSha256", SignedUpdateServer::sha256 (image) } });
    UserSettings::get().setValue (SettingKeys::firmwareAssetsBase, server.base());
    UserSettings::get().setValue (SettingKeys::connectedProdID, kelva::dice::kProductIdFull);

    UpdaterComponent updater (std::make_shared<juce::ValueTree> ("root"));
    updater.setTrustAnchors (server.anchors());
    updater.setDiceInterface (dice);
    updater.setAlertHandler (
        [] (const juce::String& title, const juce::String& text) { std::cerr << title << ": " << text << "\n"; });
    if (! updater.readDeviceFirmwareVersion()
        || updater.readManifest (juce::MemoryBlock (manifest.data(), manifest.size()), server.sign (manifest))
               != UpdaterComponent::ManifestReading::verified)
        return 1;

    const auto expected = SignedUpdateServer::sha256 (image);
    const auto digest = meanMilliseconds (20, [&] { UpdateIntegrity::hasDigest (imageBlock, expected); });
    const auto header = meanMilliseconds (
        20, [&] { FirmwareImageHeader::versionForModel (imageBlock, kelva::dice::kProductIdFull); });
    bool downloaded = false, programmed = false;
    const auto downloadAndChecks = meanMilliseconds (1, [&] { downloaded = updater.downloadFirmware(); });
    const auto programming = meanMilliseconds (1, [&] { programmed = downloaded && updater.uploadFirmware(); });

    const auto whole = downloadAndChecks + programming;
    std::cout << "512 KiB image, " << (programmed ? "programmed" : "FAILED") << "\n"
              << "download with its checks:      " << downloadAndChecks << " ms\n"
              << "  SHA-256 digest check:        " << digest << " ms\n"
              << "  header check:                " << header << " ms\n"
              << "programming and update states: " << programming << " ms\n"
              << "checks' share of the whole:    " << 100.0 * (digest + header) / whole << " %\n";
    dice.reset();
    RavixSim_unplug (device);
    RavixSim_reset();
    UserSettings::close();
    return programmed ? 0 : 1;
}
