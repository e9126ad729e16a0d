/*
 * Checks choices on the CONFIGURE tab by their effect in the simulated device, read back as fader
 * channels and routing cells. Each test calls start, which attaches a device, sends the whole
 * model and then builds the page. After that a test selects list items or presses device buttons,
 * and deliver carries the button events back through the bridge. The bridge has to have sending
 * switched on for a choice to arrive.
 */
#include "MixerTestSupport.h"

#include "pages/mixer/CoughSwearConfig.h"

#include "core/SettingKeys.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/tests/DeviceEventDelivery.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "device/transport/BusConfig.h"
#include "standins/tusbaudio/RavixSimDeviceState.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"

// The CONFIGURE tab writes the model only; the real bridge takes each change through the real
// transport into the simulated device, and the device's buttons come back through the bridge.
namespace
{
const auto& configureDeviceEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

// Indexed by fader from 0, so muteButtonBits[1] is the button of fader 2.
constexpr int muteButtonBits[] { 4, 9, 14, 19 };
constexpr int coughButtonBit = 23;

class ConfigureOnTheDevice : public SimulatedDeviceSession
{
protected:
    void start (int model, int productId)
    {
        uiScale = 1.0f;
        setConnectedProduct (productId);
        UserSettings::get().setValue (SettingKeys::connectedProdID, productId);
        device = plugAndAttach (model);
        auto mixer = childOf (root, Ids::mixerTree);
        // Every mic and music route starts at 8192, which is the 0x2000 that the tests expect back
        // after an unmute.
        for (const auto* input : { "mic", "music" })
            for (const auto* output : { "HP", "Stream", "Chat", "LineOut" })
                mixer.setProperty (juce::String (input) + "To" + output, 8192, nullptr);
        bridge = std::make_unique<ControlValueChangeListener> ([this] { return dice.get(); }, root);
        bridge->setDeviceConnected (true);
        // The whole model goes out between these switches, which are taken back in reverse order
        // so that later changes are sent as usual.
        bridge->setProfileLoading (true);
        bridge->setSendingEnabled (false);
        bridge->sendAllProperties();
        bridge->setSendingEnabled (true);
        bridge->setProfileLoading (false);
        // Built after the full send. The page writes into the model while it is being built, and
        // the flush below brings those writes to the device before the test begins.
        config = std::make_unique<CoughSwearConfig> (root);
        bridge->flushPendingChanges();
    }

    void TearDown() override
    {
        // The page and then the bridge go before the base class ends the session, since the bridge
        // reaches for the session's dice through its callback. The settings are removed because
        // they would outlive the test.
        config.reset();
        bridge.reset();
        UserSettings::get().removeValue (SettingKeys::MiniLockFadersToLabels);
        UserSettings::get().removeValue (SettingKeys::connectedProdID);
        setConnectedProduct (0);
        SimulatedDeviceSession::TearDown();
    }

    FaderSettings& faders() { return config->getFaderSettings(); }
    CoughSwearSettings& cough() { return config->getCoughSettings(); }
    int32_t state (int item, uint32_t index) { return deviceState (device, item, index); }
    int32_t faderChannel (int fader) { return state (RavixSimStateFaderChannel, (uint32_t) fader); }
    // Left channel of an input row towards an output column.
    int32_t route (int row, int column) { return state (RavixSimStateRoutingCell, (uint32_t) (row * 13 + column)); }

    void deliver() { delivery.deliver (*dice, *bridge); }
    // Press and release are delivered separately, so that the bridge sees the button down as well
    // as up.
    void click (int bit)
    {
        RavixSim_press (device, bit);
        deliver();
        RavixSim_release (device, bit);
        deliver();
    }

    juce::ValueTree root = makeFixtureModel();
    int device = -1;
    std::unique_ptr<ControlValueChangeListener> bridge;
    std::unique_ptr<CoughSwearConfig> config;
    DeviceEventDelivery delivery;
};

// Rows and columns of the left channels; the right channel is one further in both. With 13 columns
// to a row, music to the phones is cell 14 * 13 + 0 = 182 and its right side 15 * 13 + 1 = 196.
constexpr int micRow = 2, musicRow = 14;
constexpr int phonesColumn = 0, streamColumn = 2, chatColumn = 4, lineOutColumn = 8;
} // namespace

TEST_F (ConfigureOnTheDevice, ChoosingASourceReachesTheDeviceAtOnceUnlessSendingIsHeld)
{
    start (RavixSimModelFull, kelva::dice::kProductIdFull);
    ASSERT_EQ (faderChannel (2), 7); // fader 3 holds the music

    faders().getChannelsList().selectItem (1, juce::sendNotification);
    faders().getInputsList().selectItem (2, juce::sendNotification);
    // No flush comes before this check: with sending on, the choice has reached the device by the
    // time selectItem returns. The two faders have swapped their sources.
    EXPECT_EQ (faderChannel (1), 7);
    EXPECT_EQ (faderChannel (2), 5); // fader 2's chat
    EXPECT_EQ ((int) root.getChildWithName ("FaderMeter2")["FaderMeter2listIndex"], 1);

    // A held send (a profile load) keeps the choice until sending is on again.
    bridge->setSendingEnabled (false);
    faders().getInputsList().selectItem (3, juce::sendNotification);
    EXPECT_EQ (faderChannel (1), 7);
    bridge->setSendingEnabled (true);
    // Switching sending on is followed by a flush, which carries out the choice that was held
    // back.
    bridge->flushPendingChanges();
    EXPECT_EQ (faderChannel (1), 4);
}

TEST_F (ConfigureOnTheDevice, MuteToPhonesTakesOnlyTheHeadphonesRoutes)
{
    start (RavixSimModelFull, kelva::dice::kProductIdFull);
    faders().getChannelsList().selectItem (1, juce::sendNotification);
    faders().getInputsList().selectItem (2, juce::sendNotification); // music on fader 2
    // Item 3 is "Mute to Phones". The choice alone must leave the route open, as the next line
    // checks; only the button closes it.
    faders().getMuteOptionsList().selectItem (3, juce::sendNotification);
    ASSERT_EQ (route (musicRow, phonesColumn), 0x2000);

    click (muteButtonBits[1]);
    EXPECT_EQ (route (musicRow, phonesColumn), 0);
    // The right channel has to follow the left, while the route to the stream stays as it was.
    EXPECT_EQ (route (musicRow + 1, phonesColumn + 1), 0);
    EXPECT_EQ (route (musicRow, streamColumn), 0x2000);
    click (muteButtonBits[1]);
    EXPECT_EQ (route (musicRow, phonesColumn), 0x2000);
    EXPECT_EQ (route (musicRow + 1, phonesColumn + 1), 0x2000);
}

TEST_F (ConfigureOnTheDevice, CoughButtonTogglesOrHoldsTheMicAwayFromTheStream)
{
    start (RavixSimModelFull, kelva::dice::kProductIdFull);
    // Item 1 is "Toggle" here, so the first click closes the stream route and the second opens it
    // again. In the hold part below, the release alone has to open it.
    cough().getBehaviourList().selectItem (1, juce::sendNotification);
    cough().getMuteOptionList().selectItem (1, juce::sendNotification);

    click (coughButtonBit);
    EXPECT_EQ (route (micRow, streamColumn), 0);
    for (const auto column : { phonesColumn, chatColumn, lineOutColumn })
        EXPECT_EQ (route (micRow, column), 0x2000) << column;
    click (coughButtonBit);
    EXPECT_EQ (route (micRow, streamColumn), 0x2000);

    cough().getBehaviourList().selectItem (0, juce::sendNotification);
    // Held: the host reads the state block while the button is still down.
    RavixSim_press (device, coughButtonBit);
    deliver();
    EXPECT_EQ (route (micRow, streamColumn), 0);
    EXPECT_EQ (route (micRow, phonesColumn), 0x2000);
    RavixSim_release (device, coughButtonBit);
    deliver();
    EXPECT_EQ (route (micRow, streamColumn), 0x2000);
}

TEST_F (ConfigureOnTheDevice, ALockedMiniHoldsThePrintedSources)
{
    // Written before start, because the page reads the lock while it is being built.
    UserSettings::get().setValue (SettingKeys::MiniLockFadersToLabels, true);
    // The sources run 3, 2, 1, 0, none of which is the printed one for its fader, so the page has
    // to change all four.
    for (int k = 0; k < 4; ++k)
        root.getChildWithName ("FaderMeter" + juce::String (k))
            .setProperty ("FaderMeter" + juce::String (k) + "listIndex", 3 - k, nullptr);
    start (RavixSimModelMini, kelva::dice::kProductIdMini);
    // Device channels of the printed sources Mic, Chat, Music and System, in fader order.
    const int printedChannels[] { 0, 5, 7, 3 };
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (faderChannel (k), printedChannels[k]) << k;
}
