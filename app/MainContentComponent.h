#pragma once

#include "ContentComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class BrowserComponent;
class ControlValueChangeListener;
class DiceInterface;
class PlaybackEngine;
class StatusBar;
class UpdaterComponent;

// The main window's content. Wires the program together: the content component with the
// model, the status bar, the device interface and the control bridge, the playback engine
// and the update component. Turns the device's messages into model, status and dialog
// changes and runs the first-run dialogs.
class MainContentComponent : public juce::Component,
                             public juce::ActionListener,
                             public juce::AsyncUpdater,
                             public juce::KeyListener,
                             public juce::ApplicationCommandTarget
{
public:
    // How a modal alert reaches the user (title, text). Tests replace it; empty restores the message box.
    using AlertHandler = std::function<void (const juce::String& title, const juce::String& text)>;
    static void setAlertHandler (AlertHandler handler);
    // Makes the device interface, which loads the driver interface and may throw. Tests wrap
    // it; empty restores the plain construction.
    using DeviceInterfaceFactory = std::function<std::shared_ptr<DiceInterface>()>;
    static void setDeviceInterfaceFactory (DeviceInterfaceFactory factory);

    MainContentComponent();
    ~MainContentComponent() override;

    // The one main content component of the process (null before the first is built).
    static MainContentComponent* instance;

    void initialiseDevice();
    void updateDeviceImage();
    void createPlaybackEngine();

    void actionListenerCallback (const juce::String& message) override;
    void handleAsyncUpdate() override {}

    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    bool keyStateChanged (bool, juce::Component*) override { return true; }

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return &contentComponent; }
    void getAllCommands (juce::Array<juce::CommandID>&) override {}
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform (const InvocationInfo&) override { return false; }

    void setDevicePollingEnabled (bool on);
    bool sendDeviceCommand (int32_t category, int32_t opcode, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                            uint32_t* outputLength);
    void reconnectStreamDeck();
    void setSendingSwitch (bool on);
    bool isSendingSwitchOn() const noexcept { return sendingSwitch; }

    // First-run dialogs, analytics and updates.
    void showAnalyticsOptIn (bool fromSettings);
    void showTutorial();
    void showTutorialContinue();
    void setupAnalytics();
    void shutdownAnalytics();
    void checkForUpdates (bool userRequested);

    // Device information (zeros and empty without a connected device).
    juce::String getSerialNumber();
    void getFpgaVersion (uint32_t& version);
    void getDiceVersion (uint32_t& major, uint32_t& minor, uint32_t& patch, uint32_t& build);
    void getFirmwareVersion (uint32_t& major, uint32_t& minor, uint32_t& patch, uint32_t& build);
    // The device skin the serial number calls for.
    static juce::String skinColourForSerial (const juce::String& serial);
    // The status texts for a product id (empty for an unknown one).
    static juce::String connectedText (int productId);
    static juce::String notConnectedText (int productId);

    std::shared_ptr<juce::ValueTree> getModelRoot() const { return contentComponent.getModel(); }
    ContentComponent& getContentComponent() { return contentComponent; }
    BrowserComponent& getProfileBrowser();
    PlaybackEngine* getPlaybackEngine() const { return playbackEngine.get(); }
    UpdaterComponent& getUpdater() { return *updater; }
    StatusBar& getStatusBar() { return *statusBar; }
    std::shared_ptr<DiceInterface> getDiceInterface() const { return diceInterface; }
    ControlValueChangeListener* getControlBridge() const { return controlBridge.get(); }
    juce::DialogWindow* getOpenDialog() const { return dialog.getComponent(); }
    bool isDeviceConnected() const noexcept { return deviceConnected; }
    bool isFirstConnectPending() const noexcept { return firstConnectPending; }
    bool isTutorialOpen() const noexcept { return tutorialOpen; }
    bool isAnalyticsDialogOpen() const noexcept { return analyticsDialogOpen; }
    const juce::String& getOpenTutorialPage() const noexcept { return openTutorialPage; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void handleDeviceNotification();
    void handleConnected (const juce::String& message);
    void handleDisconnected();
    void readSystemVersions (std::array<uint32_t, 6>& words);
    void showTutorialPage (const juce::String& page, std::function<void (int)> onResult);
    void showAlert (const juce::String& title, const juce::String& text);

    ContentComponent contentComponent;
    std::unique_ptr<StatusBar> statusBar;
    std::unique_ptr<UpdaterComponent> updater;
    std::shared_ptr<DiceInterface> diceInterface;
    std::array<uint8_t, 12> lastStateBlock {};
    bool haveStateBlock = false;
    std::unique_ptr<ControlValueChangeListener> controlBridge;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    int pictureProductId = 0;
    bool firstConnectPending = true;
    bool deviceConnected = false;
    bool analyticsDialogOpen = false;
    bool tutorialOpen = false;
    juce::Component::SafePointer<juce::DialogWindow> dialog;
    juce::String openTutorialPage;
    bool reconnectPending = false;
    std::shared_ptr<PlaybackEngine> playbackEngine;
    bool ignoreFaderPositions = false;
    bool sendingSwitch = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
