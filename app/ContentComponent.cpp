/*
 * Creates the model and hands it to the mic profile manager and the setup area, which work on the
 * same tree. The Stream Deck link is opened at start-up if the settings allow it, and later on a
 * "ConnectStreamdeck" message; each attempt also gives the client the model's mixer tree. The
 * notice and the gain set-up window share one launch path, which remembers the open dialog and
 * drops a result that comes after the component has gone. The question about unsaved changes runs
 * apart from that and waits for its answer.
 */
#include "ContentComponent.h"

#include "ComponentEditor.h"
#include "RavixControlApplication.h"
#include "core/ModelTree.h"
#include "SetupComponent.h"
#include "ui/panels/ShellDialog.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"

#include "library/MicProfileManager.h"
#include "library/UnsavedMicProfileChangesDialogWindowOwner.h"
#include "system/GainSetupWindow.h"
#include "streamdeck/HostNameResolver.h"
#include "ui/panels/RAVIXDialogWindow.h"
#include "ui/panels/RAVIXTriOptionDialogWindow.h"
#include "ui/lookandfeel/UiScale.h"
#include "streamdeck/WebSocketClient.h"
#include "core/SettingKeys.h"
#include "core/Identifiers.h"

namespace
{
// Both are read when a client is made or a name is looked up, so a replacement does not affect a
// client that already exists.
ContentComponent::ClientFactory clientFactory;
ContentComponent::Resolver hostResolver;

std::unique_ptr<WebSocketClient> makeClient()
{
    auto client = clientFactory ? clientFactory() : std::make_unique<WebSocketClient>();
    // The keys invoke the application's commands; a test's client may bring its own manager.
    if (auto* commands = RavixControlApplication::getCommandManager())
        client->setCommandManager (commands);
    return client;
}
} // namespace

void ContentComponent::setStreamDeckServices (ClientFactory factory, Resolver resolver)
{
    clientFactory = std::move (factory);
    hostResolver = std::move (resolver);
}

// The client is made before the model exists; it gets the mixer tree only when connectTo runs.
ContentComponent::ContentComponent() : client (makeClient())
{
    setName ("contentComp");
    model = ModelTree::createRoot();
    micProfileManager = std::make_shared<MicProfileManager> (model);
    setupArea = std::make_unique<SetupComponent> (model, micProfileManager);
    setupArea->setComponentID ("setupComponent");
    addAndMakeVisible (*setupArea);
    setSize (1280, 900);
    // Messages of the system page arrive in actionListenerCallback.
    setupArea->getEditor().addSystemActionListener (this);

    if (UserSettings::get().getBoolValue (SettingKeys::AutoConnectToStreamdeck, true))
        connectStreamdeck();
}

ContentComponent::~ContentComponent()
{
    // The dialog goes first: the gain set-up panel in it was given this component and the model.
    ShellDialog::discard (dialog.getComponent());
    setupArea.reset();
    unsavedChangesOwner.reset();
    micProfileManager.reset();
    client.reset();
    model.reset();
}

juce::String ContentComponent::secondPcAddressFor (const juce::String& ipAddress)
{
    return "ws://" + ipAddress + ":6805/?RAVIXApp";
}

void ContentComponent::connectStreamdeck()
{
    auto& settings = UserSettings::get();
    const bool twoPcs = settings.getBoolValue (SettingKeys::StreamdeckUsingTwoPCs, false);
    const auto secondPcName = settings.getValue (SettingKeys::StreamdeckSecondPCName);

    // The switch alone is not enough: without a name the link goes to this computer.
    if (twoPcs && secondPcName.isNotEmpty())
    {
        const auto ip = hostResolver ? hostResolver (secondPcName) : HostNameResolver::resolveIPv4 (secondPcName);
        if (ip.isEmpty())
        {
            // Nothing is stored on a failed lookup, so while there has been no connection the next
            // request looks the name up again.
            showSecondPcNotice (secondPcName);
            return;
        }
        // Kept for actionListenerCallback, which reconnects without another lookup.
        secondPcAddress = secondPcAddressFor (ip);
        connectTo (secondPcAddress, true);
    }
    else
    {
        connectTo (localAddress, true);
    }
}

// An id of -1 means that no connection was made. noConnectionYet turns false with the first other
// id and stays so. With storeId false, as on a reconnection, connectionId keeps its earlier value.
void ContentComponent::connectTo (const juce::String& address, bool storeId)
{
    const int id = client->connect (address);
    if (storeId)
    {
        connectionId = id;
        if (id != -1)
            noConnectionYet = false;
    }
    handMixerTreeToClient();
}

void ContentComponent::handMixerTreeToClient()
{
    // A ValueTree refers to shared data, so the client sees later mixer changes without a new
    // call. A replaced client has no tree yet, which is why this follows each connect.
    client->setMixerTree (model->getOrCreateChildWithName (Ids::mixerTree, nullptr));
}

void ContentComponent::actionListenerCallback (const juce::String& message)
{
    if (message != "ConnectStreamdeck")
        return;

    // Until a first connection was made, the request repeats the whole start-up path, name lookup
    // included, on the same client.
    if (noConnectionYet)
    {
        client->setNotifyOnFailure (true);
        connectStreamdeck();
        return;
    }

    const int status = client->getStatus();
    // A link that works or is being made is left alone.
    if (status == WebSocketClient::open || status == WebSocketClient::connecting)
        return;

    // The old client is destroyed before the new one is made, so the two never exist side by side.
    client.reset();
    client = makeClient();
    client->setNotifyOnFailure (true);
    const bool twoPcs = UserSettings::get().getBoolValue (SettingKeys::StreamdeckUsingTwoPCs, false);
    connectTo (twoPcs ? secondPcAddress : localAddress, false);
}

juce::String ContentComponent::unsavedMicProfileMessage (const juce::String& lastLoadedMicProfile)
{
    // Cuts the extension whatever its case: "Voice.ravixMicProfile" gives "Voice". A name without
    // it is kept whole. The space that follows is part of the translated text.
    const auto name = lastLoadedMicProfile.upToFirstOccurrenceOf (".ravixMicProfile", false, true);
    return name + translateText (" Has unsaved changes would you like to save before quitting?");
}

bool ContentComponent::promptUnsavedMicProfile()
{
    auto& settings = UserSettings::get();
    if (! settings.getBoolValue (SettingKeys::isMicProfileDirty, false))
        return true;
    // The options in the order whose results the owner reads as Save As (2), Save (3) and Discard (1).
    auto* panel = new RAVIXTriOptionDialogWindow (
        unsavedMicProfileMessage (settings.getValue (SettingKeys::LastLoadedMicProfile)), translateText ("Save As"),
        translateText ("Save"), translateText ("Discard"), translateText ("Unsaved Changes"));
    unsavedChangesOwner = std::make_unique<UnsavedMicProfileChangesDialogWindowOwner> (*micProfileManager, panel, this);
    unsavedChangesOwner->show (true);
    // Asked only after show has returned, when the answer is known.
    return ! unsavedChangesOwner->changesLeftUnsaved();
}

void ContentComponent::launchDialog (const juce::String& title, juce::Component* panel, int titleBarHeight,
                                     std::function<void (int)> onResult)
{
    ShellDialog::Style style;
    style.centreAround = getTopLevelComponent();
    style.titleBarHeight = titleBarHeight;
    // The dialog can outlive this component. The check of self also covers handlers that capture
    // this, such as the one for the gain set-up.
    juce::Component::SafePointer<ContentComponent> self (this);
    dialog = ShellDialog::launch (title, panel, style, [self, onResult] (int result) {
        if (self == nullptr)
            return;
        // Cleared before the handler runs, so that a dialog opened by the handler stays
        // remembered.
        self->dialog = nullptr;
        onResult (result);
    });
}

void ContentComponent::showSecondPcNotice (const juce::String& computerName)
{
    const auto message = translateText ("The specified second computer: ") + computerName + " "
                         + translateText ("could not be found");
    auto* panel = new RAVIXDialogWindow (message, false, translateText ("Second PC Not Found"));
    panel->setSize (scaledLength (450.0f), scaledLength (186.0f));
    launchDialog (panel->getName(), panel, 0, [] (int) {});
}

void ContentComponent::showGainSetupWindow()
{
    auto* panel = new GainSetupWindow (this, "Window Component", model);
    panel->setSize (690, 340);
    launchDialog (translateText ("MIC SETUP"), panel, 45, [this] (int result) {
        // A result of 0 leaves firstConnect as it was and calls nothing. With other results the
        // setting is stored before the callback runs.
        if (result == 0)
            return;
        UserSettings::get().setValue (SettingKeys::firstConnect, "0");
        if (onGainSetupConfirmed)
            onGainSetupConfirmed();
    });
}

void ContentComponent::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image,
                                                  std::shared_ptr<juce::Component> picture)
{
    setupArea->setInteractiveDeviceImage (image, std::move (picture));
}

void ContentComponent::loadLastProfileOrDefault()
{
    setupArea->loadLastProfileOrDefault();
}

juce::ApplicationCommandTarget* ContentComponent::getNextCommandTarget()
{
    return setupArea.get();
}

void ContentComponent::resized()
{
    setupArea->setBounds (getLocalBounds());
}

void ContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff252927));
}
