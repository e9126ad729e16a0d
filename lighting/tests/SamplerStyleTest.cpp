/*
 * Checks which texts the sampler page writes into the model and how it follows changes made there.
 * samplerModel builds a tree with three banks and five pads, makePage puts a SamplerStyle on it,
 * and bankText reads the results back. Two banks matter: the bound one, chosen in the bank list
 * and edited by the controls, and the current one, set by the picture's selection, whose colours
 * also go to the pads. Choosing in the list changes only the bound bank, and several tests depend
 * on that difference.
 */
#include "LightingTestSupport.h"
#include "RecordingDeviceImage.h"

#include "lighting/SamplerStyle.h"

namespace
{
const auto& samplerStyleEnvironment = programEnvironment<LookTestEnvironment>();

const juce::Colour samplerRed (0xffff0000), samplerGreen (0xff00ff00), samplerBlue (0xff0000ff);
const juce::StringArray padElements { "sampleTopLeft", "sampleTopRight", "sampleBottomLeft", "sampleBottomRight",
                                      "sampleClear" };

// The banks start with three different off styles and different colours, so a text copied from one
// bank to another can be recognised.
std::shared_ptr<juce::ValueTree> samplerModel()
{
    auto root = std::make_shared<juce::ValueTree> ("RavixModel");
    const std::tuple<const char*, const char*, const char*, const char*> banks[] = {
        { "sampleBankA", "COLOUR2", "FFFF0000", "FF0000FF" },
        { "sampleBankB", "DIMMEDCOLOUR2", "FF00FF00", "FFFFFFFF" },
        { "sampleBankC", "OFF", "FF0000FF", "FF00FF00" },
    };
    for (const auto& [name, offStyle, colour0, colour1] : banks)
    {
        auto bank = root->getOrCreateChildWithName (name, nullptr);
        bank.setProperty (juce::String (name) + "offStyle", offStyle, nullptr);
        bank.setProperty (juce::String (name) + "colour0", colour0, nullptr);
        bank.setProperty (juce::String (name) + "colour1", colour1, nullptr);
    }
    // Only bank A gets a colour2; B and C lack it, which lets a row check how a missing text is
    // copied.
    root->getChildWithName ("sampleBankA").setProperty ("sampleBankAcolour2", "FF101010", nullptr);
    // The pads start without properties, so an empty text later means that nothing was written to
    // them.
    for (const auto& pad : padElements)
        root->getOrCreateChildWithName (pad, nullptr);
    return root;
}

// Joins element and word into the property name: "sampleBankA" and "colour0" read
// sampleBankAcolour0. A missing property and a missing element both give an empty text.
juce::String bankText (const std::shared_ptr<juce::ValueTree>& root, const juce::String& element,
                       const juce::String& word)
{
    return root->getChildWithName (element)[juce::Identifier (element + word)].toString();
}

class SamplerStyleTest : public PickerTest
{
protected:
    // May be called again within a test: the new page is built first, and the assignment then
    // destroys the old one, so references to the earlier page are no longer valid.
    SamplerStyle& makePage (std::shared_ptr<juce::ValueTree> root)
    {
        model = std::move (root);
        page = std::make_unique<SamplerStyle> (model, &recent, &predefined);
        page->setBounds (0, 0, 1200, 287);
        page->setInteractiveDeviceImage (&picture);
        return *page;
    }

    void TearDown() override
    {
        // The page was given pointers to the palettes and the picture, so it goes before the base
        // class clears up.
        page.reset();
        PickerTest::TearDown();
    }

public:
    // Public because the row actions call it through a SamplerStyleTest reference, which protected
    // access from the derived test class would not allow. The change message is normally posted;
    // dispatching it here means the model is already written when choose returns.
    void choose (ColourSelectionManager& manager, juce::Colour colour)
    {
        manager.setColour (colour, true);
        manager.dispatchPendingMessages();
    }

protected:
    static void select (StaticItemListComponent& list, int index)
    {
        list.getItem (index)->setToggleState (true, juce::sendNotification);
    }

    std::shared_ptr<juce::ValueTree> model;
    std::unique_ptr<SamplerStyle> page;
    RecordingDeviceImage picture;
};
} // namespace

TEST_F (SamplerStyleTest, ConstructionWritesDimmedIntoTheFirstBankOnly)
{
    auto root = samplerModel();
    makePage (root);
    // Bank A starts as COLOUR2, so DIMMED can only come from the page's construction. With that
    // style the second colour is not used and its picker is disabled.
    EXPECT_EQ (bankText (root, "sampleBankA", "offStyle"), "DIMMED");
    EXPECT_EQ (bankText (root, "sampleBankB", "offStyle"), "DIMMEDCOLOUR2");
    EXPECT_FALSE (page->getBankColour2().isEnabled());

    auto empty = std::make_shared<juce::ValueTree> ("RavixModel");
    makePage (empty);
    // On an empty model the page adds just the selectedContext tree, without properties, and
    // creates no banks.
    ASSERT_EQ (empty->getNumChildren(), 1);
    EXPECT_EQ (empty->getChild (0).getType().toString(), "selectedContext");
    EXPECT_EQ (empty->getChild (0).getNumProperties(), 0);
}

// Each row: the user's action on a page bound to bank A (the current bank), and the exact texts.
TEST_F (SamplerStyleTest, WritesFollowTheRulesOfEachControl)
{
    // expected lists element, word and text, in the order in which bankText takes the first two.
    struct Row
    {
        const char* name;
        std::function<void (SamplerStyleTest&, SamplerStyle&)> action;
        std::vector<std::tuple<const char*, const char*, const char*>> expected;
    };
    const std::vector<Row> rows {
        { "active colour of bank B while A is current writes no pad",
          [] (SamplerStyleTest& t, SamplerStyle& p) {
        // Binds bank B while A stays current, so the new colour goes to B and the pads keep their
        // empty texts.
        select (p.getBankList(), 1);
        t.choose (p.getBankColour1(), samplerRed);
         },
          { { "sampleBankB", "colour0", "FFFF0000" },
            { "sampleBankB", "colour1", "FFFFFFFF" },
            { "sampleTopLeft", "colour0", "" },
            { "sampleBankA", "colour0", "FFFF0000" } } },
        { "active colour of the current bank reaches every pad",
          [] (SamplerStyleTest& t, SamplerStyle& p) { t.choose (p.getBankColour1(), samplerGreen); },
          { { "sampleBankA", "colour0", "FF00FF00" },
            { "sampleTopLeft", "colour0", "FF00FF00" },
            { "sampleClear", "colour0", "FF00FF00" },
            { "sampleBankB", "colour0", "FF00FF00" } } },
        { "empty colour of the current bank: its colour2 and colour1 of all five pads",
          [] (SamplerStyleTest& t, SamplerStyle& p) { t.choose (p.getButtonEmptyColour(), samplerBlue); },
          { { "sampleBankA", "colour2", "FF0000FF" },
            { "sampleTopRight", "colour1", "FF0000FF" },
            { "sampleBottomRight", "colour1", "FF0000FF" },
            { "sampleClear", "colour1", "FF0000FF" },
            { "sampleBankB", "colour2", "" } } },
        { "Inactive Color with the toggle on: every bank's offStyle",
          [] (SamplerStyleTest&, SamplerStyle& p) {
        // Set silently, because switching the toggle on with a notification copies at once, which
        // the next row covers. Here the copying has to come from choosing the style.
        p.getApplyToAllToggle().setToggleState (true, juce::dontSendNotification);
        // Index 1 is written as COLOUR2, a style that uses the second colour, so its picker
        // becomes enabled.
        select (p.getBankOffOptions(), 1);
        EXPECT_TRUE (p.getBankColour2().isEnabled());
         },
          { { "sampleBankA", "offStyle", "COLOUR2" },
            { "sampleBankB", "offStyle", "COLOUR2" },
            { "sampleBankC", "offStyle", "COLOUR2" } } },
        { "Apply To All copies the four texts, a missing one as empty",
          [] (SamplerStyleTest&, SamplerStyle& p) {
        // Bank C becomes the source: OFF, FF0000FF, FF00FF00 and no colour2. The missing text
        // replaces A's FF101010 with an empty one, and the pads stay untouched.
        select (p.getBankList(), 2);
        p.getApplyToAllToggle().setToggleState (true, juce::sendNotificationSync);
         },
          { { "sampleBankA", "offStyle", "OFF" },
            { "sampleBankB", "colour0", "FF0000FF" },
            { "sampleBankA", "colour1", "FF00FF00" },
            { "sampleBankA", "colour2", "" },
            { "sampleTopLeft", "colour0", "" } } },
        { "inactive colour with the toggle on: the bound style and colour to every bank",
          [] (SamplerStyleTest& t, SamplerStyle& p) {
        // The style is chosen before the toggle goes on, so it is the later colour choice that
        // carries DIMMEDCOLOUR2 to bank B along with the colour. colour0 is not copied: bank B
        // keeps its own.
        select (p.getBankOffOptions(), 2);
        p.getApplyToAllToggle().setToggleState (true, juce::dontSendNotification);
        t.choose (p.getBankColour2(), samplerGreen);
         },
          { { "sampleBankB", "offStyle", "DIMMEDCOLOUR2" },
            { "sampleBankC", "colour1", "FF00FF00" },
            { "sampleBankB", "colour0", "FF00FF00" },
            { "sampleBankA", "colour1", "FF00FF00" } } },
        };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A new model and page for each row, so no row sees what an earlier one wrote.
        auto root = samplerModel();
        auto& p = makePage (root);
        row.action (*this, p);
        for (const auto& [element, word, text] : row.expected)
            EXPECT_EQ (bankText (root, element, word), text) << element << word;
    }
}

TEST_F (SamplerStyleTest, FollowsTheSelectedBankAndTheBoundBanksChanges)
{
    auto root = samplerModel();
    auto& p = makePage (root);
    auto context = root->getChildWithName ("selectedContext");
    // Switched on silently, so that the checks below can tell when the page switches it off.
    p.getApplyToAllToggle().setToggleState (true, juce::dontSendNotification);

    // An id that is not a bank changes nothing, and the toggle stays on.
    context.setProperty ("selectedID", "mute1", nullptr);
    EXPECT_EQ (p.getCurrentBank(), "sampleBankA");
    EXPECT_TRUE (p.getApplyToAllToggle().getToggleState());

    // A bank id makes that bank both current and bound, which also clears the toggle. Bank C's
    // style OFF is shown as index 1, the same entry as COLOUR2.
    context.setProperty ("selectedID", "sampleBankC", nullptr);
    EXPECT_EQ (p.getCurrentBank(), "sampleBankC");
    EXPECT_EQ (p.getBankList().selectedIndex, 2);
    EXPECT_FALSE (p.getApplyToAllToggle().getToggleState());
    EXPECT_EQ (p.getBankTree().getType().toString(), "sampleBankC");
    EXPECT_EQ (p.getBankColour1().getColour(), samplerBlue);
    EXPECT_EQ (p.getBankOffOptions().selectedIndex, 1);
    EXPECT_EQ (p.getBankColour2().getColour(), samplerGreen);
    // Only the last recorded call counts, as the picture may have been asked for other things
    // before.
    EXPECT_EQ (picture.calls[picture.calls.size() - 1], "selectSampleBank sampleBankC");

    auto bankC = root->getChildWithName ("sampleBankC");
    bankC.setProperty ("sampleBankCoffStyle", "DIMMED", nullptr);
    EXPECT_EQ (p.getBankOffOptions().selectedIndex, 0);
    EXPECT_FALSE (p.getBankColour2().isEnabled());
    // While the style is DIMMED the second picker shows the active colour, C's blue colour0. The
    // white written here stays in the model and appears only once the style is OFF again.
    bankC.setProperty ("sampleBankCcolour1", "FFFFFFFF", nullptr);
    EXPECT_EQ (p.getBankColour2().getColour(), samplerBlue);
    bankC.setProperty ("sampleBankCoffStyle", "OFF", nullptr);
    EXPECT_EQ (p.getBankOffOptions().selectedIndex, 1);
    EXPECT_TRUE (p.getBankColour2().isEnabled());
    EXPECT_EQ (p.getBankColour2().getColour(), juce::Colour (0xffffffff));
}

TEST_F (SamplerStyleTest, CentresTheContentAndScalesTheControls)
{
    auto& p = makePage (samplerModel());
    // The content is 1075 wide. A page of 800 is narrower, so the viewport starts at 0 and takes
    // the full width; at 1200 it starts at (1200 - 1075) / 2 = 62.5, cut to 62.
    for (const auto& [width, x, viewportWidth] : { std::tuple<int, int, int> { 800, 0, 800 }, { 1200, 62, 1075 } })
    {
        p.setBounds (0, 0, width, 287);
        EXPECT_EQ (p.getViewport().getBounds(), juce::Rectangle<int> (x, 0, viewportWidth, 287));
    }
    for (const auto scale : { 1.0f, 1.5f })
    {
        uiScale = scale;
        // Called directly, because changing uiScale alone leaves the bounds as they are and
        // triggers no layout.
        p.resized();
        EXPECT_EQ (p.getBankList().getBounds(), LightingPanelsComponent::scaled ({ 24, 44, 147, 229 }));
        // The toggle and the picker share their right edge, 966 + 85 = 851 + 200 = 1051, and 24
        // more gives the content width of 1075.
        EXPECT_EQ (p.getBankColour2().getBounds(), LightingPanelsComponent::scaled ({ 851, 44, 200, 229 }));
        EXPECT_EQ (p.getApplyToAllToggle().getBounds(), LightingPanelsComponent::scaled ({ 966, 13, 85, 18 }));
    }
}
