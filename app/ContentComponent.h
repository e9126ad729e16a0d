#pragma once

#include "device/control/InteractiveDeviceImageInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MicProfileManager;
class UnsavedMicProfileChangesDialogWindowOwner;
class SetupComponent;
class WebSocketClient;

// The root of the interface below the main content: owns the model and the setup area,
// decides where the Stream Deck link connects to and reconnects it on request, and opens
// the first connection's gain set-up window.
class ContentComponent : public juce::Component,
                         public juce::ActionListener,
                         public juce::DragAndDropContainer,
                         public juce::ApplicationCommandTarget
{
public:
    using ClientFactory = std::function<std::unique_ptr<WebSocketClient>()>;
    using Resolver = std::function<juce::String (const juce::String& hostName)>;

    // How the Stream Deck client is made and a second PC's name looked up; tests replace
    // them before the component is built. Empty functions restore the real ones.
    static void setStreamDeckServices (ClientFactory factory, Resolver resolver);

    ContentComponent();
    ~ContentComponent() override;

    static inline const juce::String localAddress { "ws://127.0.0.1:6805/?RAVIXApp" };
    static juce::String secondPcAddressFor (const juce::String& ipAddress);

    void connectStreamdeck();
    void actionListenerCallback (const juce::String& message) override;

    // Asks about unsaved mic profile changes before the program quits and waits for the answer;
    // false when the answer left them unsaved (closed, Save As cancelled, a save that failed), so
    // that the changes are not lost by quitting.
    bool promptUnsavedMicProfile();
    static juce::String unsavedMicProfileMessage (const juce::String& lastLoadedMicProfile);

    void showGainSetupWindow();
    // Called when the gain set-up window was confirmed (the main content opens the tutorial's continuation).
    std::function<void()> onGainSetupConfirmed;

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image, std::shared_ptr<juce::Component> picture);
    void loadLastProfileOrDefault();

    std::shared_ptr<juce::ValueTree> getModel() const { return model; }
    SetupComponent& getSetupArea() { return *setupArea; }
    MicProfileManager& getMicProfileManager() { return *micProfileManager; }
    WebSocketClient& getStreamDeckClient() { return *client; }
    juce::DialogWindow* getOpenDialog() const { return dialog.getComponent(); }
    int getConnectionId() const noexcept { return connectionId; }
    bool hasNoConnectionYet() const noexcept { return noConnectionYet; }

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>&) override {}
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform (const InvocationInfo&) override { return false; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void connectTo (const juce::String& address, bool storeId);
    void handMixerTreeToClient();
    void showSecondPcNotice (const juce::String& computerName);
    void launchDialog (const juce::String& title, juce::Component* panel, int titleBarHeight,
                       std::function<void (int)> onResult);

    std::shared_ptr<juce::ValueTree> model;
    std::shared_ptr<MicProfileManager> micProfileManager;
    std::unique_ptr<UnsavedMicProfileChangesDialogWindowOwner> unsavedChangesOwner;
    juce::Component::SafePointer<juce::DialogWindow> dialog;
    std::unique_ptr<SetupComponent> setupArea;
    std::unique_ptr<WebSocketClient> client;
    int connectionId = -1;
    bool noConnectionYet = true;
    juce::String secondPcAddress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentComponent)
};
