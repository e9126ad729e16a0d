/*
 * Saves a changed profile, loads it over a live model and checks the result on a simulated device.
 * The fixture's connect() plugs in the device, attaches the interface and builds the bridge, the
 * host and the browser on one shared model, so it has to run first in each test. Changes that the
 * load makes to the model reach the device through the bridge. One test checks that nothing is
 * sent during the merge and compares the commands that follow with a golden trace; the other reads
 * the device's final state.
 */
#include "ProfileLoadHost.h"

#include "library/BrowserComponent.h"

#include "core/AppFolders.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/VendorCommand.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "device/transport/BusConfig.h"
#include "testing/GoldenFile.h"
#include "testing/ProgramEnvironment.h"

#include <algorithm>

namespace
{
const auto& profileSimHome = programEnvironment<ThrowAwayHomeEnvironment>();

// Counts the device's commands each time the merge changes the watched tree.
struct CommandsDuringMerge : juce::ValueTree::Listener
{
    // JUCE keeps listeners with the ValueTree object they were added to, not with the shared data.
    // The copy held here therefore has to live as long as the listening, and the destructor
    // unregisters from the same object.
    CommandsDuringMerge (juce::ValueTree t, int simDevice) : tree (t), device (simDevice) { tree.addListener (this); }
    ~CommandsDuringMerge() override { tree.removeListener (this); }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
    {
        // Takes the device's total at the moment of the change, so a command sent between two
        // changes shows up in the next number.
        counts.add (RavixSim_commandCount (device));
    }
    juce::ValueTree tree;
    int device;
    juce::Array<int> counts;
};

class ProfileLoadSim : public SimulatedDeviceSession
{
protected:
    void TearDown() override
    {
        // Goes from user to used: the browser is a child of the host, the host shares ownership of
        // the bridge, and the bridge's callback reads dice, so all three are gone before the base
        // class tears down.
        browser.reset();
        host.reset();
        bridge.reset();
        SimulatedDeviceSession::TearDown();
    }

    void connect()
    {
        // The device is plugged in and the product chosen before the interface attaches, so that
        // attachDevice() has something to find.
        device = RavixSim_plug (RavixSimModelFull);
        setConnectedProduct (kelva::dice::kProductIdFull);
        auto& deviceInterface = createInterface();
        deviceInterface.attachDevice();
        ASSERT_TRUE (deviceInterface.hasDevice());
        bridge = std::make_shared<ControlValueChangeListener> ([this] { return dice.get(); }, *model);
        bridge->setDeviceConnected (true);
        bridge->flushPendingChanges();
        host = std::make_unique<ProfileLoadHost> (bridge);
        browser = std::make_unique<BrowserComponent> (model);
        host->addAndMakeVisible (*browser);
        browser->addActionListener (this);
    }

    std::shared_ptr<juce::ValueTree> model = std::make_shared<juce::ValueTree> (makeFixtureModel());
    std::shared_ptr<ControlValueChangeListener> bridge;
    std::unique_ptr<ProfileLoadHost> host;
    std::unique_ptr<BrowserComponent> browser;
    int device = -1;
};

juce::ValueTree changedProfile()
{
    auto profile = makeFixtureModel();
    auto mixer = profile.getChildWithName ("mixerTree");
    // Setting a property that exists changes neither the number nor the order of the properties,
    // so looping by index while writing is sound.
    for (int i = 0; i < mixer.getNumProperties(); ++i)
        if (mixer.getPropertyName (i).toString().endsWith ("Level"))
            mixer.setProperty (mixer.getPropertyName (i), 120, nullptr);
    profile.getOrCreateChildWithName ("mute1", nullptr).setProperty ("mute1colour0", "FF00FF00", nullptr);
    return profile;
}

// A strip picture twice the strip's size: a frame around a black middle.
void writeStripPicture (const juce::File& file, juce::Colour frame)
{
    // The black area leaves a frame 40 wide at the sides (312 - 40 - 232 = 40) and 20 high at top
    // and bottom (128 - 20 - 88 = 20). At half size that is 20 and 10 pixels on the strip.
    juce::Image picture (juce::Image::ARGB, 312, 128, true);
    juce::Graphics g (picture);
    g.fillAll (frame);
    g.setColour (juce::Colours::black);
    g.fillRect (40, 20, 232, 88);
    // A FileOutputStream appends to an existing file, so without this a second picture of the same
    // name would end up behind the first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (picture, stream);
}
} // namespace

TEST_F (ProfileLoadSim, TheWholeModelGoesToTheDeviceInOneHeldPush)
{
    connect();
    for (int n = 1; n <= 4; ++n)
        getAppDataFolder().getChildFile ("scribble" + juce::String (n) + ".png").replaceWithText ("picture");
    const auto file = getProfilesFolder().getChildFile ("Show.ravix");
    ASSERT_TRUE (browser->saveProfile (file, changedProfile(), getAppDataFolder())) << browser->getLastError();
    settle (30);
    // What connecting and saving sent has settled by now, and clearing the log leaves only the
    // commands of the load for the checks below.
    RavixSim_clearCommandLog (device);

    CommandsDuringMerge during (model->getChildWithName ("mixerTree"), device);
    ASSERT_TRUE (browser->loadProfile (file.getFullPathName(), *model, getAppDataFolder(), true))
        << browser->getLastError();
    // Shows that the merge did touch the watched tree. It also has to stop the test, because
    // max_element on an empty list would return an end pointer that must not be read.
    ASSERT_FALSE (during.counts.isEmpty());
    // A highest count of 0 means that no command had reached the device at any of the changes.
    EXPECT_EQ (*std::max_element (during.counts.begin(), during.counts.end()), 0) << "sending held during the merge";

    settle (30);
    const auto commands = vendorCommands (device);
    expectGoldenText (juce::File (RAVIX_LIBRARY_GOLDEN_DIR).getChildFile ("profile_push.trace"),
                      traceText (commands) + "\n");
    const auto countOf = [&commands] (VendorCommand category) {
        return std::count_if (commands.begin(), commands.end(),
                              [category] (const auto& c) { return c.category == (int32_t) category; });
    };
    // These two counts hold whatever the golden file contains, so a trace without levels or mutes
    // cannot pass.
    EXPECT_GT (countOf (VendorCommand::level), 0);
    EXPECT_GT (countOf (VendorCommand::muteRouting), 0) << "the mutes rebuilt at the end of the load";

    // Exactly one start and one end, in that order; a repeated or missing call would change the
    // list.
    EXPECT_EQ (host->streamDeckFlags, juce::Array<bool> (true, false));
    EXPECT_FALSE (bridge->isProfileLoading());
    // True only if the hold was released and the bridge's loading flag cleared, as the host
    // combines both with the switch.
    EXPECT_TRUE (bridge->isSendingEnabled());
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::lastLoadedProfile), "Show.ravix");
    // The message may arrive after loadProfile() has returned, so it is waited for.
    EXPECT_TRUE (eventually ([this] { return messages.contains ("Profile Loaded"); }));
}

// The device ends up as the profile says, not as the live model had it: every kind of state the
// push carries is read back from the simulated device.
TEST_F (ProfileLoadSim, TheDeviceHoldsTheLoadedProfilesColoursRoutingLevelsAndPictures)
{
    connect();
    auto profile = changedProfile();
    auto mixer = profile.getChildWithName ("mixerTree");
    // Differs from the 120 that changedProfile() gives the other levels, so a value sent to the
    // wrong channel would be noticed.
    mixer.setProperty ("chatLevel", 97, nullptr);
    mixer.setProperty ("micToStream", 0, nullptr);
    mixer.setProperty ("sampleToLineOut", 8192, nullptr);
    auto scribble = profile.getOrCreateChildWithName ("scribble1", nullptr);
    scribble.setProperty ("scribble1colour0", "FF123456", nullptr);
    scribble.setProperty ("scribble1bitmap", "scribble1.png", nullptr);
    const auto picture = [] (int n) {
        return getAppDataFolder().getChildFile ("scribble" + juce::String (n) + ".png");
    };
    writeStripPicture (picture (1), juce::Colours::white);
    for (int n = 2; n <= 4; ++n)
        picture (n).replaceWithText ("picture");
    const auto file = getProfilesFolder().getChildFile ("Stage.ravix");
    // Saved while scribble1.png still has its white frame. The file is overwritten with a black
    // picture next, so white on the device after the load can come only from the saved profile.
    ASSERT_TRUE (browser->saveProfile (file, profile, getAppDataFolder())) << browser->getLastError();

    // The live strip shows an all-black picture, so only the profile's gives a white frame.
    writeStripPicture (picture (1), juce::Colours::black);
    model->getOrCreateChildWithName ("scribble1", nullptr).setProperty ("scribble1bitmap", "scribble1.png", nullptr);
    settle (30);
    // Index 14 is row 0, column 14, the pixel expected to be 1 after the load. Reading 0 here
    // proves that the load is what changes it.
    ASSERT_EQ (deviceState (device, RavixSimStateScribblePixel, 14), 0);

    ASSERT_TRUE (browser->loadProfile (file.getFullPathName(), *model, getAppDataFolder(), false))
        << browser->getLastError();
    settle (30);
    // Routing cells are numbered row by row with 13 to a row, so cell (16, 8) is 16 * 13 + 8 =
    // 216.
    const auto cell = [] (uint32_t row, uint32_t column) { return row * 13 + column; };
    // The row goes above the low eight bits and the column into them: pixel (32, 78) is 32 * 256 +
    // 78 = 8270, the middle of the strip.
    const auto pixel = [] (uint32_t row, uint32_t column) { return row << 8 | column; };
    // Expected values are in the device's form: the routing value 8192 reads back as 0x2000, and
    // the colour FF123456 as 0x123456 without its alpha. A stereo route is checked in two cells,
    // one for each side.
    const struct
    {
        int item;
        uint32_t index;
        int32_t expected;
        const char* what;
    } checks[] {
        { RavixSimStateLevel, 0, 120, "mic level" },
        { RavixSimStateLevel, 5, 97, "chat level" },
        { RavixSimStateLevel, 7, 120, "music level" },
        { RavixSimStateRoutingCell, cell (2, 2), 0, "mic off the stream, left" },
        { RavixSimStateRoutingCell, cell (3, 3), 0, "mic off the stream, right" },
        { RavixSimStateRoutingCell, cell (16, 8), 0x2000, "samples to the line out, left" },
        { RavixSimStateRoutingCell, cell (17, 9), 0x2000, "samples to the line out, right" },
        { RavixSimStateColour, 0, 0x123456, "first strip colour" },
        { RavixSimStateColour, 12, 0x00FF00, "first mute button colour" },
        { RavixSimStateScribblePixel, pixel (0, 14), 1, "first strip, white frame" },
        { RavixSimStateScribblePixel, pixel (32, 78), 0, "first strip, black middle" },
    };
    for (const auto& check : checks)
        EXPECT_EQ (deviceState (device, check.item, check.index), check.expected) << check.what;
}
