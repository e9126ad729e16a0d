/*
 * Tests the effects page without a device. Each test builds an EffectsTab, acts on the bank list,
 * the blocks, the rename dialog or the model itself, and reads the results from the bank trees and
 * the list's texts. ModelWriteLog shows which writes a step caused, which is how the tests prove
 * that something was left alone. Blocks report to the page by message and dialogs close later, so
 * such steps are followed by eventually or dispatchPendingMessages. Bank numbers start at 1 and
 * list items at 0.
 */
#include "EffectsTestSupport.h"

#include "pages/mic/ValueEntrySliders.h"

#include "core/AppFolders.h"
#include "library/LibraryAlerts.h"
#include "lighting/tests/RecordingDeviceImage.h"
#include "testing/ValueBoxes.h"
#include "testing/Eventually.h"
#include "testing/ModelWriteLog.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"
#include "ui/panels/InputSelectorListTextWindow.h"

#include <gtest/gtest.h>

// The EFFECTS page driven through its bank list, its blocks and the model; what it writes is
// read back from the bank trees and from the presets folder of the test home.
namespace
{
const auto& effectsPageEnvironment = programEnvironment<LookTestEnvironment>();

class EffectsPage : public EffectsPageFixture
{
protected:
    // Imitates a mouse click on a row. The toggle state is set silently and the click flags are
    // filled in first, so the list handles exactly one click, through the direct call, with the
    // flags already in place.
    static void clickItem (StaticItemListComponent& list, int index, bool right = false, bool twice = false)
    {
        auto* row = list.getItem (index);
        row->setToggleState (true, juce::dontSendNotification);
        row->rightClicked = right;
        row->doubleClicked = twice;
        list.buttonClicked (row);
    }
};

// Answers the rename dialog that is open on the page with the text, or cancels it.
void answerRename (EffectsSettings& page, const juce::String& text, bool confirm)
{
    auto* window = page.getRenameWindow();
    // A failed ASSERT leaves just this helper; the calling test goes on with its own checks.
    ASSERT_NE (window, nullptr);
    auto* panel = dynamic_cast<InputSelectorListTextWindow*> (window->getContentComponent());
    ASSERT_NE (panel, nullptr);
    panel->setText (text);
    // The modal result is the answer: 1 confirms, 0 cancels. The window goes away later, so the
    // helper waits for it; otherwise the next rename could meet the old dialog.
    window->exitModalState (confirm ? 1 : 0);
    ASSERT_TRUE (eventually ([&page] { return page.getRenameWindow() == nullptr; }));
}
} // namespace

TEST_F (EffectsPage, BanksFollowTheListThePictureAndTheDevice)
{
    EffectsTab tab;
    auto& page = tab.page();
    EXPECT_EQ (page.getPresetList().selectedIndex, 0);
    // Selecting a bank has to move all groups together, so each block's tree is compared with the
    // one of the bank.
    for (const auto& defaults : effectGroupDefaults)
        EXPECT_EQ (page.getBankTree (defaults.group), tab.bank (defaults.group, 1)) << defaults.group;
    // Knob 1 of 24 is 4 on the AMOUNT slider's whole steps.
    EXPECT_EQ (tab.slider ("reverbEncoder", "REVERB_KNOB_POSITION").getValue(), 4.0);

    RecordingDeviceImage picture;
    tab.config->setInteractiveDeviceImage (&picture);
    clickItem (page.getPresetList(), 2);
    EXPECT_EQ (picture.calls, juce::StringArray ("selectEffectsPreset effects3"));
    for (const auto& defaults : effectGroupDefaults)
        EXPECT_EQ (page.getBankTree (defaults.group), tab.bank (defaults.group, 3)) << defaults.group;
    EXPECT_EQ (tab.slider ("reverbEncoder", "REVERB_KNOB_POSITION").getValue(), 13.0);

    picture.calls.clear();
    // The picture already shows preset 2, so the page has nothing to tell it and must not call it
    // again.
    picture.selectedEffectsPreset = 2;
    clickItem (page.getPresetList(), 2);
    EXPECT_TRUE (picture.calls.isEmpty());

    // The device switched banks: the list follows silently.
    tab.context().setProperty ("selectedEffectBank", "effects5", nullptr);
    EXPECT_EQ (page.getPresetList().selectedIndex, 4);
    EXPECT_TRUE (page.getPresetList().getItem (4)->getToggleState());
    EXPECT_FALSE (page.getPresetList().getItem (2)->getToggleState());
    EXPECT_EQ (page.getBankTree ("robotEffect"), tab.bank ("robotEffect", 5));
    EXPECT_TRUE (picture.calls.isEmpty());

    // A bank button selected on the picture selects its bank.
    tab.context().setProperty ("selectedID", "effects2", nullptr);
    EXPECT_EQ (page.getPresetList().selectedIndex, 1);
    EXPECT_EQ (page.getBankTree ("reverbEncoder"), tab.bank ("reverbEncoder", 2));
    // The picture is declared after the tab and is destroyed before it, so the page has to let go
    // of the pointer first.
    tab.config->setInteractiveDeviceImage (nullptr);
}

TEST_F (EffectsPage, BankNamesThatAreNoBankChangeNothing)
{
    EffectsTab tab;
    auto& page = tab.page();
    for (const char* property : { "selectedEffectBank", "selectedID" })
    {
        // Numbers just outside 1 to 6, a two-digit number whose first digit alone would be bank 1,
        // a missing number, a missing prefix and an empty name.
        for (const char* value : { "effects0", "effects7", "effects10", "effectsX", "x", "" })
        {
            // A new log for every value: the one write it may hold is the test's own setProperty,
            // so the page answered with none.
            ModelWriteLog log (*tab.root);
            tab.context().setProperty (property, value, nullptr);
            EXPECT_EQ (page.getPresetList().selectedIndex, 0) << property << " " << value;
            EXPECT_EQ (page.getBankTree ("reverbEncoder"), tab.bank ("reverbEncoder", 1)) << property << " " << value;
            EXPECT_EQ (log.writes.size(), 1u) << property << " " << value;
        }
    }
    // Bank names of the model: only "effects1" to "effects6" have items.
    tab.root->getOrCreateChildWithName ("effects7", nullptr).setProperty ("effects7Name", "Seven", nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (tab.itemText (i), juce::String (i + 1));
}

TEST_F (EffectsPage, SlidersAndStylesWriteTheSelectedBank)
{
    EffectsTab tab;
    auto& page = tab.page();

    // The slider shows a percentage but the bank stores the knob position, as a double: 50 of 100
    // becomes 12 of 24.
    tab.slider ("reverbEncoder", "REVERB_KNOB_POSITION").setValue (50, juce::sendNotificationSync);
    EXPECT_TRUE (tab.bank ("reverbEncoder", 1)["REVERB_KNOB_POSITION"].isDouble());
    EXPECT_EQ ((double) tab.bank ("reverbEncoder", 1)["REVERB_KNOB_POSITION"], 12.0);

    // With a range of 24, slider value and knob position are equal, so 12 is stored as 12. With a
    // range of 12 the same slider value would be position 24.
    tab.bank ("pitchEncoder", 1).setProperty ("PITCH_RANGE", 24, nullptr);
    tab.slider ("pitchEncoder", "PITCH_KNOB_POSITION").setValue (12, juce::sendNotificationSync);
    EXPECT_EQ ((double) tab.bank ("pitchEncoder", 1)["PITCH_KNOB_POSITION"], 12.0);

    // Hardtune on in the selected bank, set as the bridge sets it: the pitch amount moves in octaves.
    tab.bank ("hardtuneEffect", 1).setProperty ("hardtuneEffectstate", true, nullptr);
    EXPECT_EQ (tab.slider ("pitchEncoder", "PITCH_KNOB_POSITION").getInterval(), 12.0);
    tab.bank ("hardtuneEffect", 1).setProperty ("hardtuneEffectstate", false, nullptr);
    EXPECT_EQ (tab.slider ("pitchEncoder", "PITCH_KNOB_POSITION").getInterval(), 1.0);

    // A style: its index and its values, shown by the block.
    auto& reverb = page.getBlock ("reverbEncoder");
    reverb.getStyleList().getItem (3)->setToggleState (true, juce::sendNotification);
    // A ValueTree is a handle to shared data, so this copy sees the values the page writes later.
    const auto tree = tab.bank ("reverbEncoder", 1);
    // The block tells the page once its message is delivered.
    EXPECT_TRUE (eventually ([&tree] { return tree["REVERB_STYLE"] == juce::var (3); }));
    EXPECT_EQ (tree["REVERB_DECAY"], juce::var (115));
    EXPECT_EQ (tree["REVERB_LOCOLOR"], juce::var (21));
    EXPECT_EQ (reverb.findSlider ("REVERB_DECAY")->getSlider().getValue(), 115.0);
    EXPECT_EQ (reverb.findSlider ("REVERB_LOCOLOR")->getSlider().getValue(), 21.0);

    // The hardtune source.
    auto& hardtune = dynamic_cast<HardtuneEffectComponent&> (page.getBlock ("hardtuneEffect"));
    // Item 3 is stored by its key, "LINEIN", and not by its index.
    hardtune.getSourceList().getItem (3)->setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (
        eventually ([&tab] { return tab.bank ("hardtuneEffect", 1)["HARDTUNE_SOURCE"] == juce::var ("LINEIN"); }));

    // A bank without a hardtune tree takes no source (a debug build asserted here before).
    tab.element ("hardtuneEffect").removeChild (tab.bank ("hardtuneEffect", 2), nullptr);
    // selectBank counts from 0, so this is bank 2, the one whose hardtune tree was just removed.
    page.selectBank (1);
    // Started after the bank was selected, so that writes caused by the selection are not counted.
    ModelWriteLog log (*tab.root);
    hardtune.getSourceList().getItem (2)->setToggleState (true, juce::sendNotification);
    // Delivers the report now. An empty log then means that the page wrote nothing, not that the
    // message was still waiting.
    hardtune.dispatchPendingMessages();
    EXPECT_TRUE (log.writes.empty());
    // Choosing a source must not create the missing tree either.
    EXPECT_FALSE (tab.bank ("hardtuneEffect", 2).isValid());
}

TEST_F (EffectsPage, AStyleIsHeardWholeAndAppliedByTheValueRule)
{
    EffectsTab tab;
    auto& page = tab.page();
    auto tree = tab.bank ("reverbEncoder", 1);
    page.applyStylePreset (StylePreset::parseResource ("REVERB_HOCKEY_ARENA_json"), tree);
    page.applyStylePreset (StylePreset::parseResource ("REVERB_HOCKEY_ARENA_json"), tree);

    // The second time every value is equal, and still each one is removed and set again.
    ModelWriteLog log (*tab.root);
    page.applyStylePreset (StylePreset::parseResource ("REVERB_HOCKEY_ARENA_json"), tree);
    int removals = 0, sets = 0;
    for (const auto& write : log.writes)
        (juce::String (write).endsWithChar ('=') ? removals : sets)++;
    EXPECT_EQ (removals, 12);
    EXPECT_EQ (sets, 12);
    EXPECT_EQ (tree["REVERB_DECAY"], juce::var (150));
    // Checked separately, because a var compares numbers by value: a double of 150 would pass the
    // line above too.
    EXPECT_TRUE (tree["REVERB_DECAY"].isInt());

    page.applyStylePreset (StylePreset::parseResource ("REVERB_DEFAULT_json"), tree);
    // A missing property would also convert to 0, so the type check is what proves that the
    // style's 0 was stored.
    EXPECT_TRUE (tree["REVERB_TYPE"].isInt());
    EXPECT_EQ ((int) tree["REVERB_TYPE"], 0);

    // No "parameters" object, or no tree: nothing.
    const auto before = tree.createCopy();
    page.applyStylePreset (juce::JSON::parse ("{\"parameters\": 3}"), tree);
    EXPECT_TRUE (tree.isEquivalentTo (before));
    // Has no expectation after it: the call just has to return without touching the invalid tree.
    juce::ValueTree invalid;
    page.applyStylePreset (StylePreset::parseResource ("REVERB_CHAPEL_json"), invalid);
}

TEST_F (EffectsPage, RenamingAndSwappingBanks)
{
    EffectsTab tab;
    auto& page = tab.page();

    // The second argument is the dialog's title, not a suggested name.
    page.renameBank (2, "Enter Preset Name");
    answerRename (page, "Radio", true);
    EXPECT_EQ (tab.root->getChildWithName ("effects2")["effects2Name"], juce::var ("Radio"));
    EXPECT_EQ (tab.itemText (1), "2: Radio");

    page.renameBank (2, "Enter Preset Name");
    answerRename (page, "Other", false);
    EXPECT_EQ (tab.itemText (1), "2: Radio");

    // The drag of "2: Radio" onto item 5.
    tab.bank ("reverbEncoder", 5).setProperty ("REVERB_DECAY", 7, nullptr);
    // Copied before the swap, because the handles returned by bank would show the swapped values
    // afterwards.
    const auto bank2Reverb = tab.bank ("reverbEncoder", 2).createCopy();
    const auto bank5Reverb = tab.bank ("reverbEncoder", 5).createCopy();
    // A drag carries plain text: the source is the item's text with a suffix, the target is
    // "preset" with the bank number. The text must therefore match the name just given.
    page.getPresetList().itemDroppedOnItem ("2: Radio.internalPreset", "preset5");
    EXPECT_EQ (tab.root->getChildWithName ("effects5")["effects5Name"], juce::var ("Radio"));
    // Bank 5 was not renamed, so its name is its own number. Moved to bank 2 it differs from the
    // bank's number, and the item reads "2: 5" instead of a bare number.
    EXPECT_EQ (tab.root->getChildWithName ("effects2")["effects2Name"], juce::var ("5"));
    EXPECT_EQ (tab.bank ("reverbEncoder", 5)["REVERB_KNOB_POSITION"], bank2Reverb["REVERB_KNOB_POSITION"]);
    EXPECT_EQ (tab.bank ("reverbEncoder", 2)["REVERB_DECAY"], juce::var (7));
    EXPECT_EQ (tab.bank ("reverbEncoder", 2)["REVERB_KNOB_POSITION"], bank5Reverb["REVERB_KNOB_POSITION"]);
    EXPECT_EQ (tab.itemText (4), "5: Radio");
    EXPECT_EQ (tab.itemText (1), "2: 5");

    // Onto itself: nothing.
    ModelWriteLog log (*tab.root);
    page.getPresetList().itemDroppedOnItem ("5: Radio.internalPreset", "preset5");
    EXPECT_TRUE (log.writes.empty());

    // Cleared, a name leaves the number and a blank.
    page.renameBank (5, "Enter Preset Name");
    answerRename (page, "", true);
    EXPECT_EQ (tab.itemText (4), "5: ");
}

// The rename dialog opens with the typing going into its field: keys typed at once rename the
// bank and Return confirms, without a click into the field first.
TEST_F (EffectsPage, TheRenameFieldTakesTheKeysAtOnce)
{
    EffectsTab tab;
    auto& page = tab.page();
    page.renameBank (3, "Enter Preset Name");
    auto* window = page.getRenameWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getCloseButton(), nullptr);
    auto* panel = dynamic_cast<InputSelectorListTextWindow*> (window->getContentComponent());
    ASSERT_NE (panel, nullptr);
    // The focus arrives some time after the window opens, and keys sent before that would not
    // reach the field.
    ASSERT_TRUE (eventually ([panel] { return panel->getTextField().hasKeyboardFocus (false); }));

    // Keys go to the window's peer, the way the system delivers them, so they land wherever the
    // focus is. Setting the text directly would not test that.
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    for (const auto character : juce::String ("Live"))
        peer->handleKeyPress (juce::KeyPress ((int) character, {}, character));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (eventually ([&page] { return page.getRenameWindow() == nullptr; }));
    EXPECT_EQ (tab.itemText (2), "3: Live");

    // Escape from the field still closes the dialog, which renames nothing.
    page.renameBank (3, "Enter Preset Name");
    // Fetched again, since the first dialog and its panel are gone.
    window = page.getRenameWindow();
    ASSERT_NE (window, nullptr);
    panel = dynamic_cast<InputSelectorListTextWindow*> (window->getContentComponent());
    ASSERT_TRUE (eventually ([panel] { return panel->getTextField().hasKeyboardFocus (false); }));
    // A typed letter gives Escape something to discard; the item below must still read "3: Live".
    window->getPeer()->handleKeyPress (juce::KeyPress ((int) 'X', {}, 'X'));
    window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (eventually ([&page] { return page.getRenameWindow() == nullptr; }));
    EXPECT_EQ (tab.itemText (2), "3: Live");
}

TEST_F (EffectsPage, DraggingTheActiveBankAwaySwitchesItsEffectsAsItsNewTreesSay)
{
    EffectsTab tab;
    auto& page = tab.page();
    // The state is kept twice: in the bank's tree and in the element, which stands for what is on
    // now. Bank 1 is active with robot on, while bank 4 has megaphone on in its tree alone.
    tab.bank ("robotEffect", 1).setProperty ("robotEffectstate", true, nullptr);
    tab.element ("robotEffect").setProperty ("robotEffectstate", true, nullptr);
    tab.bank ("megaphoneEffect", 4).setProperty ("megaphoneEffectstate", true, nullptr);

    // Bank 1 stays active but now holds what was bank 4's content, so robot goes off and megaphone
    // comes on.
    page.swapBanks (1, 4);
    EXPECT_FALSE ((bool) tab.element ("robotEffect")["robotEffectstate"]);
    EXPECT_TRUE ((bool) tab.element ("megaphoneEffect")["megaphoneEffectstate"]);

    // Neither bank active: the states stay.
    page.swapBanks (2, 3);
    EXPECT_TRUE ((bool) tab.element ("megaphoneEffect")["megaphoneEffectstate"]);
}

TEST_F (EffectsPage, TheMenuAndTheAdvancedToggleReachTheirOperations)
{
    EffectsTab tab;
    auto& page = tab.page();
    int prompts = 0;
    // Counts its calls and always returns false, since a count that starts at 1 is not below 0.
    // The test thus learns that saving was reached without supplying a name.
    page.namePrompt = [&prompts] (juce::String&) { return ++prompts < 0; };

    // Stands in for showing the menu: it checks the entries and returns the id of the chosen one.
    // Here 2 is "Save To Library" and leads to the name prompt; 1, below, is "Rename" and opens
    // the dialog.
    page.menuRunner = [] (juce::PopupMenu& menu) {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            texts.add (items.getItem().text);
        EXPECT_EQ (texts, juce::StringArray ("Rename", "Save To Library"));
        return 2;
    };
    clickItem (page.getPresetList(), 1, true);
    EXPECT_EQ (prompts, 1);

    page.menuRunner = [] (juce::PopupMenu&) { return 1; };
    clickItem (page.getPresetList(), 1, true);
    ASSERT_NE (page.getRenameWindow(), nullptr);
    // The menu and the double click open the same kind of dialog under different titles, so the
    // title tells which way it was reached.
    EXPECT_EQ (page.getRenameWindow()->getName(), "Enter Input Name");
    answerRename (page, "Menu", true);
    EXPECT_EQ (tab.itemText (1), "2: Menu");

    // A double click renames too.
    clickItem (page.getPresetList(), 1, false, true);
    ASSERT_NE (page.getRenameWindow(), nullptr);
    EXPECT_EQ (page.getRenameWindow()->getName(), "Enter Preset Name");
    answerRename (page, "Menu", false);

    // Makes the view narrower than the row of blocks, so that it can be scrolled to 200 and the
    // position can be checked after the layout changes.
    tab.config->setSize (900, 400);
    page.getViewport().setViewPosition (200, 0);
    page.getBlock ("echoEncoder").getAdvancedToggle().setToggleState (true, juce::sendNotification);
    // The block widens once the page has heard its message; 1128 is the echo block's advanced
    // width.
    EXPECT_TRUE (eventually ([&page] { return page.getBlock ("echoEncoder").getWidth() == 1128; }));
    EXPECT_EQ (page.getViewport().getViewPositionX(), 200);
    EXPECT_EQ (page.getBlock ("echoEncoder").getWidth(), 1128);
    // A block of 360 and the widened echo block come before pitch, each followed by a gap of 24,
    // so pitch starts at 1536. With echo at its simple width of 360 it would start at 768.
    EXPECT_EQ (page.getBlock ("pitchEncoder").getX(), 360 + 24 + 1128 + 24);
}

// The framework's tabs send a look-and-feel change to the page that becomes current: its sliders
// keep their value boxes.
TEST_F (EffectsPage, SwitchingToItsTabMakesNoValueBox)
{
    EffectsTab tab;
    EXPECT_EQ (valueBoxesMadeByTabSwitches (*tab.config), 0);
}
