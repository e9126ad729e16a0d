/*
 * Checks the fader settings of the CONFIGURE tab on small models built in code: the sources and
 * mute functions a choice writes, what the lists show when the model changes, and the lock that
 * ties a mini's faders to their printed labels. The trees are found by name, with sources in
 * "FaderMeter0" to "FaderMeter3" and functions in "mute1" to "mute4". Where PageWriteLog is
 * attached decides what it hears: after the page is built, the start-up writes do not count.
 */
#include "MixerTestSupport.h"

#include "pages/mixer/CoughSwearConfig.h"

#include "core/SettingKeys.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/ValueTreeInterface.h"
#include "device/control/tests/FixtureModel.h"
#include "device/transport/BusConfig.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const auto& faderSettingsEnvironment = programEnvironment<LookTestEnvironment>();

constexpr int kMissing = -1;

// A model whose four faders hold the given sources (kMissing: no "listIndex" at all) and
// whose mute buttons hold the given functions.
juce::ValueTree makeFaderModel (std::array<int, 4> sources, std::array<const char*, 4> functions = {})
{
    juce::ValueTree root { ModelTree::rootType };
    // The two names count differently: the fader at index 1 has its source in "FaderMeter1" and
    // its function in "mute2". When the functions are left out their pointers are null, and no
    // mute tree gets a function property.
    for (int k = 0; k < 4; ++k)
    {
        auto fader = childOf (root, "FaderMeter" + juce::String (k));
        if (sources[(size_t) k] != kMissing)
            fader.setProperty ("FaderMeter" + juce::String (k) + "listIndex", sources[(size_t) k], nullptr);
        auto mute = childOf (root, "mute" + juce::String (k + 1));
        if (functions[(size_t) k] != nullptr)
            mute.setProperty ("mute" + juce::String (k + 1) + "Function", functions[(size_t) k], nullptr);
    }
    return root;
}

// Gives a void var when the tree or the property is missing. Cast to int that reads as 0, the same
// as the first source, so a missing index cannot be told apart after the cast.
juce::var listIndexOf (juce::ValueTree root, int fader)
{
    return root.getChildWithName ("FaderMeter"
                                  + juce::String (fader))["FaderMeter" + juce::String (fader) + "listIndex"];
}

// A missing function comes back as an empty string. The name takes fader + 1, since the mute trees
// count from 1.
juce::String functionOf (juce::ValueTree root, int fader)
{
    return root.getChildWithName ("mute" + juce::String (fader + 1))["mute" + juce::String (fader + 1) + "Function"];
}

// The items of a list that are switched on.
std::vector<int> shownItems (StaticItemListComponent& list)
{
    std::vector<int> on;
    for (int i = 0; i < list.getNumItems(); ++i)
        if (list.getItem (i)->getToggleState())
            on.push_back (i);
    return on;
}

// Collects the disabled items and checks on the way that their look and behaviour agree: a
// disabled item is drawn at 0.6 opacity and lets clicks pass, an enabled one is fully opaque.
std::vector<int> disabledOptions (StaticItemListComponent& list)
{
    std::vector<int> disabled;
    for (int i = 0; i < list.getNumItems(); ++i)
    {
        auto* item = list.getItem (i);
        if (! item->isEnabled())
        {
            disabled.push_back (i);
            EXPECT_FLOAT_EQ (item->getAlpha(), 0.6f);
            // Both start as true, so the check passes only if the item really reports false for
            // itself and for its children.
            bool clicks = true, childClicks = true;
            item->getInterceptsMouseClicks (clicks, childClicks);
            EXPECT_FALSE (clicks || childClicks);
        }
        else
        {
            EXPECT_FLOAT_EQ (item->getAlpha(), 1.0f);
        }
    }
    return disabled;
}

// The page's writes: every listener but the page hears them, the page's own lists do not move.
struct PageWriteLog : ModelWriteLog
{
    using ModelWriteLog::ModelWriteLog;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
    {
        ModelWriteLog::valueTreePropertyChanged (tree, property);
        // The text of a write looks the same for the number 2 and the string "2", so the type is
        // recorded separately, one entry for each write.
        integers.push_back (tree[property].isInt());
    }
    std::vector<bool> integers;
};

// Every test starts unlocked with a full-size device. A test that needs the lock or the mini
// overwrites these settings before it builds its page, because the page reads them during
// construction.
class FaderPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiScale = 1.0f;
        UserSettings::get().setValue (SettingKeys::MiniLockFadersToLabels, false);
        UserSettings::get().setValue (SettingKeys::connectedProdID, kelva::dice::kProductIdFull);
    }
    void TearDown() override { setConnectedProduct (0); }
};

using Writes = std::vector<std::string>;
} // namespace

TEST_F (FaderPage, ChoosingASourceSwapsWithTheFirstFaderThatHeldIt)
{
    // The old source of the chosen fader goes to the first other fader that holds the new one, and
    // that write comes first. With 0, 1, 2, 2 and source 2 chosen for fader 1, the third fader
    // gets 0 and the fourth keeps its 2. A fader without a source has nothing to hand over, so two
    // faders then share one.
    const struct
    {
        const char* what;
        std::array<int, 4> before;
        int channel, source;
        std::array<int, 4> after;
        Writes writes;
    } cases[] {
        { "music for fader 2 while fader 3 shows music",
          { 0, 1, 2, 3 },
          1,
          2,
          { 0, 2, 1, 3 },
          { "FaderMeter2.FaderMeter2listIndex=1", "FaderMeter1.FaderMeter1listIndex=2" } },
        { "only the first other fader with the source changes",
          { 0, 1, 2, 2 },
          0,
          2,
          { 2, 1, 0, 2 },
          { "FaderMeter2.FaderMeter2listIndex=0", "FaderMeter0.FaderMeter0listIndex=2" } },
        { "a fader without a source takes it and shares it",
          { 0, kMissing, 2, 3 },
          1,
          2,
          { 0, 2, 2, 3 },
          { "FaderMeter1.FaderMeter1listIndex=2" } },
        { "a source nobody holds", { 0, 1, 2, 3 }, 3, 7, { 0, 1, 2, 7 }, { "FaderMeter3.FaderMeter3listIndex=7" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto root = makeFaderModel (c.before);
        FaderSettings page (root);
        // The channel is chosen before the log is attached, so that only the choice of the source
        // is compared.
        page.getChannelsList().selectItem (c.channel, juce::sendNotification);
        PageWriteLog log (root);
        page.getInputsList().selectItem (c.source, juce::sendNotification);

        EXPECT_EQ (log.writes, c.writes);
        // All sources must be written as integers, not as text.
        EXPECT_EQ (log.integers, std::vector<bool> (c.writes.size(), true));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ ((int) listIndexOf (root, k), c.after[(size_t) k]) << k;
        EXPECT_EQ (shownItems (page.getInputsList()), std::vector<int> { c.source });
    }
}

TEST_F (FaderPage, MuteOptionsFollowTheSource)
{
    // Sources 8 and 9 leave only "Mute All" open, source 1 rules out option 2, and source 3 allows
    // every option. A function that its source rules out is replaced by "Mute All", written after
    // the source; a function that is still allowed stays without a write.
    const struct
    {
        const char* what;
        int source;
        const char* function;
        bool bySource; // chosen in the source list, else found when its channel is chosen
        std::vector<int> shown, disabled;
        Writes writes;
    } cases[] {
        { "headphone while muting to the stream",
          8,
          "Mute to Stream",
          true,
          { 0 },
          { 1, 2, 3, 4 },
          { "FaderMeter1.FaderMeter1listIndex=8", "mute2.mute2Function=Mute All" } },
        { "line out while muting to the phones",
          9,
          "Mute to Phones",
          true,
          { 0 },
          { 1, 2, 3, 4 },
          { "FaderMeter1.FaderMeter1listIndex=9", "mute2.mute2Function=Mute All" } },
        { "headphone already muting all",
          8,
          "Mute All",
          true,
          { 0 },
          { 1, 2, 3, 4 },
          { "FaderMeter1.FaderMeter1listIndex=8" } },
        { "chat muting to the chat mic",
          1,
          "Mute to Chat Mic",
          false,
          { 0 },
          { 2 },
          { "mute2.mute2Function=Mute All" } },
        { "chat muting to the stream", 1, "Mute to Stream", false, { 1 }, { 2 }, {} },
        { "game muting to the phones", 3, "Mute to Phones", true, { 3 }, {}, { "FaderMeter1.FaderMeter1listIndex=3" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Fader 2 starts on source 4 when the source is to be chosen, so that the choice is a
        // change. No other fader holds one of the chosen sources, which keeps swap writes out of
        // the log.
        auto root = makeFaderModel ({ 0, c.bySource ? 4 : c.source, 2, 5 }, { "All", c.function, "All", "All" });
        FaderSettings page (root);
        // Attached before the channel is chosen, because for a source that is already stored this
        // choice alone brings the correction to "Mute All".
        PageWriteLog log (root);
        page.getChannelsList().selectItem (1, juce::sendNotification);
        if (c.bySource)
            page.getInputsList().selectItem (c.source, juce::sendNotification);

        EXPECT_EQ (log.writes, c.writes);
        EXPECT_EQ (shownItems (page.getMuteOptionsList()), c.shown);
        EXPECT_EQ (disabledOptions (page.getMuteOptionsList()), c.disabled);
    }
}

TEST_F (FaderPage, MuteFunctionTextsShowTheirOption)
{
    // Several texts can stand for one option: "All" and an empty text both show option 0. A text
    // the page does not know leaves the selection alone.
    const struct
    {
        const char* function;
        int shown; // -1: the selection stays as it was
    } cases[] {
        { "All", 0 },     { "", 0 }, { "Mute to Voice Chat", 2 }, { "Mute to Phones", 3 }, { "Mute to Stream", 1 },
        { "Whisper", -1 }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.function);
        // The channel on show starts on "Mute to Line Out", option 4. No known text in the table
        // leads there, so a selection that moved can be told from one that stayed.
        const int before = 4;
        const int expected = c.shown >= 0 ? c.shown : before;

        // Arriving from the model for the channel on show.
        auto root = makeFaderModel ({ 0, 1, 2, 3 }, { "Mute to Line Out", "All", "All", "All" });
        FaderSettings page (root);
        PageWriteLog log (root);
        root.getChildWithName ("mute1").setProperty ("mute1Function", c.function, nullptr);
        EXPECT_EQ (shownItems (page.getMuteOptionsList()), std::vector<int> { expected });
        // The single write is the one made by the test, so the page followed the model without
        // writing back.
        EXPECT_EQ (log.writes.size(), 1u);

        // Found when its channel is chosen later.
        auto later = makeFaderModel ({ 0, 3, 2, 3 }, { "Mute to Line Out", c.function, "All", "All" });
        // Fader 2 holds source 3 in this model, which rules out no option. With the chat source
        // the page would replace option 2 by "Mute All", and the log would not stay empty.
        FaderSettings laterPage (later);
        PageWriteLog laterLog (later);
        laterPage.getChannelsList().selectItem (1, juce::sendNotification);
        EXPECT_EQ (shownItems (laterPage.getMuteOptionsList()), std::vector<int> { expected });
        EXPECT_TRUE (laterLog.writes.empty());
    }
}

TEST_F (FaderPage, EveryWrittenFunctionReadsTheSameThroughBothBridgeReaders)
{
    auto root = makeFaderModel ({ 0, 3, 2, 5 });
    FaderSettings page (root);
    // Counts down from 4 because a model without functions shows option 0 at first; starting there
    // would not be a change and nothing would be written.
    for (int option = 4; option >= 0; --option)
    {
        page.getMuteOptionsList().selectItem (option, juce::sendNotification);
        const auto text = functionOf (root, 0);
        // Both readers have to agree with the list's own index, or the same stored text would mean
        // different mutes in different places.
        EXPECT_EQ (ValueTreeInterface::parseMuteFunction (text), option) << text;
        EXPECT_EQ (ControlValueChangeListener::muteFunctionIndex (text), option) << text;
    }
    // This text does not come from the page here, but the page shows it as option 2 as well, so
    // both readers must do the same.
    EXPECT_EQ (ValueTreeInterface::parseMuteFunction ("Mute to Voice Chat"), 2);
    EXPECT_EQ (ControlValueChangeListener::muteFunctionIndex ("Mute to Voice Chat"), 2);
}

TEST_F (FaderPage, FollowsThePictureAndTheModelWithoutWriting)
{
    auto root = makeFaderModel ({ 0, 1, 3, 2 }, { "All", "All", "Mute to Phones", "All" });
    FaderSettings page (root);
    PageWriteLog log (root);

    // The number in the strip's name counts from 0, so "FaderStrip2" selects the third channel,
    // which has source 3 and the function held in "mute3".
    childOf (root, Ids::selectedContext).setProperty (Ids::selectedID, "FaderStrip2", nullptr);
    EXPECT_EQ (page.getChannelsList().selectedIndex, 2);
    EXPECT_EQ (shownItems (page.getInputsList()), std::vector<int> { 3 });
    EXPECT_EQ (shownItems (page.getMuteOptionsList()), std::vector<int> { 3 });

    // The source arrives as text here and must still select item 6.
    root.getChildWithName ("FaderMeter2").setProperty ("FaderMeter2listIndex", "6", nullptr);
    root.getChildWithName ("mute3").setProperty ("mute3Function", "Mute to Stream", nullptr);
    EXPECT_EQ (shownItems (page.getInputsList()), std::vector<int> { 6 });
    EXPECT_EQ (shownItems (page.getMuteOptionsList()), std::vector<int> { 1 });

    // Another fader's change is not this channel's.
    root.getChildWithName ("FaderMeter0").setProperty ("FaderMeter0listIndex", 7, nullptr);
    EXPECT_EQ (shownItems (page.getInputsList()), std::vector<int> { 6 });

    // These four writes are the test's own, in the order it made them. One more entry would mean
    // that the page had answered a model change with a write.
    EXPECT_EQ (log.writes, (Writes { "selectedContext.selectedID=FaderStrip2", "FaderMeter2.FaderMeter2listIndex=6",
                                     "mute3.mute3Function=Mute to Stream", "FaderMeter0.FaderMeter0listIndex=7" }));
}

TEST_F (FaderPage, SourcesTheListHasNoItemForShowNoneAndWriteNothing)
{
    // Indexes past the end and below zero, as text and once as a number; none may select an item.
    for (const juce::var& stored : { juce::var ("10"), juce::var ("-3"), juce::var ("42"), juce::var (10) })
    {
        SCOPED_TRACE (stored.toString());
        auto root = makeFaderModel ({ 0, 1, 2, 3 }, { "Mute to Stream", "All", "All", "All" });
        root.getChildWithName ("FaderMeter0").setProperty ("FaderMeter0listIndex", stored, nullptr);
        // Attached before the page is built, so writes made during construction are heard too.
        PageWriteLog log (root);
        FaderSettings page (root);
        EXPECT_TRUE (shownItems (page.getInputsList()).empty());

        // Arriving later for the channel on show.
        childOf (root, Ids::selectedContext).setProperty (Ids::selectedID, "FaderStrip1", nullptr);
        EXPECT_EQ (shownItems (page.getInputsList()), std::vector<int> { 1 });
        root.getChildWithName ("FaderMeter1").setProperty ("FaderMeter1listIndex", stored, nullptr);
        EXPECT_TRUE (shownItems (page.getInputsList()).empty());

        // Allowed are the test's own changes to the selection and to the second fader, and the
        // lock flag that the page puts into the mixer tree. A write to another fader or to a mute
        // function fails here.
        for (const auto& write : log.writes)
            EXPECT_TRUE (juce::String (write).startsWith ("selectedContext.")
                         || juce::String (write).startsWith ("FaderMeter1.")
                         || juce::String (write).startsWith ("mixerTree.MiniLock"))
                << write;
        // A source without an item must not cause the stored function to be replaced by "Mute
        // All".
        EXPECT_EQ (functionOf (root, 0), "Mute to Stream");
    }
}

TEST_F (FaderPage, MiniLockOnAFullSizeDeviceKeepsTheChannels)
{
    // The lock is switched on in the settings, but the fixture's connected product is the
    // full-size one, for which the lock has no effect.
    UserSettings::get().setValue (SettingKeys::MiniLockFadersToLabels, true);
    const std::array<int, 4> sources { 3, 4, 5, 7 };
    auto root = makeFaderModel (sources);
    FaderSettings page (root);

    EXPECT_FALSE ((bool) childOf (root, Ids::mixerTree)[Ids::MiniLockFadersToLabels]);
    // A missing property would also read as false above, so this makes sure that the page really
    // wrote the flag.
    EXPECT_TRUE (childOf (root, Ids::mixerTree).hasProperty (Ids::MiniLockFadersToLabels));
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (page.getChannelsList().getItem (k)->getButtonText(), "Channel " + juce::String (k + 1));
        EXPECT_EQ ((int) listIndexOf (root, k), sources[(size_t) k]);
    }
    EXPECT_TRUE (page.getInputsList().isVisible());
    // The mute options stay in the third column: margin, channel list, gap, source list, gap,
    // which comes to 456 at scale 1.
    EXPECT_EQ (page.getMuteOptionsList().getX(), 24 + 200 + 16 + 200 + 16);
}

TEST_F (FaderPage, MiniLockPutsTheFadersOnThePrintedSources)
{
    UserSettings::get().setValue (SettingKeys::MiniLockFadersToLabels, true);
    UserSettings::get().setValue (SettingKeys::connectedProdID, kelva::dice::kProductIdMini);
    // None of these sources is the printed one for its fader, so each of the four must be
    // rewritten while the page is built.
    auto root = makeFaderModel ({ 6, 2, 3, 0 });
    // The whole tab is built here rather than the fader settings alone, because the tab is what
    // receives the "Profile Loaded" message further down.
    CoughSwearConfig config (root);
    auto& page = config.getFaderSettings();

    // Source indexes in fader order. The last one is 6, not 3, so the printed sources are not
    // simply the fader numbers.
    const std::array<int, 4> printed { 0, 1, 2, 6 };
    const char* captions[] { "Mic", "Chat", "Music", "System" };
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ ((int) listIndexOf (root, k), printed[(size_t) k]) << k;
        EXPECT_EQ (page.getChannelsList().getItem (k)->getButtonText(), captions[k]);
    }
    EXPECT_TRUE ((bool) childOf (root, Ids::mixerTree)[Ids::MiniLockFadersToLabels]);
    EXPECT_FALSE (page.getInputsList().isVisible());
    // With the source list hidden, the mute options move up into the second column.
    EXPECT_EQ (page.getMuteOptionsList().getX(), 24 + page.getChannelsList().getWidth() + 16);
    EXPECT_EQ (page.getChannelsList().selectedIndex, 0);

    // A profile merges other sources in; its "Profile Loaded" puts the printed ones back.
    for (int k = 0; k < 4; ++k)
        root.getChildWithName ("FaderMeter" + juce::String (k))
            .setProperty ("FaderMeter" + juce::String (k) + "listIndex", juce::String (3 - k), nullptr);
    // The message has to follow the merge, since it is what makes the page write the printed
    // sources again. The merged sources 3, 2, 1, 0 differ from the printed ones on every fader.
    config.actionListenerCallback ("Profile Loaded");
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ ((int) listIndexOf (root, k), printed[(size_t) k]) << k;

    // Switched off in the global settings: the source list comes back.
    childOf (root, Ids::mixerTree).setProperty (Ids::MiniLockFadersToLabels, false, nullptr);
    // The change of the flag in the model is enough to bring back the list and the plain captions;
    // the page is not built anew and the stored setting is still on.
    EXPECT_TRUE (page.getInputsList().isVisible());
    EXPECT_EQ (page.getChannelsList().getItem (0)->getButtonText(), "Channel 1");
}
