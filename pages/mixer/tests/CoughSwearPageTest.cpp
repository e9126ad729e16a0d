/*
 * Checks the cough button settings: the values they write into the muteChat tree, what they show
 * when the model changes and which part of the device picture the tab marks. The last tests cover
 * the layout and text scaling of the whole tab. The lists are driven through selectItem, and
 * ModelWriteLog compares the writes in order, so a changed order fails as well as a changed value.
 */
#include "MixerTestSupport.h"

#include "pages/mixer/CoughSwearConfig.h"

#include "core/SettingKeys.h"
#include "device/control/tests/FixtureModel.h"
#include "device/transport/BusConfig.h"
#include "lighting/tests/RecordingDeviceImage.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TextFit.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const auto& coughPageEnvironment = programEnvironment<LookTestEnvironment>();

// Returns every index that is on, so that a list with none or with two items on is told apart from
// a proper single choice.
std::vector<int> itemsOn (StaticItemListComponent& list)
{
    std::vector<int> on;
    for (int i = 0; i < list.getNumItems(); ++i)
        if (list.getItem (i)->getToggleState())
            on.push_back (i);
    return on;
}

// The scale and the connected product are shared by the whole process, so the one is set before
// each test and the other cleared after it. The model is new for each test.
class CoughPage : public ::testing::Test
{
protected:
    void SetUp() override { uiScale = 1.0f; }
    void TearDown() override { setConnectedProduct (0); }

    juce::ValueTree cough() { return childOf (root, Ids::muteChat); }

    juce::ValueTree root { ModelTree::rootType };
};

using CoughWrites = std::vector<std::string>;
} // namespace

TEST_F (CoughPage, BuildingThePageStartsOnHoldAndMuteToAll)
{
    // All three start away from 0, so that the zeros below can only come from building the page.
    cough().setProperty (Ids::coughButtonToggleSetting, 1, nullptr);
    cough().setProperty (Ids::coughButtonMuteSourceSelection, 3, nullptr);
    cough().setProperty ("blink", 1, nullptr);
    CoughSwearSettings page (root);

    EXPECT_EQ ((int) cough()[Ids::coughButtonToggleSetting], 0);
    EXPECT_EQ ((int) cough()[Ids::coughButtonMuteSourceSelection], 0);
    EXPECT_EQ ((int) cough()["blink"], 0);
    EXPECT_EQ (page.getBehaviourList().getItem (1)->getButtonText(), "Toggle");
    EXPECT_EQ (page.getMuteOptionList().getItem (0)->getButtonText(), "Mute to All");
}

TEST_F (CoughPage, ChoicesWriteTheirIndexes)
{
    // Choosing hold while the cough mute is on also switches that mute off, and a mute option is
    // followed by clearing "blink". The writes are listed in the order they must arrive.
    const struct
    {
        const char* what;
        bool behaviour;
        int item;
        int coughOnBefore;
        CoughWrites writes;
    } cases[] {
        { "hold while on", true, 0, 1, { "muteChat.coughButtonToggleSetting=0", "muteChat.coughButtonIsOn=0" } },
        { "hold while off", true, 0, 0, { "muteChat.coughButtonToggleSetting=0" } },
        { "toggle while on", true, 1, 1, { "muteChat.coughButtonToggleSetting=1" } },
        { "mute to phones", false, 3, 1, { "muteChat.coughButtonMuteSourceSelection=3", "muteChat.blink=0" } },
        { "mute to line out", false, 4, 0, { "muteChat.coughButtonMuteSourceSelection=4", "muteChat.blink=0" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::ValueTree model { ModelTree::rootType };
        CoughSwearSettings page (model);
        auto& list = c.behaviour ? page.getBehaviourList() : page.getMuteOptionList();
        // Away from the item first, so that choosing it is a change.
        list.selectItem (c.item == 0 ? 1 : 0, juce::sendNotification);
        auto tree = model.getChildWithName (Ids::muteChat);
        // Set after the first selection, which may write these properties itself, and before the
        // log listens. "blink" has to be 1 here because ValueTree does not announce a property
        // that is set to the value it already has.
        tree.setProperty (Ids::coughButtonIsOn, c.coughOnBefore, nullptr);
        tree.setProperty ("blink", 1, nullptr);

        ModelWriteLog log (model);
        list.selectItem (c.item, juce::sendNotification);
        EXPECT_EQ (log.writes, c.writes);
        if (! c.behaviour)
        {
            EXPECT_EQ ((int) tree["blink"], 0);
        }
    }
}

TEST_F (CoughPage, ModelChangesSelectWithoutWritingAndUnknownIndexesShowNone)
{
    CoughSwearSettings page (root);
    ModelWriteLog log (root);

    // An index held as text must select its item just as a number does.
    cough().setProperty (Ids::coughButtonToggleSetting, "1", nullptr);
    cough().setProperty (Ids::coughButtonMuteSourceSelection, 2, nullptr);
    EXPECT_EQ (itemsOn (page.getBehaviourList()), std::vector<int> { 1 });
    EXPECT_EQ (itemsOn (page.getMuteOptionList()), std::vector<int> { 2 });

    // The behaviour list ends at index 1 and the mute options at 4, so both indexes lie past the
    // end and switch every item off.
    cough().setProperty (Ids::coughButtonToggleSetting, 2, nullptr);
    cough().setProperty (Ids::coughButtonMuteSourceSelection, 7, nullptr);
    EXPECT_TRUE (itemsOn (page.getBehaviourList()).empty());
    EXPECT_TRUE (itemsOn (page.getMuteOptionList()).empty());

    cough().setProperty (Ids::coughButtonMuteSourceSelection, -1, nullptr);
    EXPECT_TRUE (itemsOn (page.getMuteOptionList()).empty());
    // The test itself made five changes, so the page answered none of them with a write.
    EXPECT_EQ (log.writes.size(), 5u);
}

TEST_F (CoughPage, ShowingTheTabMarksTheCoughButtonOfTheLastConnectedModel)
{
    // Without a connected product the page marks the same element as for the full-size model.
    const struct
    {
        int productId;
        const char* element;
    } cases[] { { kelva::dice::kProductIdMini, "miniSwearCoughStrip" },
                { kelva::dice::kProductIdFull, "swearSelectionDummyComponent" },
                { 0, "swearSelectionDummyComponent" } };
    for (const auto& c : cases)
    {
        setConnectedProduct (c.productId);
        CoughSwearConfig config (root);
        // Hidden first, so that showing the page is a real change. Handing over the picture alone
        // must not mark anything.
        config.setVisible (false);
        RecordingDeviceImage picture;
        config.setDeviceImage (&picture);
        EXPECT_TRUE (picture.calls.isEmpty());
        config.setVisible (true);
        EXPECT_EQ (picture.calls, juce::StringArray ("selectElement " + juce::String (c.element)));
    }
}

TEST_F (CoughPage, ViewportCentresTheContentAndScrollsWhenNarrow)
{
    for (const float scale : { 1.0f, 1.5f })
    {
        ScopedUiScale scoped (scale);
        CoughSwearConfig config (root);
        const auto units = [scale] (float n) { return scaledLength (n, scale); };
        const auto faderWidth = config.getFaderSettings().getContentWidth();
        // Only the three lists grow with the scale; the margins of 24 and the gaps of 16 stay
        // fixed. At scale 1 this gives 24 + 600 + 32 + 24 = 680.
        EXPECT_EQ (faderWidth, 24 + 3 * units (200) + 2 * 16 + 24);
        const auto contentWidth = units (480) + 24 + faderWidth;

        config.setSize (contentWidth + 400, 700);
        EXPECT_EQ (config.getContent().getBounds(), juce::Rectangle<int> (0, 0, contentWidth, units (287)));
        // The 400 spare pixels leave 200 on each side. The content is centred on half the height,
        // 350, and the viewport reaches from there down to the bottom edge.
        EXPECT_EQ (config.getViewport().getBounds(),
                   juce::Rectangle<int> (200, 350 - units (287) / 2, contentWidth, 700 - (350 - units (287) / 2)));
        EXPECT_EQ (config.getCoughSettings().getBounds(),
                   juce::Rectangle<int> (faderWidth + 24, 0, units (480), units (287)));

        // Too narrow by 100 and 10 short of the height with its margins. At scale 1 the height is
        // 325 and a centred top would be 162 - 143 = 19, so the top margin of 24 takes over.
        const int narrow = contentWidth - 100, low = units (287) + units (48) - 10;
        config.setSize (narrow, low);
        const auto width = narrow - units (64);
        EXPECT_EQ (config.getViewport().getBounds(),
                   juce::Rectangle<int> (narrow / 2 - width / 2, units (24), width, low - units (24)));
        EXPECT_TRUE (config.getViewport().canScrollHorizontally());
    }
}

// Every text of the page grows with the interface scale when the window is maximised on a large
// screen after the page was built.
TEST_F (CoughPage, EveryTextFollowsTheInterfaceScale)
{
    uiScale = 1.0f;
    CoughSwearConfig config (root);
    config.setSize (1600, 400);
    // The page must exist before the scale changes, so the new scale is set inside the callback,
    // together with a window that is 1.6 times as large.
    const auto problems = textsThatDoNotFollowTheScale (config, 1.6f, [&config] {
        uiScale = 1.6f;
        config.setSize (2560, 640);
        config.resized();
    });
    uiScale = 1.0f;
    // Joined into one string, so that a failure prints every text at fault.
    EXPECT_EQ (problems.joinIntoString ("\n"), "");
}
