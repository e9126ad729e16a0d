/*
 * Drives a LightingConfig tab through its model tree, its segment buttons and the stored product
 * id, then reads back buttons, pages and tree. The fixture builds the tab on a root holding the
 * two child trees the tests use: selectedContext carries the picture's selection in, browserUpdate
 * carries the tab number out. Tests write with select or storeProduct and read with buttonOn,
 * pageShown and tabSync. The last two tests drop the fixture's tab and build their own, because
 * they vary language, scale and model.
 */
#include "ChannelStyleTestSupport.h"
#include "LightingTestSupport.h"
#include "RecordingDeviceImage.h"

#include "lighting/LightingConfig.h"

#include "core/DefaultFiles.h"
#include "core/SettingKeys.h"
#include "device/transport/BusConfig.h"
#include "testing/TextFit.h"
#include "ui/lookandfeel/LookResources.h"

// The LIGHTING tab: which page the device picture's selection shows, what it tells the library
// browser, the Mini's three pages and the rainbow modes' disabled pages.
namespace
{
const auto& lightingConfigEnvironment = programEnvironment<LookTestEnvironment>();

// The values double as the index passed to getStyleButton and getPage, so their order has to match
// the tab's. none is -1 so that it can't be mistaken for an index.
enum Position
{
    mixer,
    effects,
    sampler,
    coughSwear,
    global,
    none = -1
};

class LightingConfigTest : public ChannelElementsTest
{
protected:
    void SetUp() override
    {
        ChannelElementsTest::SetUp();
        // select and tabSync find these two trees by name, so they exist before the tab is built
        // on the root.
        root->getOrCreateChildWithName ("browserUpdate", nullptr);
        root->getOrCreateChildWithName ("selectedContext", nullptr);
        lighting = std::make_unique<LightingConfig> (root, recent, predefined);
        lighting->setBounds (0, 0, 1078, 700);
        lighting->setVisible (true);
        settlePage();
    }

    void TearDown() override
    {
        // The tab is destroyed before the base class takes its own set-up down, since it was built
        // on the base's root.
        lighting.reset();
        ChannelElementsTest::TearDown();
    }

    // Writes the count before the id: a ValueTree calls its listeners inside setProperty, so
    // whoever reacts to selectedID already reads the new numselected. The local context is a
    // handle to the shared node, so the writes land in the model.
    void select (const juce::String& id, int count)
    {
        auto context = root->getChildWithName ("selectedContext");
        context.setProperty ("numselected", count, nullptr);
        context.setProperty ("selectedID", id, nullptr);
    }

    int buttonOn() const
    {
        for (int i = 0; i < 5; ++i)
            if (lighting->getStyleButton (i).getToggleState())
                return i;
        return none;
    }

    // Looks at visibility, not at the buttons, so it can disagree with buttonOn. With two visible
    // pages it reports a failure and returns the higher index; with no visible page it returns
    // none.
    int pageShown() const
    {
        int shown = none;
        for (int i = 0; i < 5; ++i)
            if (lighting->getPage (i).isVisible())
            {
                EXPECT_EQ (shown, none) << "one page at a time";
                shown = i;
            }
        return shown;
    }

    // Void when the property was not written, and also when the browserUpdate tree is gone,
    // because an invalid ValueTree yields void properties.
    juce::var tabSync() const { return root->getChildWithName ("browserUpdate")["TabSelectionSync"]; }

    // Stores the id as the last connected device and then lets messages run, so the tab has
    // reacted by the time the caller checks it.
    void storeProduct (int product)
    {
        UserSettings::get().setValue (SettingKeys::lastConnectedProdID, product);
        settle (30);
    }

    ColourPalette recent;
    ColourPalette predefined { predefinedColourList() };
    std::unique_ptr<LightingConfig> lighting;
};

// One selection on the picture and the outcome expected from it. globalOn starts the row from the
// global page instead of the effects page.
struct SelectionRow
{
    const char* selectedId;
    int count;
    bool globalOn;
    int expectedPage; // none: nothing switches
    const char* expectedSync; // nullptr: nothing written
};

// The sync text is not the page's position: the sampler is position 2 but sends "1", effects is
// position 1 but sends "2", and the other pages send "0". The last four rows must leave page and
// browser alone: the dummy component while global is shown, two selected elements, an empty id,
// and an id that belongs to no page.
const SelectionRow selectionRows[] = {
    { "sampleBankA", 1, false, sampler, "1" },
    { "effects3", 1, false, effects, "2" },
    { "FaderStrip2", 1, false, mixer, "0" },
    { "logoX", 1, false, global, "0" },
    { "swearSelectionDummyComponent", 1, false, coughSwear, "0" },
    { "swearSelectionDummyComponent", 1, true, none, nullptr },
    { "effects3", 2, false, none, nullptr },
    { "", 1, false, none, nullptr },
    { "mute1", 1, false, none, nullptr },
};
} // namespace

TEST_F (LightingConfigTest, TheSelectionOnThePictureShowsItsPageAndTellsTheBrowser)
{
    for (const auto& row : selectionRows)
    {
        SCOPED_TRACE (juce::String (row.selectedId) + " x" + juce::String (row.count));
        const auto start = row.globalOn ? global : effects;
        lighting->getStyleButton (start).setToggleState (true, juce::sendNotification);
        // Removed after the start page is chosen, so a text left by the previous row or by that
        // choice can't count as this row's result.
        root->getChildWithName ("browserUpdate").removeProperty ("TabSelectionSync", nullptr);
        // Going through an empty selection makes the next write a real change. The two
        // swearSelectionDummyComponent rows follow each other, and a ValueTree sends nothing when
        // a property gets the value it already has.
        select ({}, 0);

        select (row.selectedId, row.count);
        // A row that expects none has to stay on its start page. The "effects3" x1 row also starts
        // on its own target page, so there the sync text is what shows the reaction.
        const auto expected = row.expectedPage == none ? start : row.expectedPage;
        EXPECT_EQ (buttonOn(), expected);
        EXPECT_EQ (pageShown(), expected);
        if (row.expectedSync == nullptr)
            EXPECT_TRUE (tabSync().isVoid());
        else
            EXPECT_EQ (tabSync().toString(), row.expectedSync);
    }
}

TEST_F (LightingConfigTest, WithoutABrowserTreeNothingIsWritten)
{
    // The page must still switch, and the last check shows that the missing tree is not created
    // again.
    root->removeChild (root->getChildWithName ("browserUpdate"), nullptr);
    select ("sampleBankA", 1);
    EXPECT_EQ (pageShown(), sampler);
    EXPECT_FALSE (root->getChildWithName ("browserUpdate").isValid());
}

TEST_F (LightingConfigTest, TheMiniOffersThreePagesAndKeepsTheShownOne)
{
    // The sampler page is opened first because the Mini has no button for it: the button
    // disappears while the page stays visible.
    lighting->getStyleButton (sampler).setToggleState (true, juce::sendNotification);
    storeProduct (kelva::dice::kProductIdMini);
    EXPECT_EQ (lighting->getButtonCount(), 3);
    EXPECT_FALSE (lighting->getStyleButton (effects).isVisible());
    EXPECT_FALSE (lighting->getStyleButton (sampler).isVisible());
    // The buttons are 120 wide and centred in 1078: three start at (1078 - 360) / 2 = 359, five at
    // (1078 - 600) / 2 = 239.
    EXPECT_EQ (lighting->getStyleButton (mixer).getX(), 359);
    EXPECT_EQ (lighting->getStyleButton (coughSwear).getX(), 479);
    EXPECT_EQ (lighting->getStyleButton (global).getX(), 599);
    EXPECT_EQ (pageShown(), sampler);

    storeProduct (kelva::dice::kProductIdFull);
    EXPECT_EQ (lighting->getButtonCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE (lighting->getStyleButton (i).isVisible());
        EXPECT_EQ (lighting->getStyleButton (i).getX(), 239 + 120 * i);
    }
}

TEST_F (LightingConfigTest, RainbowModesDisableThePagesTheyOverride)
{
    auto animation = root->getOrCreateChildWithName ("animationTree", nullptr);
    // Modes 0 to 2 disable the effects, sampler and cough pages, while 3 to 5 leave them enabled.
    // Counting upwards also checks that mode 3 enables them again after mode 2.
    for (int mode = 0; mode <= 5; ++mode)
    {
        SCOPED_TRACE (mode);
        animation.setProperty ("animationMode", mode, nullptr);
        const auto rainbow = mode <= 2;
        EXPECT_EQ (lighting->getEffectsStyle().isEnabled(), ! rainbow);
        EXPECT_EQ (lighting->getSamplerStyle().isEnabled(), ! rainbow);
        EXPECT_EQ (lighting->getCoughSwearStyle().isEnabled(), ! rainbow);
        EXPECT_TRUE (lighting->getChannelStyle().isEnabled());
        EXPECT_TRUE (lighting->getGlobalColourConfig().isEnabled());
    }
}

TEST_F (LightingConfigTest, LayoutAtScaleOne)
{
    for (int i = 0; i < 5; ++i)
    {
        // The row of buttons ends at 239 + 5 * 120 = 839, which leaves 239 on the right as well.
        // The pages keep 32 on both sides (32 + 1014 + 32 = 1078) and reach the bottom edge at 207
        // + 493 = 700.
        EXPECT_EQ (lighting->getStyleButton (i).getBounds(), juce::Rectangle<int> (239 + 120 * i, 163, 120, 26));
        EXPECT_EQ (lighting->getPage (i).getBounds(), juce::Rectangle<int> (32, 207, 1014, 493));
    }
    EXPECT_EQ (buttonOn(), mixer);
    EXPECT_EQ (pageShown(), mixer);
    EXPECT_EQ (lighting->getStyleButton (coughSwear).getButtonText(), "COUGH/BLEEP");
}

TEST_F (LightingConfigTest, ASegmentClickShowsItsPage)
{
    SyntheticMouse mouse (*lighting);
    mouse.clickCentre (lighting->getStyleButton (global));
    EXPECT_EQ (buttonOn(), global);
    EXPECT_EQ (pageShown(), global);
}

TEST_F (LightingConfigTest, ANewPictureReachesAllFivePages)
{
    RecordingDeviceImage picture;
    lighting->setInteractiveDeviceImage (&picture);
    for (int i = 0; i < 5; ++i)
    {
        // getPage returns a plain component, so the cast crosses to the consumer interface and
        // gives nullptr for a page that lacks it. The assertion then ends the test before the
        // pointer is used.
        auto* consumer = dynamic_cast<InteractiveDeviceImageConsumer*> (&lighting->getPage (i));
        ASSERT_NE (consumer, nullptr);
        EXPECT_EQ (consumer->getInteractiveDeviceImage(), &picture) << i;
    }

    // Shown by the selection, the global page clears the picture's selection.
    picture.calls.clear();
    select ("logoX", 1);
    EXPECT_TRUE (picture.calls.contains ("clearSelection"));
    // The recorder joins method and name with a space, so the trailing space here stands for a
    // mask request with an empty name.
    EXPECT_TRUE (picture.calls.contains ("showSelectionMask "));
}

// The segment buttons keep their texts inside them, shown and chosen, at each scale, on both
// models and in every built-in language.
TEST_F (LightingConfigTest, EverySegmentTextFitsItsButton)
{
    lighting.reset();
    for (const auto* language : builtInLanguages)
        for (const float scale : { 1.0f, 1.5f, 1.6f })
            for (const int productId : { kelva::dice::kProductIdFull, kelva::dice::kProductIdMini })
            {
                SCOPED_TRACE (juce::String (language) + " " + juce::String (scale) + "x "
                              + (productId == kelva::dice::kProductIdMini ? "Mini" : "full-size"));
                ScopedLanguage texts (language);
                ScopedUiScale scaled (scale);
                // Language, scale and product are set before the page is built, so it is created
                // under the combination being measured.
                UserSettings::get().setValue (SettingKeys::lastConnectedProdID, productId);
                LightingConfig page (root, recent, predefined);
                page.setBounds (0, 0, scaledLength (1078.0f), scaledLength (700.0f));
                // Both positions have a button on either model. The toggle is set without
                // notification, since only the look of the chosen button matters here.
                for (const int chosen : { mixer, coughSwear })
                {
                    page.getStyleButton (chosen).setToggleState (true, juce::dontSendNotification);
                    for (int i = 0; i < 5; ++i)
                        EXPECT_EQ (textsThatDoNotFit (page.getStyleButton (i), 5.0f * uiScale).joinIntoString ("\n"),
                                   "");
                }
            }
}

// Every text of each lighting page grows with the interface scale when the window is maximised on
// a large screen after the pages were built.
TEST_F (LightingConfigTest, EveryTextFollowsTheInterfaceScale)
{
    for (const int shown : { mixer, effects, sampler, coughSwear, global })
    {
        SCOPED_TRACE (shown);
        // Each round needs a new tab built at scale 1, because the check is about texts that
        // already exist when the scale grows.
        lighting.reset();
        uiScale = 1.0f;
        lighting = std::make_unique<LightingConfig> (root, recent, predefined);
        lighting->setBounds (0, 0, 1078, 700);
        lighting->getStyleButton (shown).setToggleState (true, juce::sendNotificationSync);
        settlePage();
        // The callback makes the change being measured: the scale goes to 1.6 first, then come the
        // bounds and the layout that depend on it.
        const auto problems = textsThatDoNotFollowTheScale (*lighting, 1.6f, [this] {
            uiScale = 1.6f;
            lighting->setBounds (0, 0, scaledLength (1078.0f), scaledLength (700.0f));
            lighting->resized();
            settlePage();
        });
        // uiScale is shared by the whole program, so it goes back to 1 before the result is
        // checked.
        uiScale = 1.0f;
        EXPECT_EQ (problems.joinIntoString ("\n"), "");
    }
}
