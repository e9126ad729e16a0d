#pragma once

#include "ContentComponent.h"
#include "DeviceSession.h"
#include "FirstRunFlow.h"
#include "core/MainContentServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>

class BrowserComponent;
class InteractiveDeviceImageHolder;
class StatusBar;
class UpdaterComponent;

// The main window's content. Wires the program together: the content component with the
// model, the status bar, the device session, the playback engine, the update component and
// the first-run dialogs. Turns the device's messages into model, status and dialog changes.
class MainContentComponent : public juce::Component,
                             public MainContentServices,
                             public juce::ActionListener,
                             public juce::AsyncUpdater,
                             public juce::KeyListener,
                             public juce::ApplicationCommandTarget
{
public:
    // How a modal alert reaches the user (title, text). Tests replace it; empty restores the message box.
    using AlertHandler = DeviceSession::AlertHandler;
    static void setAlertHandler (AlertHandler handler);
    // Makes the device interface, which loads the driver interface and may throw. Tests wrap
    // it; empty restores the plain construction.
    using DeviceInterfaceFactory = DeviceSession::DeviceInterfaceFactory;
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
    // True only when the command reached the device and it answered.
    bool sendDeviceCommand (int32_t category, int32_t opcode, const uint8_t* input, uint32_t inputLength,
                            uint8_t* output, uint32_t* outputLength);
    void reconnectStreamDeck();

    // MainContentServices
    std::shared_ptr<DiceInterface> getDiceInterface() const override { return session->getDiceInterface(); }
    std::shared_ptr<ControlValueChangeListener> getControlBridge() const override
    {
        return session->getControlBridge();
    }
    std::shared_ptr<PlaybackEngine> getPlaybackEngine() const override { return playbackEngine; }
    void setSendingSwitch (bool on) override;
    bool isSendingSwitchOn() const override { return session->isSendingSwitchOn(); }
    void setProfileLoading (bool loading) override;
    bool isProfileLoading() const override;
    void setProfileLoadingFlags (bool loading) override;
    void refreshChannelAndRouting() override;
    juce::String getCurrentEditorTabName() const override;
    juce::ApplicationCommandManager* getCommandManager() const override;
    juce::Component* getTutorialOwner() override { return this; }

    // First-run dialogs, analytics and updates.
    FirstRunFlow& getFirstRunFlow() { return *firstRun; }
    void showAnalyticsOptIn (bool fromSettings) override { firstRun->showAnalyticsOptIn (fromSettings); }
    void showTutorial() { firstRun->showTutorial(); }
    void showTutorialContinue() override { firstRun->showTutorialContinue(); }
    void checkForUpdates (bool userRequested) override;
    // True while the automatic update check waits for the windows in front to close.
    bool isUpdateCheckWaiting() const { return heldUpdateCheck.isTimerRunning(); }

    // Device information (zeros and empty without a connected device).
    DeviceSession& getDeviceSession() { return *session; }
    juce::String getSerialNumber() override { return session->getSerialNumber(); }
    void getFpgaVersion (uint32_t& version) override { session->getFpgaVersion (version); }
    void getDiceVersion (uint32_t& major, uint32_t& minor, uint32_t& patch, uint32_t& build) override
    {
        session->getDiceVersion (major, minor, patch, build);
    }
    void getFirmwareVersion (uint32_t& major, uint32_t& minor, uint32_t& patch, uint32_t& build) override
    {
        session->getFirmwareVersion (major, minor, patch, build);
    }
    // The device skin the serial number calls for.
    static juce::String skinColourForSerial (const juce::String& serial);
    // The status texts for a product id (empty for an unknown one).
    static juce::String connectedText (int productId);
    static juce::String notConnectedText (int productId);

    std::shared_ptr<juce::ValueTree> getModelRoot() const { return contentComponent.getModel(); }
    ContentComponent& getContentComponent() { return contentComponent; }
    BrowserComponent& getProfileBrowser();
    UpdaterComponent& getUpdater() { return *updater; }
    StatusBar& getStatusBar() { return *statusBar; }
    InteractiveDeviceImageHolder& getDeviceImages() { return *deviceImages; }
    juce::DialogWindow* getOpenDialog() const { return firstRun->getOpenDialog(); }
    bool isDeviceConnected() const noexcept override { return session->isConnected(); }
    bool isFirstConnectPending() const noexcept { return firstRun->isFirstConnectPending(); }
    bool isTutorialOpen() const noexcept { return firstRun->isTutorialOpen(); }
    bool isAnalyticsDialogOpen() const noexcept { return firstRun->isAnalyticsDialogOpen(); }
    const juce::String& getOpenTutorialPage() const noexcept { return firstRun->getOpenTutorialPage(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void handleConnected (const juce::String& message);
    void handleDisconnected();
    // A message box with one button ("OK" when no text is given).
    void showAlert (const juce::String& title, const juce::String& text, const juce::String& buttonText = {});
    void startUpdateCheck (bool userRequested);
    bool holdsUpdateCheckBack() const;

    // The automatic check waits while a window of ours is modal (the first-run windows, which
    // come at the same first connection and stay on top): its answer is a box that holds the
    // modal state, and it would open behind the window it then blocks.
    struct HeldUpdateCheck : juce::Timer
    {
        explicit HeldUpdateCheck (MainContentComponent& c) : content (c) {}
        void timerCallback() override;
        MainContentComponent& content;
    };

    ContentComponent contentComponent;
    bool profileLoading = false;
    std::unique_ptr<StatusBar> statusBar;
    std::unique_ptr<UpdaterComponent> updater;
    std::unique_ptr<DeviceSession> session;
    // The tooltip window exists while the pointer is over this component (tips show only over
    // it): the window's timer has the display asked for the pointer's position eight times a
    // second. A click or a wheel turn here hides a tip.
    struct TooltipHost : juce::MouseListener
    {
        explicit TooltipHost (MainContentComponent& c) : content (c) {}
        ~TooltipHost() override { hide(); }
        void mouseEnter (const juce::MouseEvent&) override { show(); }
        void mouseMove (const juce::MouseEvent&) override { show(); }
        void mouseExit (const juce::MouseEvent& event) override;
        void show();
        void hide();

        MainContentComponent& content;
        std::unique_ptr<juce::TooltipWindow> window;
        bool pointerInside = false;
    };
    TooltipHost tooltips { *this };
    std::unique_ptr<InteractiveDeviceImageHolder> deviceImages;
    std::shared_ptr<PlaybackEngine> playbackEngine;
    std::unique_ptr<FirstRunFlow> firstRun;
    HeldUpdateCheck heldUpdateCheck { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
