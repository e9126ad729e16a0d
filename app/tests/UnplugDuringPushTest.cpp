// The device unplugged in the middle of a push (the one at connection, or a profile load's), at
// every group of commands: the box that says so is open while the device comes back, and the
// user then quits or presses OK. Nothing crashes or hangs, and after OK the device holds what a
// clean connection gives it.
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "app/ContentComponent.h"
#include "core/AppFolders.h"
#include "core/DefaultFiles.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "library/BrowserComponent.h"
#include "library/MicProfile.h"
#include "library/MicProfileManager.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/RavixSimDeviceState.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"
#include "testing/VirtualSamplerAudio.h"

#include "StandaloneWindowing.h"

#include "DirectStartSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

namespace
{
const auto& unplugDuringPushEnvironment = programEnvironment<JuceTestEnvironment>();
const auto& unplugDuringPushAudio = programEnvironment<VirtualSamplerAudio>();

enum class Push
{
    connection,
    profileLoad
};
enum class Answer
{
    quit,
    okAfterReplug
};

struct Case
{
    Push push;
    uint32_t category; // the group's vendor command
    int nth; // the device goes on receiving the nth command of the group
    Answer answer;
};

std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    const auto& c = info.param;
    return std::string (c.push == Push::connection ? "Connection" : "ProfileLoad") + "_0x"
           + juce::String::toHexString ((int) c.category).toStdString() + "_" + std::to_string (c.nth) + "_"
           + (c.answer == Answer::quit ? "Quit" : "OkAfterReplug");
}

// What the device holds, item by item, as far as the pushes set it.
using DeviceSnapshot = std::map<std::tuple<int, uint32_t>, int32_t>;

DeviceSnapshot snapshotOf (int device)
{
    static const std::pair<int, uint32_t> items[] {
        { RavixSimStateEffectParameter, 1024 },   { RavixSimStateLevel, 32 },       { RavixSimStateMute, 16 },
        { RavixSimStateRoutingCell, 18 * 13 },    { RavixSimStateColour, 130 },     { RavixSimStateLight, 24 },
        { RavixSimStateFaderChannel, 4 },         { RavixSimStateFaderDisplay, 4 }, { RavixSimStateEncoderPosition, 4 },
        { RavixSimStateEncoderConfiguration, 4 }, { RavixSimStateAnimation, 5 },    { RavixSimStateMixAssignment, 8 },
        { RavixSimStateMonitoredMix, 1 },
    };
    DeviceSnapshot snapshot;
    const auto take = [&] (int item, uint32_t index) {
        int32_t value = 0;
        const int result = RavixSim_readState (device, item, index, &value);
        snapshot[{ item, index }] = result == 0 ? value : -1000 + result;
    };
    for (const auto& [item, count] : items)
        for (uint32_t index = 0; index < count; ++index)
            take (item, index);
    // The Mini parameters the device was sent, by the ids their commands carried.
    for (int i = 0; i < RavixSim_commandCount (device); ++i)
    {
        uint32_t category = 0, opcode = 0;
        uint8_t payload[2048] = {};
        const int length = RavixSim_getCommand (device, i, &category, &opcode, payload, sizeof (payload));
        if (category != 0x80B)
            continue;
        for (int at = 0; at + 8 <= juce::jmin (length, (int) sizeof (payload)); at += 8)
            take (RavixSimStateMiniParameter, (uint32_t) payload[at] | (uint32_t) payload[at + 1] << 8
                                                  | (uint32_t) payload[at + 2] << 16
                                                  | (uint32_t) payload[at + 3] << 24);
    }
    return snapshot;
}

juce::String differences (const DeviceSnapshot& expected, const DeviceSnapshot& actual)
{
    juce::StringArray lines;
    for (const auto& [key, value] : expected)
    {
        const auto found = actual.find (key);
        const int32_t got = found == actual.end() ? -9999 : found->second;
        if (got != value)
            lines.add ("item " + juce::String (std::get<0> (key)) + " index " + juce::String (std::get<1> (key)) + ": "
                       + juce::String (got) + " instead of " + juce::String (value));
    }
    return lines.joinIntoString ("\n");
}

class UnplugFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = std::make_unique<TemporaryHome>();
        RavixSim_reset();
        ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
        UserSettings::open();
        setDirectStartValues (UserSettings::get());
        // The framework's modal box, as far as the device is concerned: its loop runs the
        // messages that come while it is open. The device comes back meanwhile.
        MainContentComponent::setAlertHandler ([this] (const juce::String& title, const juce::String&) {
            boxes.add (title);
            if (boxes.size() > 1 || ! replugWhileTheBoxIsOpen)
                return; // one unplug, one box: any further one is counted and closed
            const auto connected = [this] { return window != nullptr && window->getMainContent().isDeviceConnected(); };
            const auto until = juce::Time::getMillisecondCounter() + 10000;
            const auto pumpWhile = [until] (const std::function<bool()>& condition) {
                while (condition() && juce::Time::getMillisecondCounter() < until)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            };
            // Plugged in again once the application has let go of it, as a hand does.
            pumpWhile (connected);
            replugged = RavixSim_plug (RavixSimModelFull);
            pumpWhile ([&] { return ! connected(); });
            // The rest of the new connection's work, still inside the box.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
            boxClosed = true;
        });
    }

    void TearDown() override
    {
        window.reset();
        MainContentComponent::setAlertHandler ({});
        RavixSim_reset();
        UserSettings::close();
        home.reset();
    }

    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<MainWindow> window;
    juce::StringArray boxes;
    int replugged = -1;
    bool boxClosed = false;
    bool replugWhileTheBoxIsOpen = true;
};

class UnplugDuringPush : public UnplugFixture,
                         public ::testing::WithParamInterface<Case>
{};

TEST_P (UnplugDuringPush, NoCrashNoHangAndTheReplugGetsTheModel)
{
    const auto& c = GetParam();
    const int first = RavixSim_plug (RavixSimModelFull);
    if (c.push == Push::connection)
        RavixSim_injectFault (first, RavixSimFaultRemovalDuringCommand, 0, (int) c.category, c.nth - 1, 1);

    window = std::make_unique<MainWindow> ("Ravix App");
    auto& main = window->getMainContent();
    if (c.push == Push::profileLoad)
    {
        ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));
        auto& browser = main.getProfileBrowser();
        const auto profile = getProfilesFolder().getChildFile ("Loaded.ravix");
        ASSERT_TRUE (browser.saveProfile (profile, *browser.getModelRoot(), getAppDataFolder()));
        // A route the load sets back: routing rows go out only where they change.
        auto mixer = browser.getModelRoot()->getChildWithName ("mixerTree");
        mixer.setProperty ("micToHP", (int) mixer["micToHP"] == 0 ? 0x2000 : 0, nullptr);
        settle (100);
        RavixSim_injectFault (first, RavixSimFaultRemovalDuringCommand, 0, (int) c.category, c.nth - 1, 1);
        browser.loadProfile (profile.getFullPathName(), *browser.getModelRoot(), getAppDataFolder(), true);
    }

    // The fault fired only when the push sends that many commands of the group.
    ASSERT_TRUE (eventually ([&] { return boxClosed; }, std::chrono::seconds (20)))
        << "no box: the push sent fewer than " << c.nth << " commands 0x"
        << juce::String::toHexString ((int) c.category);
    EXPECT_EQ (boxes.size(), 1) << boxes.joinIntoString (", ");
    EXPECT_EQ (boxes[0], "Device Disconnected");

    if (c.answer == Answer::quit)
    {
        // The quit: once the box's loop has unwound, everything goes, as at shutdown.
        window.reset();
        SUCCEED();
        return;
    }

    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));
    settle (200);
    const auto afterReplug = snapshotOf (replugged);

    // The reference: the same model pushed by a connection that nothing cut (every case starts
    // from the same model, so one is taken for all).
    static DeviceSnapshot reference;
    if (reference.empty())
    {
        RavixSim_unplug (replugged);
        ASSERT_TRUE (eventually ([&] { return ! main.isDeviceConnected(); }));
        const int clean = RavixSim_plug (RavixSimModelFull);
        ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));
        settle (200);
        reference = snapshotOf (clean);
    }
    EXPECT_EQ (differences (reference, afterReplug), "");
    EXPECT_EQ (boxes.size(), 1) << boxes.joinIntoString (", ");
}

std::vector<Case> allCases()
{
    // Every group of the pushes, unplugged at a command in its middle where it has several (the
    // connection's push, the profile load's).
    const std::tuple<uint32_t, int, int> groups[] {
        { 0x805, 3, 3 }, // fader assignments
        { 0x809, 5, 5 }, // mute routing
        { 0x806, 10, 10 }, // levels
        { 0x801, 1, 1 }, // effect parameters
        { 0x80B, 1, 1 }, // Mini parameters, mic type and gains
        { 0x811, 2, 1 }, // encoder configuration and pitch encoder mode
        { 0x808, 1, 1 }, // light states
        { 0x814, 2, 2 }, // fader displays
        { 0x80A, 2, 2 }, // encoder positions
        { 0x816, 1, 1 }, // animation
        { 0x803, 1, 1 }, // colours
        { 0x804, 8, 2 }, // routing
        { 0x818, 1, 1 }, // monitored mix
        { 0x817, 1, 1 }, // mix assignment
    };
    std::vector<Case> cases;
    for (const auto push : { Push::connection, Push::profileLoad })
        for (const auto& [category, atConnection, atLoad] : groups)
            for (const auto answer : { Answer::quit, Answer::okAfterReplug })
                cases.push_back ({ push, category, push == Push::connection ? atConnection : atLoad, answer });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (EveryGroup, UnplugDuringPush, ::testing::ValuesIn (allCases()), caseName);

// A mic profile load that the unplug cut leaves the profile clean: only the user's own changes
// make it dirty, so the quit asks nothing.
TEST_F (UnplugFixture, AMicProfileLoadCutByAnUnplugLeavesTheProfileClean)
{
    for (const bool replug : { false, true })
    {
        SCOPED_TRACE (replug ? "replugged while the box is open" : "left unplugged");
        replugWhileTheBoxIsOpen = replug;
        boxes.clear();
        boxClosed = false;
        const int first = RavixSim_plug (RavixSimModelFull);
        window = std::make_unique<MainWindow> ("Ravix App");
        auto& main = window->getMainContent();
        ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));
        settle (200);
        auto& manager = main.getContentComponent().getMicProfileManager();
        ASSERT_FALSE (manager.getCurrentProfile()->isDirty());

        DefaultFiles::writeDefaultMicProfiles (getMicProfilesFolder());
        RavixSim_injectFault (first, RavixSimFaultRemovalDuringCommand, 0, 0x801, 0, 1);
        ASSERT_TRUE (
            manager.loadMicProfile (getMicProfilesFolder().getChildFile ("Ravix - Condenser.ravixMicProfile")));
        ASSERT_TRUE (eventually ([&] { return boxes.size() == 1 && (boxClosed || ! replug); }));
        if (replug)
            ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }));
        else
            ASSERT_TRUE (eventually ([&] { return ! main.isDeviceConnected(); }));
        settle (300);
        EXPECT_FALSE (manager.getCurrentProfile()->isDirty());
        EXPECT_FALSE (UserSettings::get().getBoolValue (SettingKeys::isMicProfileDirty, true));

        // The user's own change still counts.
        main.getModelRoot()->getChildWithName ("dspTree").setProperty ("MIC_COMP_RATIO", 4, nullptr);
        EXPECT_TRUE (manager.getCurrentProfile()->isDirty());
        window.reset();
        RavixSim_reset();
        ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
    }
}
} // namespace
