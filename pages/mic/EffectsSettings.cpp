/*
 * Shows six banks of voice effects as a list beside a scrolling strip of effect blocks, and keeps
 * both in step with the model tree. Choosing a bank caches its tree for each group in bankTrees;
 * slider moves and chosen styles are written through that cache, so selectBank() has to run before
 * an edit can reach the model. Changes made elsewhere come back through
 * valueTreePropertyChanged(), from which the page excludes itself when it writes a slider's value.
 * Renaming, swapping, saving and loading look their trees up by bank number instead and also work
 * on a bank that is not selected.
 */
#include "EffectsSettings.h"

#include "EffectBlockSetup.h"
#include "PresetFile.h"

#include "core/AppFolders.h"
#include "core/MainContentServices.h"
#include "core/TranslationManager.h"
#include "device/control/ControlValueChangeListener.h"
#include "library/LibraryAlerts.h"
#include "ui/deviceview/StylePreset.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/PopUpMenuLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/InputSelectorListTextWindow.h"
#include "ui/panels/ShellDialog.h"

namespace
{
const juce::Colour effectsPanelColour { 0xff2d3230 };
const juce::Colour effectsLightText { 0xffd7d7d7 };
// Has to stay below 10, because bankNumberOf() accepts a single digit only.
constexpr int bankCount = 6;

// Bank 3 keeps its name as "effects3Name" in the model's "effects3" tree.
juce::String bankNameProperty (int bank)
{
    return "effects" + juce::String (bank) + "Name";
}

// For "hardtuneEffect" this gives "hardtuneEffectstate". The group's own element and its bank
// trees use the same property name, which lets setElementStatesFrom() carry a state from one to
// the other.
juce::String stateProperty (const juce::String& group)
{
    return group + "state";
}

// The leading whole number of a text such as "3" or "3: My Verb"; 0 when none.
int leadingNumber (const juce::String& text)
{
    // A text that does not start with a digit yields 0, which swapBanks() turns away as out of
    // range.
    return text.initialSectionContainingOnly ("0123456789").getIntValue();
}

void alertPresetNotSaved (const juce::String& message)
{
    LibraryAlerts::show (translateText ("Preset Not Saved"), message);
}
} // namespace

EffectsSettings::EffectsSettings (std::shared_ptr<juce::ValueTree> modelRoot)
    : root (std::move (modelRoot)), groupNames (PresetFile::groupNames()),
      presetList ("presetList", translateText ("GROUP"), true, true, false, true),
      reverbSettings ("reverbSettings", translateText ("REVERB"), true, true),
      pitchSettings ("pitchSettings", translateText ("PITCH"), true, true),
      echoSettings ("echoSettings", translateText ("ECHO"), true, true),
      genderSettings ("genderSettings", translateText ("GENDER"), false, true),
      megaphoneSettings ("megaphoneSettings", translateText ("MEGAPHONE"), true, false),
      robotSettings ("robotSettings", translateText ("ROBOT"), true, false),
      hardtuneSettings ("hardtuneSettings", translateText ("HARDTUNE"), true, false)
{
    // A ValueTree is a handle to shared data, so this copy compares equal to the tree the listener
    // receives when the selection changes. It is created when absent, which gives that comparison
    // a valid tree to match.
    selectionContext = root->getOrCreateChildWithName ("selectedContext", nullptr);

    // The name comes back through the reference. saveBankToLibrary() takes false as a cancel and
    // leaves the bank unsaved.
    namePrompt = [this] (juce::String& name) {
        return InputSelectorListTextWindow::askForText (*this, name, translateText ("OK"),
                                                        translateText ("Enter Preset Name"),
                                                        translateText ("Preset Name"), translateText ("RENAME"));
    };
    // Waits until the menu closes and returns the chosen item's id; a dismissed menu gives 0, for
    // which showBankMenu() does nothing.
    menuRunner = [] (juce::PopupMenu& menu) { return menu.show(); };

    presetLabel.setText (translateText ("PRESET"), juce::dontSendNotification);
    addAndMakeVisible (presetLabel);
    presetLabel.setTooltip (translateText ("These are the actively saved presets on your profile. Right click on the "
                                           "name of the preset to rename or save. Drag to reorder."));
    presetLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    presetLabel.setColour (juce::Label::textColourId, effectsLightText);
    presetLabel.setJustificationType (juce::Justification::centred);

    presetList.setName ("presetList");
    content.setName ("viewportComponent");
    reverbSettings.setName ("reverbSettings");
    pitchSettings.setName ("pitchSettings");
    echoSettings.setName ("echoSettings");
    genderSettings.setName ("genderSettings");
    megaphoneSettings.setName ("megaphoneSettings");
    robotSettings.setName ("robotSettings");
    hardtuneSettings.setName ("hardtuneSettings");
    addAndMakeVisible (viewport);
    addAndMakeVisible (content);

    for (const auto& group : groupNames)
    {
        auto& block = getBlock (group);
        content.addAndMakeVisible (block);
        EffectBlockSetup::configure (block, group);
        block.addChangeListener (this);
        block.setSliderListener (this);
    }

    addAndMakeVisible (presetList);
    presetList.addChangeListener (this);
    for (int bank = 1; bank <= bankCount; ++bank)
        presetList.addItem ("preset" + juce::String (bank), translateText (juce::String (bank)));
    // Two kinds of drop are let in. handlePresetList() tells them apart by the internal suffix:
    // with it one bank was dragged onto another, without it the text names a preset file.
    presetList.setAcceptedDropDescriptions ({ ".preset", DragDropToggleButton::internalDragSuffix });
    // Names a profile brought before the page was built.
    for (int bank = 1; bank <= bankCount; ++bank)
        if (bankName (bank).isNotEmpty())
            setItemName (bank, bankName (bank));

    // A listener at the root also hears the changes of the trees below it, so this one
    // registration covers the selection, the bank names and the parameters of the banks.
    root->addListener (this);

    // With false the viewport does not own the content. It is a member of the page, and the
    // viewport would otherwise delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarThickness (8);
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, effectsLightText);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, effectsLightText);
}

EffectsSettings::~EffectsSettings()
{
    // The model is shared and may outlive the page. The listener has to be taken off the same
    // ValueTree object it was added to, hence through root.
    root->removeListener (this);
    if (renameWindow != nullptr)
        ShellDialog::discard (renameWindow.getComponent());
    presetList.removeChangeListener (this);
    for (const auto& group : groupNames)
        getBlock (group).removeChangeListener (this);
    viewport.setViewedComponent (nullptr, false);
}

// A name that matches no branch falls through to the hardtune block, so a new group needs its own
// branch here, or its values end up in that block.
EffectComponent& EffectsSettings::getBlock (const juce::String& group)
{
    if (group == "reverbEncoder")
        return reverbSettings;
    if (group == "echoEncoder")
        return echoSettings;
    if (group == "pitchEncoder")
        return pitchSettings;
    if (group == "genderEncoder")
        return genderSettings;
    if (group == "megaphoneEffect")
        return megaphoneSettings;
    if (group == "robotEffect")
        return robotSettings;
    return hardtuneSettings;
}

// Returns the selected bank's tree as cached by selectBank(). Before the first selection, or for a
// group the model lacks, the result is an invalid tree: its properties read as void, and code that
// writes has to test isValid() first.
juce::ValueTree EffectsSettings::getBankTree (const juce::String& group) const
{
    const auto found = bankTrees.find (group);
    return found != bankTrees.end() ? found->second : juce::ValueTree();
}

// Gives 4 for "effects4", and 0 for "effects", "effects7", "effects12" or a text with another
// beginning. Banks count from 1, which leaves 0 free to mean no bank.
int EffectsSettings::bankNumberOf (const juce::String& bankName)
{
    if (! bankName.startsWith ("effects"))
        return 0;
    const auto digits = bankName.substring (7);
    if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.length() > 1)
        return 0;
    const int bank = digits.getIntValue();
    return bank >= 1 && bank <= bankCount ? bank : 0;
}

// Adds the bank's tree when the model has none, so that a name can be stored at once. bankName()
// looks the tree up without creating it, so reading a name does not change the model.
juce::ValueTree EffectsSettings::bankRoot (int bank) const
{
    return root->getOrCreateChildWithName ("effects" + juce::String (bank), nullptr);
}

juce::String EffectsSettings::bankName (int bank) const
{
    return root->getChildWithName ("effects" + juce::String (bank))[juce::Identifier (bankNameProperty (bank))]
        .toString();
}

// A model without the property counts as bank 1. A property that names no bank gives 0, which
// equals no valid bank, so swapBanks() and loadPresetIntoBank() then leave the element states
// alone.
int EffectsSettings::activeBank() const
{
    if (! selectionContext.hasProperty (bankPropertyId))
        return 1;
    return bankNumberOf (selectionContext[bankPropertyId].toString());
}

// Reads the selected bank's cached tree, not the group's own element, so the answer changes with
// selectBank(). With no valid tree it is false.
bool EffectsSettings::hardtuneIsOn() const
{
    return (bool) getBankTree ("hardtuneEffect")["hardtuneEffectstate"];
}

void EffectsSettings::applyPitchStep (bool hardtuneOn)
{
    // With hardtune on, the pitch amount moves in octaves.
    pitchSettings.setSliderInterval ("PITCH_KNOB_POSITION", hardtuneOn ? 12.0 : 1.0);
}

// Banks count from 1 and list rows from 0: bank 3 named "My Verb" is row 2 with the text "3: My
// Verb".
void EffectsSettings::setItemName (int bank, const juce::String& name)
{
    presetList.setItemText (bank - 1, juce::String (bank) + ": " + name);
}

// Takes a list row, not a bank number: row 1 caches "reverbEncoderpreset2" for the reverb group.
// All groups are cached before the first block refreshes, so no refresh can meet a mix of two
// banks. Callers follow with applyPitchStep(), because hardtuneIsOn() answers for the new bank
// only from here on.
void EffectsSettings::selectBank (int index)
{
    for (const auto& group : groupNames)
        bankTrees[group] = root->getChildWithName (group).getChildWithName (group + "preset"
                                                                            + juce::String (index + 1));

    for (const auto* group : { "reverbEncoder", "pitchEncoder", "echoEncoder", "genderEncoder", "megaphoneEffect",
                               "robotEffect", "hardtuneEffect" })
        getBlock (group).refreshFromTree (bankTrees[group]);
}

int EffectsSettings::getContentWidth() const
{
    // Seven blocks have six gaps between them. The gap has to equal the one in layOutStrip(), or
    // the content ends before or after the last block.
    int width = 6 * scaledLength (24.0f);
    for (const auto* block : { &reverbSettings, &echoSettings, &pitchSettings, &genderSettings, &megaphoneSettings,
                               &robotSettings, static_cast<const EffectComponent*> (&hardtuneSettings) })
        width += block->getPreferredWidth();
    return width;
}

// Centres the list column and the visible strip as one unit. At scale 1 in a page 1000 wide,
// content of 500 is shown whole and x is (1000 - 772) / 2 = 114; content of 1500 is cut to a strip
// of 728, the two fill the page, and x is 0.
int EffectsSettings::listColumnX() const
{
    // The 248 of the panel plus a gap of 24 before the strip.
    const int listColumn = scaledLength (272.0f);
    const int visibleStrip = juce::jmin (getWidth() - listColumn, getContentWidth());
    return juce::roundToInt ((getWidth() - (visibleStrip + listColumn)) * 0.5);
}

void EffectsSettings::paint (juce::Graphics& g)
{
    g.setColour (effectsPanelColour);
    g.fillRect (listColumnX(), 0, scaledLength (248.0f), scaledLength (287.0f));
}

void EffectsSettings::resized()
{
    // At scale 1 this is 14 * 4 / 3 = 18.67, rounded to 19. The lower limit keeps the height above
    // zero at a very small scale.
    presetLabel.setFont (fontWithHeight (
        appRegularFont, juce::jlimit (0.1f, 10000.0f, (float) juce::roundToInt (14.0f * uiScale * 4.0f / 3.0f)), 0.1f));
    content.setBounds (0, 0, getContentWidth(), scaledLength (287.0f));

    const int listColumn = scaledLength (272.0f);
    const int visibleStrip = juce::jmin (getWidth() - listColumn, getContentWidth());
    const int x0 = listColumnX();
    presetLabel.setBounds (x0, scaledLength (11.0f), scaledLength (248.0f), scaledLength (22.0f));
    presetList.setBounds (x0 + scaledLength (24.0f), scaledLength (44.0f), scaledLength (200.0f),
                          scaledLength (229.0f));
    // A page narrower than the list column makes visibleStrip negative; the viewport then gets a
    // width of 0.
    viewport.setBounds (x0 + listColumn, 0, juce::jmax (0, visibleStrip), getHeight());
    layOutStrip();
}

void EffectsSettings::layOutStrip()
{
    // Blocks stand in the order of groupNames. At scale 1 a first block 224 wide puts the second
    // at 224 + 24 = 248.
    int x = 0;
    for (const auto& group : groupNames)
    {
        auto& block = getBlock (group);
        const int width = block.getPreferredWidth();
        block.setBounds (x, 0, width, scaledLength (287.0f));
        // setBounds() calls resized() only when the size changes. The direct call lays out the
        // block's children even when its bounds stay the same.
        block.resized();
        x += width + scaledLength (24.0f);
    }
}

void EffectsSettings::visibilityChanged()
{
    // Puts the picture on the bank the list has selected. This also runs when the enclosing tab is
    // shown, because EffectsConfig passes its own visibility change on.
    if (isVisible() && deviceImage != nullptr)
        deviceImage->selectEffectsPreset ("effects" + juce::String (presetList.selectedIndex + 1));
}

void EffectsSettings::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &presetList)
    {
        handlePresetList();
        return;
    }
    for (const auto& group : groupNames)
        if (source == &getBlock (group))
            handleBlock (getBlock (group));
}

void EffectsSettings::handlePresetList()
{
    // The flags are taken and cleared before anything is handled, so an event raised while the
    // menu is open stays set for the next message.
    const auto events = presetList.eventFlags;
    presetList.eventFlags = 0;
    const int index = presetList.selectedIndex;

    if ((events & StaticItemListComponent::dropBit) != 0)
    {
        // Anything after the first ";" is ignored.
        const auto description = presetList.droppedDescription.upToFirstOccurrenceOf (";", false, false);
        const int target = presetList.dropIndex + 1;
        if (description.contains (DragDropToggleButton::internalDragSuffix))
        {
            // A text starting with "2: " dropped on row 4 swaps banks 2 and 5. A bank dropped on
            // itself changes nothing.
            const int dragged = leadingNumber (description);
            if (dragged != target)
                swapBanks (dragged, target);
        }
        else
            loadPresetIntoBank (description, target);
        // A drop is not a selection: the picture and the blocks stay on the bank they show.
        return;
    }

    // The picture's number is compared with the row first, so a picture already on this bank is
    // not told again.
    if (deviceImage != nullptr && deviceImage->getSelectedEffectsPreset() != index)
        deviceImage->selectEffectsPreset ("effects" + juce::String (index + 1));
    selectBank (index);
    applyPitchStep (hardtuneIsOn());

    // The bank was selected above, so the menu and the rename dialog act on the bank the blocks
    // now show.
    if ((events & StaticItemListComponent::rightClickBit) != 0)
        showBankMenu (index + 1);
    if ((events & StaticItemListComponent::doubleClickBit) != 0)
        renameBank (index + 1, "Enter Preset Name");
}

void EffectsSettings::showBankMenu (int bank)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (PopUpMenuLookAndFeel::getInstance());
    menu.addItem (1, "Rename");
    menu.addItem (2, "Save To Library");
    const int chosen = menuRunner (menu);
    if (chosen == 1)
        renameBank (bank, "Enter Input Name");
    else if (chosen == 2)
        saveBankToLibrary (bank);
}

void EffectsSettings::handleBlock (EffectComponent& block)
{
    const auto changes = block.changeFlags;
    block.changeFlags = 0;

    if ((changes & EffectComponent::advancedToggledBit) != 0)
    {
        // The block's width has changed, so the strip has to be laid out again. The parent's
        // resized() may leave the page's bounds as they were, in which case the page's own would
        // not run, hence the second call. The scroll position is put back last because the new
        // layout can move it.
        const auto position = viewport.getViewPosition();
        if (auto* container = getParentComponent())
            container->resized();
        resized();
        viewport.setViewPosition (position);
    }

    // The message carries only the block, so its group is found by comparing addresses.
    juce::String group;
    for (const auto& each : groupNames)
        if (&getBlock (each) == &block)
            group = each;

    if ((changes & EffectComponent::styleChosenBit) != 0)
    {
        auto tree = getBankTree (group);
        if (tree.isValid())
        {
            // Only the style's number is stored here, without calling this page back; the refresh
            // after the parameters are written brings the block up to date.
            tree.setPropertyExcludingListener (this, EffectBlockSetup::styleProperty (group), block.chosenStyle,
                                               nullptr);
            {
                // The inner braces end the hold once the style's parameters are written and before
                // the block is refreshed. When no services are found, the hold is given a null
                // bridge.
                auto* services = MainContentServices::findFor (*this);
                const ControlValueChangeListener::FlushHold oneSend (services != nullptr ? services->getControlBridge()
                                                                                         : nullptr);
                applyStylePreset (juce::JSON::parse (block.getStyleData (block.chosenStyle)), tree);
            }
            block.refreshFromTree (tree);
            // Set again after the refresh, so that the octave step holds whatever the refresh did
            // to the slider.
            if (&block == &pitchSettings && hardtuneIsOn())
                applyPitchStep (true);
        }
    }

    if ((changes & EffectComponent::sourceChosenBit) != 0)
        if (auto tree = getBankTree ("hardtuneEffect"); tree.isValid())
            tree.setPropertyExcludingListener (this, "HARDTUNE_SOURCE", hardtuneSettings.chosenSourceKey, nullptr);
}

void EffectsSettings::sliderValueChanged (juce::Slider* slider)
{
    // The callback delivers the inner slider, while the parameter name belongs to the
    // SettingsSlider around it. A slider with any other parent is ignored.
    const auto* settingsSlider = dynamic_cast<SettingsSlider*> (slider->getParentComponent());
    if (settingsSlider == nullptr)
        return;

    struct Row
    {
        const char* marker;
        const char* group;
        // Knob positions are kept in the encoder's 24 steps.
        bool knobOfHundred, knobOfRange;
    };
    // Searched from the top, and the first marker found in the parameter name decides. A name with
    // both HARDTUNE and PITCH therefore goes to the hardtune group, so the order of the rows
    // matters.
    static const Row rows[] {
        { "REVERB", "reverbEncoder", true, false },     { "DELAY", "echoEncoder", true, false },
        { "TRANS", "megaphoneEffect", false, false },   { "ROBOT", "robotEffect", false, false },
        { "HARDTUNE", "hardtuneEffect", false, false }, { "PITCH", "pitchEncoder", false, true },
        { "GENDER", "genderEncoder", false, true },
    };

    const auto& parameter = settingsSlider->getParameterName();
    const double value = slider->getValue();
    for (const auto& row : rows)
    {
        if (! parameter.contains (row.marker))
            continue;
        double stored = value;
        // A reverb or echo knob at 50 is stored as 50 * 24 / 100 = 12. A pitch or gender knob at 6
        // on a slider with maximum 12 is stored as 12 too. Other parameters keep the slider's
        // value, as does a pitch or gender knob whose maximum is 0, where the division is skipped.
        if (parameter.contains ("KNOB_POSITION"))
        {
            if (row.knobOfHundred)
                stored = value * 24.0 / 100.0;
            else if (row.knobOfRange && slider->getMaximum() != 0.0)
                stored = value * 24.0 / slider->getMaximum();
        }
        auto tree = getBankTree (row.group);
        // Without the exclusion, each step of a drag would return through
        // valueTreePropertyChanged() and set or refresh the block being dragged. With no valid
        // bank tree the move is not stored.
        if (tree.isValid())
            tree.setPropertyExcludingListener (this, parameter, stored, nullptr);
        return;
    }
}

void EffectsSettings::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto name = property.toString();

    if (tree == selectionContext && property == bankPropertyId)
    {
        // Only "effects1" to "effects6" name a bank; a profile may carry anything else.
        if (const int bank = bankNumberOf (tree[property].toString()); bank != 0)
        {
            selectBank (bank - 1);
            applyPitchStep (hardtuneIsOn());
            presetList.showOnly (-1);
            presetList.repaint();
            // Silent, because the blocks have already switched; a message would make
            // handlePresetList() select the same bank again.
            presetList.selectItem (bank - 1, juce::dontSendNotification);
        }
    }

    if (tree == selectionContext && name.contains ("selectedID"))
    {
        const auto value = tree[property].toString();
        if (value.contains ("effects"))
        {
            // The search keeps "effects" itself, so text in front of it does no harm, but text
            // after the digit does: "a effects3" gives 3, "effects3 a" gives 0.
            const int bank = bankNumberOf (value.fromFirstOccurrenceOf ("effects", true, false));
            // Here the message is wanted, since handlePresetList() does the switching. A bank
            // already selected is skipped.
            if (bank != 0 && presetList.selectedIndex != bank - 1)
                presetList.selectItem (bank - 1, juce::sendNotification);
        }
    }

    const auto type = tree.getType().toString();
    if (type.contains ("effects") && name.contains ("Name"))
    {
        // The name writes of renameBank(), swapBanks() and loadPresetIntoBank() arrive here too,
        // because they exclude no listener.
        const int bank = bankNumberOf (type.fromFirstOccurrenceOf ("effects", true, false));
        if (bank != 0)
        {
            const auto newName = tree[property].toString();
            presetList.setItemText (bank - 1,
                                    newName.isEmpty() ? juce::String (bank) : juce::String (bank) + ": " + newName);
        }
    }

    // A bank's tree is "<group>preset<bank>": any other tree, most of the model's changes, is none.
    if (! type.contains ("preset"))
        return;
    for (const auto& group : groupNames)
    {
        // Trees compare by identity, not by content, so only the selected bank's trees match.
        // Changes to another bank show up once selectBank() picks it.
        if (! tree.isValid() || tree != getBankTree (group))
            continue;
        auto& block = getBlock (group);
        // For pitch, a change sets only the slider of that name, except that PITCH_RANGE refreshes
        // the whole block. A hardtune state has no slider to set here; it changes the step of the
        // pitch slider.
        if (group == "pitchEncoder" && ! name.contains ("PITCH_RANGE"))
            block.setSliderValue (name, (double) (float) tree[property].toString().getDoubleValue());
        else if (group == "hardtuneEffect" && name.contains ("state"))
            applyPitchStep ((bool) tree[property]);
        else
            block.refreshFromTree (tree);
    }
}

// Returns while the dialog is still open; the new name is stored in the callback. A second call
// does nothing as long as renameWindow is set.
void EffectsSettings::renameBank (int bank, const juce::String& dialogTitle)
{
    if (bank < 1 || bank > bankCount || renameWindow != nullptr)
        return;

    const auto oldName = bankName (bank);
    auto* panel = new InputSelectorListTextWindow (translateText ("Preset Name"), oldName, translateText ("OK"),
                                                   translateText ("CANCEL"));
    panel->getTextField().setTextToShowWhenEmpty (translateText ("RENAME"), juce::Colour (0xff8c8f8e));
    panel->setText (oldName);
    panel->setSize (scaledLength (350.0f), scaledLength (202.0f));

    ShellDialog::Style style;
    style.centreAround = getTopLevelComponent();
    style.closeButton = false;
    // The window stays out of the focus so that its field takes the typing at once.
    style.wantsFocus = false;
    // The dialog ends after the page may have gone: the answer only reaches a page that still exists.
    juce::Component::SafePointer<EffectsSettings> page (this);
    renameWindow = ShellDialog::launch (translateText (dialogTitle), panel, style,
                                        [page, panel, bank, oldName] (int result) {
        if (page == nullptr)
            return;
        // Cleared before the result is looked at, so that a cancelled or unchanged name also
        // allows the next rename.
        page->renameWindow = nullptr;
        const auto text = panel->getText();
        if (result == 0)
        {
            DBG ("Cancel");
            return;
        }
        if (text == oldName)
            return;
        page->bankRoot (bank).setProperty (juce::Identifier (bankNameProperty (bank)), text, nullptr);
        page->setItemName (bank, text);
    });
}

// Switches each group's own element on or off. A bool property turns into the text "1" or "0"; an
// empty text, as from a missing property, counts as off. No listener is excluded, so whoever
// listens to the model hears the switch.
void EffectsSettings::setElementStatesFrom (const std::function<juce::String (const juce::String& group)>& stateText)
{
    for (const auto& group : groupNames)
    {
        auto element = root->getChildWithName (group);
        if (element.isValid())
            element.setProperty (juce::Identifier (stateProperty (group)), stateText (group).getIntValue() != 0,
                                 nullptr);
    }
}

void EffectsSettings::swapBanks (int draggedBank, int targetBank)
{
    if (draggedBank == targetBank || draggedBank < 1 || draggedBank > bankCount || targetBank < 1
        || targetBank > bankCount)
        return;

    auto nameOrNumber = [this] (int bank) {
        const auto name = bankName (bank);
        return name.isEmpty() ? juce::String (bank) : name;
    };
    // Both names are read before either is written. An unnamed bank hands over its number: bank 2
    // without a name, dropped on bank 4 named "Choir", leaves bank 4 named "2" and bank 2 named
    // "Choir".
    const auto draggedName = nameOrNumber (draggedBank), targetName = nameOrNumber (targetBank);
    bankRoot (targetBank).setProperty (juce::Identifier (bankNameProperty (targetBank)), draggedName, nullptr);
    bankRoot (draggedBank).setProperty (juce::Identifier (bankNameProperty (draggedBank)), targetName, nullptr);

    for (const auto& group : groupNames)
    {
        const auto groupTree = root->getChildWithName (group);
        auto dragged = groupTree.getChildWithName (group + "preset" + juce::String (draggedBank));
        auto target = groupTree.getChildWithName (group + "preset" + juce::String (targetBank));
        if (! dragged.isValid() || ! target.isValid())
            continue;
        // The copy has to be a real one, since a second handle to the same tree would already hold
        // the target's values after the next line. Only properties move and the trees stay in
        // place, so the handles in bankTrees remain valid.
        const auto draggedCopy = dragged.createCopy();
        dragged.copyPropertiesFrom (target, nullptr);
        target.copyPropertiesFrom (draggedCopy, nullptr);
    }

    // Either bank may be the active one: its effects now switch as its new trees say.
    const int active = activeBank();
    if (active == draggedBank || active == targetBank)
        setElementStatesFrom ([this, active] (const juce::String& group) {
            return root->getChildWithName (group)
                .getChildWithName (group + "preset" + juce::String (active))[juce::Identifier (stateProperty (group))]
                .toString();
        });

    setItemName (targetBank, draggedName);
    setItemName (draggedBank, targetName);
}

// Writes the bank's tree of each group into one file named after the bank. A bank without a name
// asks for one first and keeps it in the model, even if the file is not written afterwards.
void EffectsSettings::saveBankToLibrary (int bank)
{
    if (bank < 1 || bank > bankCount)
        return;

    auto name = bankName (bank);
    if (name.isEmpty())
    {
        juce::String entered;
        if (! namePrompt (entered))
        {
            DBG ("Cancel");
            return;
        }
        if (entered.trim().isEmpty())
        {
            alertPresetNotSaved (translateText ("A preset needs a name."));
            return;
        }
        name = entered;
        bankRoot (bank).setProperty (juce::Identifier (bankNameProperty (bank)), name, nullptr);
        setItemName (bank, name);
    }

    const auto folder = getPresetsFolder();
    const auto fileName = PresetFile::fileNameFor (name);
    const auto file = folder.getChildFile (fileName);
    // The file has to lie directly in the presets folder. A name that yields no file name, or a
    // path into another folder, ends in the alert before anything is written.
    if (fileName.isEmpty() || file.getParentDirectory() != folder)
    {
        alertPresetNotSaved (translateText ("The name cannot be used for a file in the presets folder."));
        return;
    }

    juce::Array<juce::ValueTree> trees;
    // A group the model lacks adds an invalid tree, so the array keeps one entry per group, in the
    // order of groupNames.
    for (const auto& group : groupNames)
        trees.add (root->getChildWithName (group).getChildWithName (group + "preset" + juce::String (bank)));
    const auto text = PresetFile::createText (name, trees);
    // The length is counted in UTF-8 bytes, not characters: a name with "é" takes one byte more
    // than it has letters.
    if (! writeDataToFile (file, text.toRawUTF8(), text.getNumBytesAsUTF8()))
        alertPresetNotSaved (translateText ("The preset could not be written to") + " " + file.getFullPathName());
}

void EffectsSettings::loadPresetIntoBank (const juce::String& fileText, int bank)
{
    if (bank < 1 || bank > bankCount)
        return;

    juce::String error;
    // The file is read in full before the model is touched, so a preset that fails to load leaves
    // the bank as it was.
    const auto preset = PresetFile::read (getPresetsFolder().getChildFile (fileText), error);
    if (! preset.isValid())
    {
        LibraryAlerts::show (translateText ("Preset Not Loaded"),
                             translateText ("The preset could not be loaded:") + " " + error);
        return;
    }

    const auto name = preset["name"].toString();
    bankRoot (bank).setProperty (juce::Identifier (bankNameProperty (bank)), name, nullptr);

    for (const auto& group : groupNames)
    {
        auto bankTree = root->getChildWithName (group).getChildWithName (group + "preset" + juce::String (bank));
        // Replaces the whole set of properties: one that the bank has and the preset's group lacks
        // is removed. If this bank is selected, its blocks follow through
        // valueTreePropertyChanged().
        if (bankTree.isValid())
            bankTree.copyPropertiesFrom (preset.getChildWithName (group), nullptr);
    }

    // The elements hold the states of the active bank, so loading into another bank leaves them
    // alone.
    if (bank == activeBank())
        setElementStatesFrom ([&preset] (const juce::String& group) {
            return preset.getChildWithName (group)[juce::Identifier (stateProperty (group))].toString();
        });

    setItemName (bank, name);
}

void EffectsSettings::applyStylePreset (const juce::var& style, juce::ValueTree bankTree)
{
    // Style data that is not valid JSON, or has no "parameters" object, gives null here and leaves
    // the bank unchanged.
    auto* parameters = style["parameters"].getDynamicObject();
    if (parameters == nullptr || ! bankTree.isValid())
        return;
    // Removed first, so that every listener hears each parameter again, also an unchanged one.
    for (const auto& parameter : parameters->getProperties())
    {
        // This page still hears the removal but not the write that follows, so the block shows the
        // new values only after the caller's refreshFromTree().
        bankTree.removeProperty (parameter.name, nullptr);
        bankTree.setPropertyExcludingListener (this, parameter.name, StylePreset::valueOf (parameter.value), nullptr);
    }
}
