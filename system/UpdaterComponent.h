#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class DiceInterface;

// The hidden update component of the main content. So far it carries the test mode that
// the command line asks for and the device it will update; the update check itself comes
// with the download server's client.
class UpdaterComponent : public juce::Component
{
public:
    explicit UpdaterComponent (std::shared_ptr<juce::ValueTree> modelRoot);

    void setTestMode (bool on) { testMode = on; }
    bool isTestMode() const { return testMode; }

    // Keeps the device interface and a copy of the device's system information.
    void setDiceInterface (std::shared_ptr<DiceInterface> device);
    const std::array<uint8_t, 112>& getSystemInformation() const noexcept { return systemInformation; }

    // The update check; userRequested is false for the automatic check at connection.
    // Nothing is checked yet: there is no download server client.
    void startManualFirmwareUpdate (bool userRequested);

private:
    std::shared_ptr<juce::ValueTree> root;
    std::shared_ptr<DiceInterface> diceInterface;
    std::array<uint8_t, 112> systemInformation {};
    bool testMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdaterComponent)
};
