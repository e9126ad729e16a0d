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

#include "system/AnalyticsComponent.h"
#include "system/AnalyticsOptInWindow.h"
#include "library/BrowserComponent.h"
#include "device/transport/BusConfig.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceInterface.h"
#include "sampler/PlaybackEngine.h"
#include "ui/lookandfeel/RavixLookAndFeel.h"
#include "ui/lookandfeel/TooltipLookAndFeel.h"
#include "system/TutorialWindow.h"
#include "ui/lookandfeel/UiScale.h"
#include "system/UpdaterComponent.h"

using kelva::dice::kProductIdFull;
using kelva::dice::kProductIdMini;

MainContentComponent* MainContentComponent::instance = nullptr;

namespace
{
MainContentComponent::AlertHandler alertHandler;
MainContentComponent::DeviceInterfaceFactory deviceInterfaceFactory;

constexpr int32_t stateBlockCommand = 0x800;
constexpr int32_t systemInformationCommand = 0x80F;
constexpr uint32_t stateChangeBit = 0x80000000u;
} // namespace

void MainContentComponent::setAlertHandler (AlertHandler handler)
{
    alertHandler = std::move (handler);
}

void MainContentComponent::setDeviceInterfaceFactory (DeviceInterfaceFactory factory)
{
    deviceInterfaceFactory = std::move (factory);
}

void MainContentComponent::showAlert (const juce::String& title, const juce::String& text)
{
    if (alertHandler)
        alertHandler (title, text);
    else
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::NoIcon, title, text, translateText ("OK"), this);
}

MainContentComponent::MainContentComponent()
{
    instance = this;
    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 700);
    tooltipWindow->setLookAndFeel (TooltipLookAndFeel::getInstance());

    contentComponent.onGainSetupConfirmed = [this] { showTutorialContinue(); };
    initialiseDevice();
    updateDeviceImage();

    setSize (1152, 960);
    setName ("mainComp");
    addKeyListener (this);
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);

    createPlaybackEngine();
    updater = std::make_unique<UpdaterComponent> (getModelRoot());
    addChildComponent (*updater);
    updater->setDiceInterface (diceInterface);
    updater->setDevicePollingSwitch ([this] (bool on) { setDevicePollingEnabled (on); });
    updater->setAlertHandler ([this] (const juce::String& title, const juce::String& text) { showAlert (title, text); });
    StatusUpdater::getInstance()->addActionListener (this);
    StatusPosting::setCarrier ([] (const juce::String& text, int position) {
        StatusUpdater::getInstance()->postStatus (text, position);
    });

    auto& settings = UserSettings::get();
    firstConnectPending = settings.getBoolValue ("firstConnect", true);
    if (settings.getValue ("AnalyticsAsked", "0").getIntValue() == 0)
        showAnalyticsOptIn (false);
    else if (settings.getValue ("TutorialRan", "0").getIntValue() == 0)
        showTutorial();
    setupAnalytics();

    if (auto* commands = RavixControlApplication::getCommandManager())
        addKeyListener (commands->getKeyMappings());
}

MainContentComponent::~MainContentComponent()
{
    removeKeyListener (this);
    if (auto* commands = RavixControlApplication::getCommandManager())
        removeKeyListener (commands->getKeyMappings());
    if (diceInterface != nullptr)
    {
        diceInterface->removeActionListener (this);
        diceInterface->detachDevice();
    }
    StatusPosting::setCarrier ({});
    StatusUpdater::getInstance()->removeActionListener (this);
    shutdownAnalytics();
    ShellDialog::discard (dialog.getComponent());
    playbackEngine.reset();
    tooltipWindow.reset();
    controlBridge.reset();
    diceInterface.reset();
    updater.reset();
    statusBar.reset();
}

void MainContentComponent::initialiseDevice()
{
    addAndMakeVisible (contentComponent);
    statusBar = std::make_unique<StatusBar>();
    addAndMakeVisible (*statusBar);

    auto root = getModelRoot();
    controlBridge = std::make_unique<ControlValueChangeListener> (
        [this]() -> VendorCommandTarget* { return diceInterface.get(); }, *root);
    controlBridge->setFaderSourceLevelNames (contentComponent.getSetupArea().getEditor().getPublishedLevelNames());
    // Pads go to whichever engine is current when they are pressed (a reconnection makes a new one).
    controlBridge->setSamplePadAccess ([this]() -> SamplePadTarget* { return playbackEngine.get(); });

    try
    {
        diceInterface = deviceInterfaceFactory ? deviceInterfaceFactory() : std::make_shared<DiceInterface>();
    }
    catch (const std::exception& error)
    {
        diceInterface.reset();
        showAlert ("Ravix", translateText ("Driver error: ") + translateText ("Error creating bus") + "\n" + error.what()
                                + "\n\n\n" + translateText ("Check the driver configuration or device connections."));
    }

    const int lastProductId = UserSettings::get().getValue ("lastConnectedProdID", "0").getIntValue();
    StatusUpdater::getInstance()->postStatus (notConnectedText (lastProductId == 0 ? kProductIdFull : lastProductId),
                                              StatusUpdater::left);

    if (diceInterface != nullptr)
    {
        if (alertHandler)
            diceInterface->setAlertHandler (alertHandler);
        diceInterface->addActionListener (this);
        diceInterface->attachDevice();
    }
}

void MainContentComponent::updateDeviceImage()
{
    // The device pictures come with the interactive device view; until then the picture's
    // place stays empty and only the model it would show is remembered.
    pictureProductId = UserSettings::get().getValue ("connectedProdID").getIntValue();
    controlBridge->setInteractiveDeviceImage (nullptr);
}

void MainContentComponent::createPlaybackEngine()
{
    playbackEngine = std::make_shared<PlaybackEngine>();
    addAndMakeVisible (*playbackEngine);
    playbackEngine->setRootTree (getModelRoot());
}

BrowserComponent& MainContentComponent::getProfileBrowser()
{
    return contentComponent.getSetupArea().getBrowser();
}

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
    return serial.contains ("AA") && ! serial.contains ("AAA") && ! serial.contains ("AAB") ? "white" : "black";
}

void MainContentComponent::actionListenerCallback (const juce::String& message)
{
    if (message == "user:" && diceInterface != nullptr)
        handleDeviceNotification();
    else if (message.contains ("Disconnected:"))
        handleDisconnected();
    else if (message.contains ("Connected:"))
        handleConnected (message);
    else if (message == "ConnectStreamdeck")
        reconnectStreamDeck();
}

void MainContentComponent::handleDeviceNotification()
{
    const uint32_t bits = diceInterface->takeNotificationBits();
    if ((bits & stateChangeBit) == 0)
    {
        controlBridge->handleMomentaryButtons (bits);
        return;
    }

    std::array<uint8_t, 12> block {};
    uint32_t length = (uint32_t) block.size();
    // A failed read leaves the zeroed buffer and its length as they were: never a block.
    if (! diceInterface->sendCommand (stateBlockCommand, 0, nullptr, 0, block.data(), &length)
        || length != block.size())
        return;

    const uint32_t buttons = (uint32_t) block[0] | ((uint32_t) block[1] << 8) | ((uint32_t) block[2] << 16)
                           | ((uint32_t) block[3] << 24);
    controlBridge->applyButtonStates (buttons & 0x3FFFFFFFu);
    for (int i = 0; i < 4; ++i)
    {
        const size_t encoder = 4 + (size_t) i, fader = 8 + (size_t) i;
        if (! haveStateBlock || block[encoder] != lastStateBlock[encoder])
            controlBridge->applyEncoderValue ((int8_t) block[encoder], i);
        if ((! haveStateBlock || block[fader] != lastStateBlock[fader]) && ! ignoreFaderPositions)
            controlBridge->applyFaderValue (block[fader], i);
    }

    lastStateBlock = block;
    haveStateBlock = true;
    ignoreFaderPositions = false;
}

void MainContentComponent::handleConnected (const juce::String& message)
{
    if (reconnectPending)
        createPlaybackEngine();

    juce::StringArray fields;
    fields.addTokens (message, ":", {});
    const auto idText = fields.size() >= 3 ? fields[2] : juce::String();
    const int id = idText.getIntValue();

    auto& settings = UserSettings::get();
    settings.setValue ("connectedProdID", idText);
    settings.setValue ("lastConnectedProdID", idText);
    updateDeviceImage();

    if (! reconnectPending)
        contentComponent.loadLastProfileOrDefault();
    playbackEngine->setRootTree (getModelRoot());

    if (id == kProductIdMini)
        ignoreFaderPositions = true;
    getModelRoot()->getOrCreateChildWithName ("AppTree", nullptr).setProperty ("ConnectedDeviceID", id, nullptr);

    if (reconnectPending)
        contentComponent.loadLastProfileOrDefault();

    controlBridge->setDeviceConnected (true);
    deviceConnected = true;
    controlBridge->flushPendingChanges();
    reconnectPending = false;

    if (firstConnectPending && ! analyticsDialogOpen && ! tutorialOpen)
    {
        contentComponent.showGainSetupWindow();
        firstConnectPending = false;
        settings.setValue ("firstConnect", "0");
    }

    if (! settings.containsKey ("AutoCheckForUpdates"))
        settings.setValue ("AutoCheckForUpdates", true);
    if (settings.getBoolValue ("AutoCheckForUpdates", true))
        checkForUpdates (false);

    settings.setValue ("RavixColor", skinColourForSerial (getSerialNumber()));
    StatusUpdater::getInstance()->postStatus (connectedText (id), StatusUpdater::left);
}

void MainContentComponent::handleDisconnected()
{
    auto& settings = UserSettings::get();
    const int id = settings.getValue ("connectedProdID", juce::String (kProductIdFull)).getIntValue();
    settings.setValue ("connectedProdID", juce::String());
    controlBridge->setDeviceConnected (false);
    StatusUpdater::getInstance()->postStatus (notConnectedText (id), StatusUpdater::left);
    if (deviceConnected)
    {
        reconnectPending = true;
        deviceConnected = false;
    }
    repaint();
}

void MainContentComponent::setDevicePollingEnabled (bool on)
{
    controlBridge->setMeterPollRunning (on);
}

bool MainContentComponent::sendDeviceCommand (int32_t category, int32_t opcode, const uint8_t* input,
                                              uint32_t inputLength, uint8_t* output, uint32_t* outputLength)
{
    if (diceInterface == nullptr)
        return false;
    diceInterface->sendCommand (category, opcode, input, inputLength, output, outputLength);
    return true;
}

void MainContentComponent::reconnectStreamDeck()
{
    contentComponent.actionListenerCallback ("ConnectStreamdeck");
}

void MainContentComponent::setSendingSwitch (bool on)
{
    sendingSwitch = on;
    controlBridge->setSendingEnabled (on);
}

void MainContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff353937));
}

void MainContentComponent::resized()
{
    uiScale = juce::jmax (1.0f, (float) getHeight() / 1080.0f);

    int margin = 0;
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
            window->setTitleBarHeight (39);
            if (look != nullptr)
                look->windowMaximised = 0;
        }
    }

    contentComponent.setBounds (margin, 0, getWidth() - 2 * margin, getHeight() - margin - 30);
    statusBar->setBounds (margin, getHeight() - margin - 30, getWidth() - 2 * margin, 30);
}

void MainContentComponent::showAnalyticsOptIn (bool fromSettings)
{
    analyticsDialogOpen = true;
    UserSettings::get().setValue ("AnalyticsAsked", "1");

    auto* panel = new AnalyticsOptInWindow ("Window Component");
    panel->setSize (scaledLength (624.0f), scaledLength (324.0f));
    ShellDialog::Style style;
    style.titleBarHeight = scaledLength (44.0f);
    style.alwaysOnTop = true;
    juce::Component::SafePointer<MainContentComponent> self (this);
    dialog = ShellDialog::launch (translateText ("Analytics"), panel, style, [self, fromSettings] (int result) {
        if (self == nullptr)
            return;
        self->dialog = nullptr;
        if (result != 0)
        {
            self->analyticsDialogOpen = false;
            self->setupAnalytics();
            if (! fromSettings && UserSettings::get().getValue ("TutorialRan", "0").getIntValue() == 0)
                self->showTutorial();
        }
        self->analyticsDialogOpen = false;
    });
}

void MainContentComponent::showTutorialPage (const juce::String& page, std::function<void (int)> onResult)
{
    tutorialOpen = true;
    openTutorialPage = page;
    auto* panel = new TutorialWindow ("Window Component", page, this);
    panel->setSize (scaledLength (500.0f), scaledLength (597.0f));
    ShellDialog::Style style;
    style.titleBarHeight = scaledLength (44.0f);
    style.alwaysOnTop = true;
    juce::Component::SafePointer<MainContentComponent> self (this);
    dialog = ShellDialog::launch (translateText ("TUTORIAL"), panel, style, [self, onResult] (int result) {
        if (self == nullptr)
            return;
        self->dialog = nullptr;
        self->openTutorialPage.clear();
        onResult (result);
        self->tutorialOpen = false;
    });
}

void MainContentComponent::showTutorial()
{
    showTutorialPage (deviceConnected ? "WelcomeConnected" : "WelcomeNotConnected", [this] (int result) {
        if (result != 0 && deviceConnected)
        {
            contentComponent.showGainSetupWindow();
            firstConnectPending = false;
        }
        if (result == 0)
            UserSettings::get().setValue ("TutorialRan", "1");
    });
}

void MainContentComponent::showTutorialContinue()
{
    showTutorialPage ("TutorialContinue", [] (int) { UserSettings::get().setValue ("TutorialRan", "1"); });
}

void MainContentComponent::setupAnalytics()
{
    auto& settings = UserSettings::get();
    if (settings.getValue ("AnalyticsParticipate", "0").getIntValue() == 0 || analyticsDialogOpen)
        return;

    auto id = settings.getValue ("UUID");
    if (id.isEmpty())
    {
        id = juce::Uuid().toString();
        settings.setValue ("UUID", id);
    }

    auto* analytics = juce::Analytics::getInstance();
    analytics->setUserId (id);
    juce::StringPairArray userProperties;
    userProperties.set ("version", "1.6.4.014");
    analytics->setUserProperties (userProperties);
    analytics->addDestination (new AnalyticsComponent());
    analytics->logEvent ("startup", {});
}

void MainContentComponent::shutdownAnalytics()
{
    auto* analytics = juce::Analytics::getInstance();
    if (UserSettings::get().getValue ("AnalyticsParticipate", "0").getIntValue() != 0)
        analytics->logEvent ("shutdown", {});
    analytics->getDestinations().clear();
}

void MainContentComponent::checkForUpdates (bool userRequested)
{
    try
    {
        updater->startManualFirmwareUpdate (userRequested);
    }
    catch (const std::exception&)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "Update Error",
                                                "Unable to check for updates at this time");
    }
}

juce::String MainContentComponent::getSerialNumber()
{
    if (! deviceConnected || diceInterface == nullptr)
        return {};
    std::array<uint8_t, 48> buffer {};
    uint32_t length = (uint32_t) buffer.size();
    diceInterface->sendCommand (systemInformationCommand, 1, nullptr, 0, buffer.data(), &length);
    size_t end = 0;
    while (end < buffer.size() && buffer[end] != 0)
        ++end;
    return juce::String (reinterpret_cast<const char*> (buffer.data()), end);
}

void MainContentComponent::readSystemVersions (std::array<uint32_t, 6>& words)
{
    words.fill (0);
    if (! deviceConnected || diceInterface == nullptr)
        return;
    std::array<uint8_t, 24> buffer {};
    uint32_t length = (uint32_t) buffer.size();
    diceInterface->sendCommand (systemInformationCommand, 0, nullptr, 0, buffer.data(), &length);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = (uint32_t) buffer[i * 4] | ((uint32_t) buffer[i * 4 + 1] << 8) | ((uint32_t) buffer[i * 4 + 2] << 16)
                   | ((uint32_t) buffer[i * 4 + 3] << 24);
}

void MainContentComponent::getFpgaVersion (uint32_t& version)
{
    std::array<uint32_t, 6> words;
    readSystemVersions (words);
    version = words[3];
}

void MainContentComponent::getDiceVersion (uint32_t& major, uint32_t& minor, uint32_t& patch, uint32_t& build)
{
    std::array<uint32_t, 6> words;
    readSystemVersions (words);
    major = (words[5] >> 20) & 0xf;
    minor = (words[5] >> 12) & 0xff;
    patch = words[5] & 0xfff;
    build = words[4];
}

void MainContentComponent::getFirmwareVersion (uint32_t& major, uint32_t& minor, uint32_t& patch, uint32_t& build)
{
    std::array<uint32_t, 6> words;
    readSystemVersions (words);
    major = (words[0] >> 12) & 0xf;
    minor = (words[0] >> 8) & 0xf;
    patch = words[0] & 0xff;
    build = words[1];
}
