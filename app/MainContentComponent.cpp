/*
 * Ties the device session, the pages, the playback engine, the updater and the first-run dialogs
 * together. Device messages arrive in actionListenerCallback(), where a connection leads to stored
 * product ids, a device picture, a loaded profile, and then the serial number and the update
 * check. Build order matters: the session and the status bar come first because the picture, the
 * updater and the layout use them. The destructor closes the session before it releases the parts
 * that messages reach. Update checks the user did not ask for wait until no dialog is open.
 */
#include "MainContentComponent.h"

#include "ComponentEditor.h"
#include "MainWindow.h"
#include "RavixControlApplication.h"
#include "SetupComponent.h"
#include "ui/panels/ShellDialog.h"
#include "StatusBar.h"
#include "StatusUpdater.h"
#include "core/StatusPosting.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"

#include "library/BrowserComponent.h"
#include "library/MicProfileManager.h"
#include "streamdeck/WebSocketClient.h"
#include "device/transport/BusConfig.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceInterface.h"
#include "sampler/PlaybackEngine.h"
#include "ui/deviceview/InteractiveDeviceImageHolder.h"
#include "ui/lookandfeel/RavixLookAndFeel.h"
#include "ui/lookandfeel/TooltipLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "system/UpdaterComponent.h"
#include "core/SettingKeys.h"
#include "streamdeck/WebSocketClient.h"

using kelva::dice::kProductIdFull;
using kelva::dice::kProductIdMini;

MainContentComponent* MainContentComponent::instance = nullptr;

namespace
{
// Kept outside the object so that they can be set before it is built; the constructor already
// reaches both through initialiseDevice().
MainContentComponent::AlertHandler alertHandler;
MainContentComponent::DeviceInterfaceFactory deviceInterfaceFactory;
} // namespace

void MainContentComponent::setAlertHandler (AlertHandler handler)
{
    alertHandler = std::move (handler);
}

void MainContentComponent::setDeviceInterfaceFactory (DeviceInterfaceFactory factory)
{
    deviceInterfaceFactory = std::move (factory);
}

void MainContentComponent::showAlert (const juce::String& title, const juce::String& text,
                                      const juce::String& buttonText)
{
    // A handler gets the title and text only; buttonText matters just for the message box.
    if (alertHandler)
        alertHandler (title, text);
    else
        // Not modal: shown while the main content is built, it would hold back the main window.
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, text,
                                                buttonText.isNotEmpty() ? buttonText : translateText ("OK"), this);
}

void MainContentComponent::TooltipHost::show()
{
    // Set even when the window already exists, which calls off a hide() still waiting from
    // mouseExit().
    pointerInside = true;
    if (window != nullptr)
        return;
    window = std::make_unique<juce::TooltipWindow> (&content, 700);
    window->setLookAndFeel (TooltipLookAndFeel::getInstance());
    // As a listener of the whole desktop it would have the pointer's position fetched ten times
    // a second, also while the pointer is elsewhere.
    juce::Desktop::getInstance().removeGlobalMouseListener (window.get());
    // The second argument takes in the events of nested children, so tips work over the whole
    // content.
    content.addMouseListener (window.get(), true);
}

void MainContentComponent::TooltipHost::hide()
{
    pointerInside = false;
    if (window == nullptr)
        return;
    // Removed before the window is deleted, or the content would keep a pointer to a listener that
    // no longer exists.
    content.removeMouseListener (window.get());
    window.reset();
}

void MainContentComponent::TooltipHost::mouseExit (const juce::MouseEvent& event)
{
    // Moving from one child to another also gives an exit, and the position is relative to the
    // child left. For a child at x 100, an exit at its x -5 becomes 95 in the content, which is
    // still inside and is ignored.
    if (content.getLocalBounds().contains (event.getEventRelativeTo (&content).getPosition()))
        return;
    pointerInside = false;
    // Not while the event is being handed round, the tip window among its listeners.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainContentComponent> (&content)] {
        // By the time this runs the content may have gone, or show() may have set pointerInside
        // again.
        if (safe != nullptr && ! safe->tooltips.pointerInside)
            safe->tooltips.hide();
    });
}

MainContentComponent::MainContentComponent()
{
    instance = this;
    addMouseListener (&tooltips, true);

    contentComponent.onGainSetupConfirmed = [this] { showTutorialContinue(); };
    // Must come before setSize(), whose call to resized() places the status bar made here, and
    // before updateDeviceImage(), which needs the session's control bridge.
    initialiseDevice();
    deviceImages = std::make_unique<InteractiveDeviceImageHolder> (*getModelRoot());
    updateDeviceImage();

    setSize (1152, 960);
    setName ("mainComp");
    addKeyListener (this);
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);

    createPlaybackEngine();
    updater = std::make_unique<UpdaterComponent> (getModelRoot());
    addChildComponent (*updater);
    // The interface is null when the driver interface could not be loaded.
    updater->setDiceInterface (session->getDiceInterface());
    updater->setDevicePollingSwitch ([this] (bool on) { setDevicePollingEnabled (on); });
    updater->setAlertHandler ([this] (const juce::String& title, const juce::String& text,
                                      const juce::String& buttonText) { showAlert (title, text, buttonText); });
    StatusUpdater::getInstance()->addActionListener (this);
    StatusPosting::setCarrier (
        [] (const juce::String& text, int position) { StatusUpdater::getInstance()->postStatus (text, position); });

    FirstRunFlow::Hooks hooks;
    hooks.isDeviceConnected = [this] { return session->isConnected(); };
    hooks.showGainSetup = [this] { contentComponent.showGainSetupWindow(); };
    firstRun = std::make_unique<FirstRunFlow> (*this, std::move (hooks));
    firstRun->start();

    if (auto* commands = RavixControlApplication::getCommandManager())
        addKeyListener (commands->getKeyMappings());
}

MainContentComponent::~MainContentComponent()
{
    removeKeyListener (this);
    if (auto* commands = RavixControlApplication::getCommandManager())
        removeKeyListener (commands->getKeyMappings());
    // Closed first, so that no device message reaches the pages, the picture or the engine while
    // they are being released.
    session->close (*this);
    StatusPosting::setCarrier ({});
    StatusUpdater::getInstance()->removeActionListener (this);
    firstRun->shutdownAnalytics();
    firstRun.reset();
    // The pages and the bridge must not keep pointing at a picture that is about to go.
    contentComponent.setInteractiveDeviceImage (nullptr, nullptr);
    session->getControlBridge()->setInteractiveDeviceImage (nullptr);
    deviceImages.reset();
    playbackEngine.reset();
    removeMouseListener (&tooltips);
    tooltips.hide();
    session.reset();
    updater.reset();
    statusBar.reset();
}

void MainContentComponent::initialiseDevice()
{
    addAndMakeVisible (contentComponent);
    statusBar = std::make_unique<StatusBar>();
    addAndMakeVisible (*statusBar);

    // The engine is handed over as a function because it does not exist yet, and because
    // createPlaybackEngine() replaces it on a reconnection.
    session = std::make_unique<DeviceSession> (*getModelRoot(), [this] { return playbackEngine; });
    contentComponent.getMicProfileManager().setControlBridge (session->getControlBridge());
    // The bridge has just filled the mic trees with its own starting values: no change of the user's.
    contentComponent.getMicProfileManager().markCurrentProfileClean();
    session->getControlBridge()->setFaderSourceLevelNames (
        contentComponent.getSetupArea().getEditor().getPublishedLevelNames());

    const auto error = session->createInterface (deviceInterfaceFactory);
    if (session->getDiceInterface() == nullptr)
        showAlert ("Ravix", translateText ("Driver error: ") + translateText ("Error creating bus") + "\n" + error
                                + "\n\n\n" + translateText ("Check the driver configuration or device connections."));

    // With nothing stored this is 0, and the status text then names the product of kProductIdFull.
    const int lastProductId = UserSettings::get().getValue (SettingKeys::lastConnectedProdID, "0").getIntValue();
    StatusUpdater::getInstance()->postStatus (notConnectedText (lastProductId == 0 ? kProductIdFull : lastProductId),
                                              StatusUpdater::left);

    // Opened last, so the bridge, the level names and the first status text are in place before
    // device messages are asked for.
    session->open (*this, alertHandler);
}

void MainContentComponent::updateDeviceImage()
{
    // The setting is empty after a disconnection and then reads as 0.
    deviceImages->setProductId (UserSettings::get().getValue (SettingKeys::connectedProdID).getIntValue());
    auto* image = deviceImages->getInterface();
    // The pages and the bridge have to be given the same picture, since setting the product id may
    // have changed it.
    contentComponent.setInteractiveDeviceImage (image, deviceImages->getComponent());
    session->getControlBridge()->setInteractiveDeviceImage (image);
}

void MainContentComponent::createPlaybackEngine()
{
    // The old engine lets go of the audio device before the new one opens it.
    if (playbackEngine != nullptr)
    {
        removeChildComponent (playbackEngine.get());
        playbackEngine.reset();
    }
    playbackEngine = std::make_shared<PlaybackEngine>();
    addAndMakeVisible (*playbackEngine);
    playbackEngine->setRootTree (getModelRoot());
}

BrowserComponent& MainContentComponent::getProfileBrowser()
{
    return contentComponent.getSetupArea().getBrowser();
}

// An id other than the two known products gives an empty text, as in notConnectedText().
juce::String MainContentComponent::connectedText (int productId)
{
    if (productId == kProductIdMini)
        return translateText ("Ravix Mini connected via USB");
    if (productId == kProductIdFull)
        return translateText ("Ravix connected via USB");
    return {};
}

juce::String MainContentComponent::notConnectedText (int productId)
{
    if (productId == kProductIdMini)
        return translateText ("Ravix Mini not connected");
    if (productId == kProductIdFull)
        return translateText ("Ravix not connected");
    return {};
}

juce::String MainContentComponent::skinColourForSerial (const juce::String& serial)
{
    // White needs "AA" somewhere and neither "AAA" nor "AAB" anywhere: "12AA34" gives white,
    // "12AAB4" gives black. An empty serial number, as from a device that does not answer, gives
    // black.
    return serial.contains ("AA") && ! serial.contains ("AAA") && ! serial.contains ("AAB") ? "white" : "black";
}

void MainContentComponent::actionListenerCallback (const juce::String& message)
{
    // This message has to match in full, while the connection messages are found anywhere in the
    // text. The search is case-sensitive, so "Disconnected:" does not count as "Connected:".
    if (message == "user:")
        session->handleNotification();
    else if (message.contains ("Disconnected:"))
        handleDisconnected();
    else if (message.contains ("Connected:"))
        handleConnected (message);
    else if (message == "ConnectStreamdeck")
        reconnectStreamDeck();
}

void MainContentComponent::handleConnected (const juce::String& message)
{
    // Read up front, because reconnectDone() clears it further down and the steps in between
    // depend on it.
    const bool reconnectPending = session->isReconnecting();
    if (reconnectPending)
        createPlaybackEngine();

    juce::StringArray fields;
    fields.addTokens (message, ":", {});
    // The product id is the third field: "a:Connected:7" splits into "a", "Connected" and "7". A
    // message with fewer fields stores an empty id, which reads as 0.
    const auto idText = fields.size() >= 3 ? fields[2] : juce::String();
    const int id = idText.getIntValue();

    auto& settings = UserSettings::get();
    settings.setValue (SettingKeys::connectedProdID, idText);
    settings.setValue (SettingKeys::lastConnectedProdID, idText);
    // Mic profile values are filled in for the two known products only; another id is still
    // stored.
    if (id == kProductIdFull || id == kProductIdMini)
        contentComponent.getMicProfileManager().giveMissingValuesFor (id);
    updateDeviceImage();

    // A first connection loads its profile here. A reconnection waits until the new engine has its
    // tree and ConnectedDeviceID is set.
    if (! reconnectPending)
        contentComponent.loadLastProfileOrDefault();
    playbackEngine->setRootTree (getModelRoot());

    getModelRoot()->getOrCreateChildWithName ("AppTree", nullptr).setProperty ("ConnectedDeviceID", id, nullptr);

    // A reconnected device gets the whole profile again, every property re-announced.
    if (reconnectPending)
        getProfileBrowser().loadLastProfile();

    session->markConnected (id);
    session->reconnectDone();

    // If a first-run dialog is open now, the gain set-up stays pending and a later connection
    // message can still open it.
    if (firstRun->isFirstConnectDue())
    {
        contentComponent.showGainSetupWindow();
        firstRun->firstConnectDone();
    }

    // The answer may come at once or after this method has returned. The session drops answers
    // that arrive once it has gone, which is why the callback can use this object. The colour is
    // stored before refreshImages(), and the pages change only when that returns a picture.
    session->readSerialNumber ([this] (const juce::String& serial) {
        UserSettings::get().setValue (SettingKeys::RavixColor, skinColourForSerial (serial));
        if (auto picture = deviceImages->refreshImages())
            contentComponent.setInteractiveDeviceImage (deviceImages->getInterface(), picture);
    });
    StatusUpdater::getInstance()->postStatus (connectedText (id), StatusUpdater::left);

    // Last: the device is shown in full before the update check, whose answer comes when it comes.
    if (! settings.containsKey (SettingKeys::AutoCheckForUpdates))
        settings.setValue (SettingKeys::AutoCheckForUpdates, true);
    if (settings.getBoolValue (SettingKeys::AutoCheckForUpdates, true))
        checkForUpdates (false);
}

void MainContentComponent::handleDisconnected()
{
    auto& settings = UserSettings::get();
    // Read before the setting is cleared below, so that the status text can name the product that
    // has left. lastConnectedProdID is kept, and the next start uses it for its own "not
    // connected" text.
    const int id = settings.getValue (SettingKeys::connectedProdID, juce::String (kProductIdFull)).getIntValue();
    settings.setValue (SettingKeys::connectedProdID, juce::String());
    session->markDisconnected();
    StatusUpdater::getInstance()->postStatus (notConnectedText (id), StatusUpdater::left);
    repaint();
}

void MainContentComponent::setDevicePollingEnabled (bool on)
{
    session->setPollingEnabled (on);
}

bool MainContentComponent::sendDeviceCommand (int32_t category, int32_t opcode, const uint8_t* input,
                                              uint32_t inputLength, uint8_t* output, uint32_t* outputLength)
{
    return session->sendCommand (category, opcode, input, inputLength, output, outputLength);
}

void MainContentComponent::reconnectStreamDeck()
{
    contentComponent.actionListenerCallback ("ConnectStreamdeck");
}

void MainContentComponent::setSendingSwitch (bool on)
{
    session->setSendingSwitch (on);
}

void MainContentComponent::setProfileLoading (bool loading)
{
    profileLoading = loading;
    // At the start of a load the resets are queued before sending is held. The end of a load
    // queues nothing and only releases the hold.
    if (loading)
        session->getControlBridge()->queueProfileLoadResets();
    session->setSendingHeld (loading);
}

bool MainContentComponent::isProfileLoading() const
{
    return profileLoading;
}

// Separate from setProfileLoading(): this passes the state to the Stream Deck client and the
// session, but leaves profileLoading and the sending hold alone.
void MainContentComponent::setProfileLoadingFlags (bool loading)
{
    contentComponent.getStreamDeckClient().setProfileLoading (loading);
    session->setProfileLoading (loading);
}

void MainContentComponent::refreshChannelAndRouting()
{
    contentComponent.getSetupArea().getEditor().refreshChannelAndRouting();
}

juce::String MainContentComponent::getCurrentEditorTabName() const
{
    return const_cast<ContentComponent&> (contentComponent).getSetupArea().getEditor().getCurrentTabName();
}

juce::ApplicationCommandManager* MainContentComponent::getCommandManager() const
{
    return RavixControlApplication::getCommandManager();
}

void MainContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff353937));
}

void MainContentComponent::resized()
{
    // The scale never falls below 1: a height of 960 gives 1.0 and a height of 2160 gives 2.0.
    uiScale = juce::jmax (1.0f, (float) getHeight() / 1080.0f);

    int margin = 0;
    // The constructor's setSize() gets here before there is a parent window, and the margin then
    // stays 0.
    if (auto* window = dynamic_cast<MainWindow*> (getParentComponent()))
    {
        auto* look = RavixLookAndFeel::getInstance();
        if (window->isFullScreen())
        {
            window->setTitleBarHeight (45);
            if (look != nullptr)
                look->windowMaximised = 1;
            margin = 7;
        }
        else if (window->getTitleBarHeight() != 39)
        {
            // The height also marks the windowed state: once it is 39, later size changes leave
            // the title bar and the look alone.
            window->setTitleBarHeight (39);
            if (look != nullptr)
                look->windowMaximised = 0;
        }
    }

    // The status bar takes the 30 pixels below the pages. At 1152 by 960 in a window the pages are
    // 930 high and the bar starts at 930. Full screen at 1920 by 1035, the pages are 1906 by 998
    // and 7 pixels stay free below the bar.
    contentComponent.setBounds (margin, 0, getWidth() - 2 * margin, getHeight() - margin - 30);
    statusBar->setBounds (margin, getHeight() - margin - 30, getWidth() - 2 * margin, 30);
}

bool MainContentComponent::holdsUpdateCheckBack() const
{
    // A first-run window that has just been closed is still there until its answer opened the
    // next one, although nothing is modal meanwhile.
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0
           || firstRun->getOpenDialog() != nullptr || contentComponent.getOpenDialog() != nullptr;
}

void MainContentComponent::checkForUpdates (bool userRequested)
{
    // A check the user asked for starts at once, even with a dialog open.
    if (! userRequested && holdsUpdateCheckBack())
    {
        // The dialogs are looked at again every 250 ms. Another automatic check during the wait
        // restarts the same timer, so the two become one.
        heldUpdateCheck.startTimer (250);
        return;
    }
    startUpdateCheck (userRequested);
}

void MainContentComponent::HeldUpdateCheck::timerCallback()
{
    if (content.holdsUpdateCheckBack())
        return;
    // Stopped before the check starts, or the next tick would start another.
    stopTimer();
    content.startUpdateCheck (false);
}

void MainContentComponent::startUpdateCheck (bool userRequested)
{
    try
    {
        // A standard exception thrown while the check starts ends in a message box, so neither the
        // connection handling nor the timer callback has to deal with it.
        updater->startManualFirmwareUpdate (userRequested);
    }
    catch (const std::exception&)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "Update Error",
                                                "Unable to check for updates at this time");
    }
}
