/*
 * Checks how one colour chosen on a GlobalColourConfig page spreads over the elements of a
 * lighting model. The fixture stores a product id in the user settings, builds a model with a page
 * over it, and sends picks through the page's picker; the checks then read the tree back as text.
 * Area 0, selected at the start, is the accent and writes to logoX. Area 1 is the global colour,
 * whose writes follow a rule table that also depends on the product. The remaining tests cover
 * model changes, animation modes, layout and the picture.
 */
#include "LightingTestSupport.h"
#include "RecordingDeviceImage.h"

#include "lighting/GlobalColourConfig.h"
#include "lighting/GlobalColourRules.h"

#include "core/SettingKeys.h"
#include "device/transport/BusConfig.h"
#include "testing/GoldenFile.h"

// The global lighting page: what one colour choice writes into every element, checked against
// the table in golden/global_colour_writes.txt (RAVIX_UPDATE_GOLDEN=1 rewrites it).
namespace
{
const auto& globalColourEnvironment = programEnvironment<LookTestEnvironment>();

// Pads, banks, encoders, a fader meter, a scribble strip, a mute button and the logo, each with
// the properties a profile gives it.
std::shared_ptr<juce::ValueTree> globalFixtureModel()
{
    auto root = std::make_shared<juce::ValueTree> ("RavixModel");
    // Each word other than offStyle gets FF123456, even bitmap, so a different text found later
    // was written by the page. An empty word list still creates the tree, as animationTree needs.
    const auto element = [&root] (const juce::String& name, juce::StringArray words) {
        auto tree = root->getOrCreateChildWithName (name, nullptr);
        for (const auto& word : words)
            tree.setProperty (name + word, word == "offStyle" ? "COLOUR2" : "FF123456", nullptr);
    };
    element ("sampleTopLeft", { "colour0", "colour1", "offStyle" });
    element ("sampleBottomRight", { "colour0", "colour1" });
    element ("sampleBankA", { "colour0", "colour1", "colour2", "offStyle" });
    element ("reverbEncoder", { "colour0", "colour1", "colour2" });
    element ("echoEncoder", { "colour1" });
    element ("pitchEncoder", { "colour0", "colour1", "colour2" });
    element ("FaderMeter0", { "colour0", "colour1" });
    element ("scribble1", { "colour0", "bitmap" });
    element ("mute1", { "colour0", "colour1", "offStyle" });
    element ("logoX", { "colour0" });
    element ("animationTree", {});
    return root;
}

// Every property of the model as "element: property = text", one line each, in model order.
juce::String modelText (const juce::ValueTree& root)
{
    // An element without properties gives no line, so creating an empty tree does not show in the
    // text.
    juce::StringArray lines;
    for (const auto& child : root)
        for (int i = 0; i < child.getNumProperties(); ++i)
        {
            const auto name = child.getPropertyName (i);
            lines.add (child.getType().toString() + ": " + name.toString() + " = " + child[name].toString());
        }
    return lines.joinIntoString ("\n");
}

class GlobalColourConfigTest : public PickerTest
{
protected:
    GlobalColourConfig& makePage (int product)
    {
        // The page takes no product argument, so the id has to be in the settings before the page
        // is used. The model is new on each call, which keeps the rounds of a loop independent.
        UserSettings::get().setValue (SettingKeys::lastConnectedProdID, product);
        model = globalFixtureModel();
        page = std::make_unique<GlobalColourConfig> (model, &recent, &predefined);
        page->setBounds (0, 0, 1000, 287);
        return *page;
    }

    void TearDown() override
    {
        page.reset();
        // The settings are not part of the fixture, so the id is removed to keep it from carrying
        // over into a later test.
        UserSettings::get().removeValue (SettingKeys::lastConnectedProdID);
        PickerTest::TearDown();
    }

    void chooseArea (int index)
    {
        page->getButtonList().getItem (index)->setToggleState (true, juce::sendNotification);
    }

    void pick (juce::Colour colour)
    {
        page->getPresetColour1().setColour (colour, true);
        // Delivers the change message at once, so the writes are done when pick returns.
        page->getPresetColour1().dispatchPendingMessages();
    }

    juce::String stored (const juce::String& element, const juce::String& word) const
    {
        return model->getChildWithName (element)[juce::Identifier (element + word)].toString();
    }

    std::shared_ptr<juce::ValueTree> model;
    std::unique_ptr<GlobalColourConfig> page;
};
} // namespace

TEST_F (GlobalColourConfigTest, AGlobalChoiceWritesTheRuleTableForEachModel)
{
    // Two products and two colours give four sections in the golden text. Alpha 0 is a case of its
    // own: scribble1 turns 00FF0000 into opaque white, while FaderMeter0 stores it as given.
    const std::pair<const char*, int> products[] = { { "full-size", kelva::dice::kProductIdFull },
                                                     { "Mini", kelva::dice::kProductIdMini } };
    const std::pair<const char*, juce::Colour> colours[] = { { "opaque green", juce::Colour (0xff00ff00u) },
                                                             { "alpha 0", juce::Colour (0x00ff0000u) } };
    juce::String table;
    for (const auto& [productName, product] : products)
        for (const auto& [colourName, colour] : colours)
        {
            makePage (product);
            chooseArea (1);
            // The fixture has no globalColour element, so the page must have created it. Stopping
            // here keeps a wrong area from filling the table with unrelated texts.
            ASSERT_EQ (page->getAreaTree().getType().toString(), "globalColour");
            pick (colour);
            table << "# " << productName << ", " << colourName << "\n" << modelText (*model) << "\n\n";
        }
    expectGoldenText (juce::File (RAVIX_LIGHTING_GOLDEN_DIR).getChildFile ("global_colour_writes.txt"), table);

    // The cases the table must show, in words.
    makePage (kelva::dice::kProductIdFull);
    chooseArea (1);
    pick (juce::Colour (0xff00ff00u));
    // The same property can be cleared in one element and coloured in another: reverbEncoder's
    // colour0 becomes 00000000, while pitchEncoder's colour0 takes the chosen green.
    EXPECT_EQ (stored ("sampleTopLeft", "colour1"), "00000000");
    EXPECT_EQ (stored ("reverbEncoder", "colour0"), "00000000");
    EXPECT_EQ (stored ("pitchEncoder", "colour0"), "FF00FF00");
    EXPECT_EQ (stored ("mute1", "offStyle"), "DIMMED");
    EXPECT_EQ (stored ("globalColour", "colour0"), "FF00FF00");
    pick (juce::Colour (0x00ff0000u));
    EXPECT_EQ (stored ("scribble1", "colour0"), "FFFFFFFF");
    EXPECT_EQ (stored ("FaderMeter0", "colour1"), "00FF0000");
}

TEST_F (GlobalColourConfigTest, TheRuleTableTakesTheFirstMatchingRule)
{
    // Each case gives an element name, whether the product is the full-size one, and the index of
    // the expected rule. The product can decide the outcome: sampleTopLeft takes rule 0 on the
    // full-size model and otherwise rule 6, the one logoX takes too.
    const std::tuple<const char*, bool, int> cases[] = {
        { "sampleTopLeft", true, 0 },  { "sampleTopLeft", false, 6 }, { "sampleBankB", true, 1 },
        { "FaderMeter3", false, 2 },   { "echoEncoder", true, 3 },    { "genderEncoder", true, 4 },
        { "reverbEncoder", false, 6 }, { "scribble4", false, 5 },     { "logoX", true, 6 },
    };
    const auto& table = GlobalColourRules::table();
    // Addresses are compared, so ruleFor must return a reference into the table itself; an equal
    // copy would fail.
    for (const auto& [name, full, index] : cases)
        EXPECT_EQ (&GlobalColourRules::ruleFor (name, full), &table[(size_t) index]) << name << " " << full;
}

TEST_F (GlobalColourConfigTest, AnAccentColourChangesOnlyTheLogo)
{
    makePage (kelva::dice::kProductIdFull);
    // Taken after the page is built, so texts added by construction do not count as effects of the
    // pick.
    const auto before = modelText (*model);
    pick (juce::Colour (0xff0000ffu));
    const auto after = modelText (*model);
    EXPECT_EQ (stored ("logoX", "colour0"), "FF0000FF");
    // Replacing one text in the old dump and comparing the whole dumps shows that no other
    // property was changed, added or removed.
    EXPECT_EQ (before.replace ("logoXcolour0 = FF123456", "logoXcolour0 = FF0000FF"), after);
}

TEST_F (GlobalColourConfigTest, ThePickerFollowsTheAccentAreaOnly)
{
    makePage (kelva::dice::kProductIdFull);
    EXPECT_EQ (page->getPresetColour1().getColour(), juce::Colour (0xff123456u));
    model->getChildWithName ("logoX").setProperty ("logoXcolour0", "FF00FFFF", nullptr);
    EXPECT_EQ (page->getPresetColour1().getColour(), juce::Colour (0xff00ffffu));

    chooseArea (1);
    // With the global area selected, the picker must keep this colour although logoX turns red
    // below.
    const auto globalShown = page->getPresetColour1().getColour();
    model->getChildWithName ("logoX").setProperty ("logoXcolour0", "FFFF0000", nullptr);
    EXPECT_EQ (page->getPresetColour1().getColour(), globalShown);
}

TEST_F (GlobalColourConfigTest, RainbowModesDisableTheAreaAndThePicker)
{
    makePage (kelva::dice::kProductIdFull);
    auto animation = model->getChildWithName ("animationTree");
    // Modes 0, 1 and 2 disable both controls, and 3, 4 and 5 enable them. The order alternates, so
    // each step after the first must switch the state the previous one left.
    for (const auto& [mode, enabled] : { std::pair { 1, false }, std::pair { 3, true }, std::pair { 0, false },
                                         std::pair { 4, true }, std::pair { 2, false }, std::pair { 5, true } })
    {
        // This property name has no element prefix, unlike the colour and style properties.
        animation.setProperty ("animationMode", mode, nullptr);
        EXPECT_EQ (page->getButtonList().isEnabled(), enabled) << mode;
        EXPECT_EQ (page->getPresetColour1().isEnabled(), enabled) << mode;
    }
}

TEST_F (GlobalColourConfigTest, TheViewportIsCentredUpToTheContentWidth)
{
    makePage (kelva::dice::kProductIdFull);
    // The content is 932 wide. A page of 700 gives the viewport its full width; at 1001 the left
    // margin is (1001 - 932) / 2 = 34.5, rounded down to 34.
    for (const auto& [width, expected] : { std::pair { 700, juce::Rectangle<int> (0, 0, 700, 287) },
                                           std::pair { 1001, juce::Rectangle<int> (34, 0, 932, 287) } })
    {
        page->setBounds (0, 0, width, 287);
        EXPECT_EQ (page->getViewport().getBounds(), expected) << width;
    }
    // 472 + 460 = 932, so the animation panel ends at the right edge of the content.
    EXPECT_EQ (page->getLedAnimation().getBounds(), juce::Rectangle<int> (472, 0, 460, 287));
}

TEST_F (GlobalColourConfigTest, ShownItClearsThePicturesSelection)
{
    makePage (kelva::dice::kProductIdFull);
    RecordingDeviceImage picture;
    // The picture is attached while the page is hidden, and its calls are not cleared afterwards,
    // so attaching must record nothing and showing the page must record exactly these two calls,
    // in this order.
    page->setVisible (false);
    page->setInteractiveDeviceImage (&picture);
    page->setVisible (true);
    EXPECT_EQ (picture.calls, juce::StringArray ({ "clearSelection", "showSelectionMask " }));
}
