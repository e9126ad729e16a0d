/*
 * Drives a VirtualMixer and checks the mutes, fader assignments, levels and routing cells that
 * result, then checks which scribble picture files are accepted. The fixture connects a product,
 * builds the mixer on a bare value tree, opens the routes and puts four strips on faders. Tests
 * then press and release buttons, read the mixer's state or a routing matrix, and compare the
 * listener's recorded text. The connected product and the user settings outlive a test, so they
 * are put back afterwards.
 */
#include "FixtureModel.h"

#include "core/AppFolders.h"
#include "device/transport/BusConfig.h"
#include "device/control/ScribblePicture.h"
#include "device/control/VirtualMixer.h"
#include "core/SettingKeys.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

// The mixer model on its own: decisions are recorded from the listener, time is the test's
// (a hold is the mute's timer firing).
namespace
{
const auto& virtualMixerEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

// Turns each callback into a short text in order of arrival, so one string comparison checks which
// callbacks came, with what arguments and in what order.
struct RecordedDecisions : MixerListener
{
    void channelMuteChanged (int32_t channel) override { add ("channel mute", channel); }
    void muteStateChanged (int32_t index) override { add ("mute state", index); }
    void muteReleased (int32_t index) override { add ("released", index); }
    void muteFunctionChanged (int32_t index) override { add ("function", index); }
    void levelChanged (int32_t channel, int32_t mix) override { add ("level", channel, mix); }
    void faderAssignmentChanged (int32_t index) override { add ("fader", index); }

    void add (const char* what, int a, int b = -1)
    {
        decisions.add (juce::String (what) + " " + juce::String (a)
                       + (b >= 0 ? " " + juce::String (b) : juce::String()));
    }
    // Empties the list while reading it, so a test that skips a take sees the earlier entries in
    // its next comparison.
    juce::String take() { return std::exchange (decisions, {}).joinIntoString (", "); }

    juce::StringArray decisions;
};

// Mic, chat, music and game on faders 1-4, every input routed to every output.
class MixerModel : public ::testing::Test
{
protected:
    explicit MixerModel (int productId = kelva::dice::kProductIdFull)
    {
        // The product is state outside the fixture and is set before the model and mixer are
        // built; the destructor sets it back to 0.
        setConnectedProduct (productId);
        model = std::make_unique<ValueTreeInterface> (root);
        mixer = std::make_unique<VirtualMixer> (*model);
        mixer->setListener (&decisions);
        for (const auto* input : { "mic", "lineIn", "console", "system", "game", "chat", "music", "sample" })
            for (const auto* output : { "HP", "Stream", "Chat", "LineOut" })
                mixer->setRequestedRoute (juce::String (input) + "To" + output, 0x2000);
        // Indexed by fader minus one: fader 1 gets strip 0, fader 2 strip 5, fader 3 strip 7 and
        // fader 4 strip 4. These strip numbers appear in the expected texts below.
        const int strips[] { 0, 5, 7, 4 };
        for (int fader = 1; fader <= 4; ++fader)
        {
            mixer->assignFader (strips[fader - 1], fader, false);
            // The two mixes get different levels, so a restored 200 or 100 also shows which mix it
            // came from. The false arguments leave no entry in the recorded decisions.
            mixer->setStripLevel (strips[fader - 1], 0, 200, false);
            mixer->setStripLevel (strips[fader - 1], 1, 100, false);
        }
    }
    ~MixerModel() override { setConnectedProduct (0); }

    void click (int index)
    {
        mixer->muteButtonPressed (index);
        mixer->muteButtonReleased (index);
    }

    void hold (int index)
    {
        // The timer callback is called by hand instead of waiting. It acts as the release, and
        // takeReleaseSuppression then tells whether the real release must be dropped. A failed
        // assertion here leaves only this helper, not the calling test.
        mixer->muteButtonPressed (index);
        ASSERT_TRUE (mixer->getMute (index)->isTimerRunning());
        mixer->getMute (index)->timerCallback();
        if (! mixer->takeReleaseSuppression())
            mixer->muteButtonReleased (index);
    }

    VirtualMixer::RoutingMatrix routing()
    {
        VirtualMixer::RoutingMatrix matrix {};
        mixer->writeFaderRouting (matrix);
        return matrix;
    }

    juce::ValueTree root { "ROOT" };
    std::unique_ptr<ValueTreeInterface> model;
    std::unique_ptr<VirtualMixer> mixer;
    RecordedDecisions decisions;
};

struct MiniMixerModel : MixerModel
{
    MiniMixerModel() : MixerModel (kelva::dice::kProductIdMini) {}
};
} // namespace

TEST_F (MixerModel, PressTogglesHoldMutesByHoldAndTheNextPressClears)
{
    click (3);
    EXPECT_EQ (mixer->getMute (3)->getState(), 1);
    EXPECT_TRUE (mixer->isStripMuted (7));
    EXPECT_EQ (mixer->getStrip (7)->levels.getLevel (0), 0); // parked on the full-size model
    EXPECT_EQ (decisions.take(), "level 7 0, level 7 1, released 3");
    click (3);
    EXPECT_EQ (mixer->getStrip (7)->levels.getLevel (0), 200);
    decisions.take();

    // The timer acts as the release; the physical release that follows is swallowed.
    hold (3);
    EXPECT_EQ (mixer->getMute (3)->getState(), 2);
    EXPECT_EQ (decisions.take(), "level 7 0, level 7 1, released 3");
    // The hold helper already took the suppression, and taking it clears it, so a second take
    // gives false.
    EXPECT_FALSE (mixer->takeReleaseSuppression());

    // A press on a held mute starts no timer and clears it on release.
    mixer->muteButtonPressed (3);
    EXPECT_FALSE (mixer->getMute (3)->isTimerRunning());
    mixer->muteButtonReleased (3);
    EXPECT_EQ (mixer->getMute (3)->getState(), 0);
    EXPECT_EQ (mixer->getStrip (7)->levels.getLevel (1), 100);
}

TEST_F (MixerModel, CoughButtonHoldsOrToggles)
{
    mixer->muteButtonPressed (5);
    EXPECT_TRUE (mixer->isStripMuted (0)); // held down: the mic is muted while held
    mixer->muteButtonReleased (5);
    EXPECT_FALSE (mixer->isStripMuted (0));
    // One state change for the press and one for the release. No level entry appears, unlike with
    // a fader's mute on this model.
    EXPECT_EQ (decisions.take(), "mute state 5, mute state 5, released 5");

    mixer->setCoughToggleMode (true);
    click (5);
    EXPECT_TRUE (mixer->isStripMuted (0));
    hold (5); // from 1, a hold gives 2
    EXPECT_EQ (mixer->getCoughMute().getState(), 2);
    EXPECT_TRUE (mixer->isStripMuted (0));
}

TEST_F (MixerModel, EffectiveRoutingOfEachMuteFunction)
{
    constexpr uint16_t untouched = 0x7777;
    // Function 0 names no column and is handled apart below. Function 2 closes column 4, so fader
    // 4's row 10 must read 0 there and 0x2000 in columns 0, 2 and 8.
    const int columnOf[] { -1, 2, 4, 0, 8 }; // the output each function holds back
    for (int function = 0; function <= 4; ++function)
    {
        for (const int index : { 1, 4 }) // the mic, and the game as any other input
        {
            mixer->setMuteFunction (index, function, false);
            click (index);
            // Filled with a value that is neither an open nor a closed route, so a cell that was
            // written differs from one left alone.
            VirtualMixer::RoutingMatrix matrix;
            for (auto& row : matrix)
                row.fill (untouched);
            mixer->writeMuteRouting (matrix, index);

            const int row = index == 1 ? 2 : 10;
            for (const int column : { 0, 2, 4, 8 })
            {
                // Muting everything: the mic loses every route; another input keeps its cells
                // and is silenced by its channel mute instead.
                uint16_t expected = column == columnOf[function] ? 0 : 0x2000;
                if (function == 0)
                    expected = index == 1 ? 0 : untouched;
                EXPECT_EQ (matrix[(size_t) row][(size_t) column], expected)
                    << "function " << function << " fader " << index << " column " << column;
                EXPECT_EQ (matrix[(size_t) row + 1][(size_t) column + 1], expected);
            }
            // Only function 0 mutes the strip itself; functions 1 to 4 must leave it unmuted.
            EXPECT_EQ (mixer->isStripMuted (index == 1 ? 0 : 4), function == 0) << function;
            EXPECT_EQ (matrix[(size_t) row][6], untouched) << "the sampler column is never written";
            click (index);
        }
    }
}

TEST_F (MixerModel, MutingTheChatToPhonesKeepsTheMicFromTheChat)
{
    struct Case
    {
        int function;
        bool voiceChatMutesMic;
        uint16_t micToChat;
    };
    // With the rule on, holding the chat back from column 0 or from everything also closes the mic
    // to the chat; function 1 does not. With the rule off, function 3 leaves the mic's cell at
    // 0x2000.
    const Case cases[] { { 3, true, 0 }, { 1, true, 0x2000 }, { 0, true, 0 }, { 3, false, 0x2000 } };
    for (const auto& c : cases)
    {
        UserSettings::get().setValue (SettingKeys::voiceChatMuteMutesMic, c.voiceChatMutesMic);
        // Called directly, so the mixer takes up the new setting before the click rather than when
        // a change message is delivered.
        mixer->changeListenerCallback (&UserSettings::get());
        mixer->setMuteFunction (2, c.function, false);
        click (2);
        EXPECT_EQ (routing()[2][4], c.micToChat) << "function " << c.function << " rule " << c.voiceChatMutesMic;
        click (2);
        EXPECT_EQ (routing()[2][4], 0x2000) << "unmuted again";
    }
    // The settings object is shared, so the key is removed for the tests that follow.
    UserSettings::get().removeValue (SettingKeys::voiceChatMuteMutesMic);
}

TEST_F (MixerModel, AssigningAFaderTheStripOfAnotherExchangesThem)
{
    mixer->assignFader (4, 2, true); // the game, on fader 4, to fader 2
    EXPECT_EQ (mixer->getStripOnFader (2)->getDeviceChannel(), 4);
    EXPECT_EQ (mixer->getStripOnFader (4)->getDeviceChannel(), 5);
    EXPECT_EQ (mixer->getStrip (5)->getFaderIndex(), 4);
    EXPECT_EQ (decisions.take(), "fader 2, fader 4");

    // A strip from no fader replaces a muted one, which is unmuted and gets its levels back.
    click (3);
    decisions.take();
    mixer->assignFader (1, 3, true);
    EXPECT_EQ (mixer->getStrip (7)->getFaderIndex(), -1);
    EXPECT_EQ (mixer->getStrip (7)->mute.getState(), 0);
    EXPECT_EQ (mixer->getStrip (7)->levels.getLevel (0), 200);
    // The unmute is told before the reassignment and the level after it. Strip 7 ends on no fader,
    // shown as -1.
    EXPECT_EQ (decisions.take(), "channel mute 7, fader 3, level 7 0");
}

TEST_F (MixerModel, TheMicMonitorIsAStripOfItsOwn)
{
    const struct
    {
        int strip, channel;
        bool singleMix;
    } strips[] { { 0, 0, false }, { 7, 7, false }, { 8, 8, true }, { 9, 10, true }, { 10, 9, true } };
    // Strips 9 and 10 cross over: strip 9 is channel 10 and strip 10 is channel 9, so a strip
    // number can't be used as a channel number. Strips 8 to 10 have a single mix.
    for (const auto& s : strips)
    {
        EXPECT_EQ (VirtualMixer::channelOfStrip (s.strip), s.channel) << s.strip;
        EXPECT_EQ (VirtualMixer::stripOfChannel (s.channel), s.strip) << s.channel;
        EXPECT_EQ (VirtualMixer::hasSingleMix (s.strip), s.singleMix) << s.strip;
    }
    EXPECT_EQ (VirtualMixer::stripOfChannel (11), -1);

    mixer->setStripLevel (VirtualMixer::kMicMonitorStrip, 0, 90, false);
    mixer->assignFader (VirtualMixer::kMicMonitorStrip, 2, true);
    EXPECT_EQ (mixer->getStripOnFader (2)->getDeviceChannel(), 9);
    EXPECT_EQ (mixer->getStrip (5)->getFaderIndex(), -1);
    EXPECT_EQ (decisions.take(), "fader 2, level 5 0");

    // Muted entirely: parked like any strip; no routes of its own change.
    const auto before = routing();
    click (2);
    EXPECT_TRUE (mixer->isStripMuted (VirtualMixer::kMicMonitorStrip));
    EXPECT_EQ (mixer->getStrip (VirtualMixer::kMicMonitorStrip)->levels.getLevel (0), 0);
    EXPECT_EQ (routing(), before);
    click (2);
    EXPECT_EQ (mixer->getStrip (VirtualMixer::kMicMonitorStrip)->levels.getLevel (0), 90);

    std::map<int32_t, int32_t> mixA, mixB;
    mixer->fillLevels (mixA, 0);
    mixer->fillLevels (mixB, 1);
    // Levels are keyed by channel, so the monitor appears under 9. Channels 8 and 9 are absent
    // from mix 1, and count is used there because reading with brackets would insert them.
    EXPECT_EQ (mixA[9], 90);
    EXPECT_EQ (mixB.count (9), 0u);
    EXPECT_EQ (mixB.count (8), 0u);
}

TEST_F (MixerModel, UnknownRoutesChangeNothing)
{
    const auto before = routing();
    mixer->setRequestedRoute ("micToStream", 0);
    // Shows that closing a known route does alter the matrix; without it the equalities below
    // would also hold for a setter that does nothing.
    EXPECT_NE (routing(), before);
    for (const auto* name : { "bleepToStream", "micToNowhere", "micStream" })
    {
        const auto now = routing();
        mixer->setRequestedRoute (name, 0);
        EXPECT_EQ (routing(), now) << name;
    }
}

TEST_F (MiniMixerModel, ParkingKeepsTheLevelsAndTellsNoLevels)
{
    click (3);
    EXPECT_TRUE (mixer->isStripMuted (7));
    // On the full-size model this level would read 0; here the mute leaves it at 200, and only the
    // releases are reported.
    EXPECT_EQ (mixer->getStrip (7)->levels.getLevel (0), 200);
    hold (4);
    EXPECT_EQ (decisions.take(), "released 3, released 4");
}

TEST (ScribblePicture, OnlyBareFileNamesAreRead)
{
    for (const auto* name : { "scribble1.png", "my picture.jpg", "..hidden.png" })
        EXPECT_TRUE (ScribblePicture::isBareFileName (name)) << name;
    for (const auto* name : { "", "..", ".", ". .", "../scribble1.png", "sub/scribble1.png", "C:scribble1.png",
                              "C:\\pictures\\scribble1.png", "\\\\server\\share\\scribble1.png", "~root" })
        EXPECT_FALSE (ScribblePicture::isBareFileName (name)) << name;
    // The number in the name counts from 1 and the index from 0; a name without one gives -1.
    EXPECT_EQ (ScribblePicture::stripIndex ("scribble4.png"), 3);
    EXPECT_EQ (ScribblePicture::stripIndex ("picture.png"), -1);
}

TEST (ScribblePicture, HugeOrIrregularPicturesAreRefusedWithAMessageBeforeDecoding)
{
    juce::StringArray warnings;
    // The handler refers to the local list, so the former handler has to be back before this test
    // ends.
    const auto previous = AppFolders::setWarningHandler (
        [&] (const juce::String& title, const juce::String& text) { warnings.add (title + ": " + text); });
    const auto folder = getAppDataFolder();

    // A valid header declaring 40000 x 40000 pixels: decoding it took 2 GB and 25 s.
    const juce::uint8 huge[] { 0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                               'R',  0,   0,   0x9c, 0x40, 0,    0,    0x9c, 0x40, 8, 6, 0,  0,   0 };
    // The bytes end after the header fields, with no pixel data behind them. Width and height are
    // each big-endian 0x9c40, which is 40000.
    ASSERT_TRUE (folder.getChildFile ("scribble1.png").replaceWithData (huge, sizeof (huge)));
    ASSERT_TRUE (folder.getChildFile ("scribble2.png").createDirectory().wasOk());
    juce::Image fitting (juce::Image::ARGB, 156, 64, true);
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (fitting, png));
    ASSERT_TRUE (folder.getChildFile ("scribble3.png").replaceWithData (png.getData(), png.getDataSize()));

    const struct
    {
        const char* name;
        const char* refusal; // empty when no message is due
        size_t bitmapSize;
    } cases[] {
        { "scribble1.png", "40000 x 40000", 0 },
        { "scribble2.png", "not a regular file", 0 },
        { "scribble3.png", "", 1024 },
        { "scribble4.png", "", 0 }, // missing: nothing to show, nothing to say
    };
    for (const auto& c : cases)
    {
        warnings.clear();
        const auto bitmap = ScribblePicture::loadBitmap (c.name);
        EXPECT_EQ (bitmap.getSize(), c.bitmapSize) << c.name;
        if (juce::String (c.refusal).isEmpty())
            EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");
        else
        {
            EXPECT_EQ (warnings.size(), 1) << c.name;
            EXPECT_TRUE (warnings.joinIntoString ("\n").contains (c.refusal)) << c.name;
        }
    }
    AppFolders::setWarningHandler (previous);
    // This entry is a folder, and removing it frees the name for a picture file.
    folder.getChildFile ("scribble2.png").deleteRecursively();
}
