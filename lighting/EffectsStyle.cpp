/*
 * Edits the lighting of three groups of elements, six presets, four encoders and four effect
 * buttons, each with a list that picks the element its pickers show. A list's change binds the
 * section's tree to the chosen element and refreshes the controls; a picker's or option's change
 * goes through writeToTargets to that element, or to the whole group while Apply To All is on.
 * Changes made elsewhere arrive through valueTreePropertyChanged. Group writes run under a
 * DeviceWriteHold. A tree must be bound before its section is refreshed or written.
 */
#include "EffectsStyle.h"

#include "ColourText.h"
#include "DeviceWriteHold.h"
#include "LightingElement.h"
#include "LightingFont.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/LeftAlternateAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
constexpr int presetCount = 6;

struct EffectsListItem
{
    const char* name;
    const char* text;
    const char* tooltip;
};

// Adds each row before its tooltip, because the tooltip is attached by the row's name. Only the
// row text follows translateTexts; a tooltip is translated in either case.
void addEffectsListItems (StaticItemListComponent& list, std::initializer_list<EffectsListItem> items,
                          bool translateTexts = true)
{
    for (const auto& item : items)
    {
        list.addItem (item.name, translateTexts ? translateText (item.text) : juce::String (item.text));
        if (item.tooltip != nullptr)
            list.setItemTooltip (item.name, translateText (item.tooltip));
    }
}

juce::Identifier propertyOf (const juce::ValueTree& tree, const juce::String& word)
{
    return LightingElement::property (tree, word);
}

// A property as the page shows it: "0" when missing.
juce::var shownValue (const juce::ValueTree& tree, const juce::String& word)
{
    return LightingElement::value (tree, word, "0");
}

void switchOffQuietly (juce::ToggleButton& toggle)
{
    if (toggle.getToggleState())
        toggle.setToggleState (false, juce::dontSendNotification);
}
} // namespace

EffectsStyle::EffectsStyle (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette* recentColours,
                            ColourPalette* predefinedColours)
    : presetLabel ("presetLabel", translateText ("PRESETS")), presetApplyToAll (translateText ("Apply To All")),
      presetList ("presetList", translateText ("PRESET"), true, true, false, false),
      presetColour1 ("presetColour1", translateText ("ACTIVE"), recentColours, predefinedColours),
      presetOffOption ("presetOffOption", translateText ("INACTIVE OPTION"), true, true, false, false),
      presetColour2 ("presetColour2", translateText ("INACTIVE"), recentColours, predefinedColours),
      encodersLabel ("encodersLabel", translateText ("ENCODERS")), encoderApplyToAll (translateText ("Apply To All")),
      encoderList ("encoderList", translateText ("ENCODER"), true, true, false, false),
      encoderColour1 ("encoderColour1", translateText ("LEFT COLOR"), recentColours, predefinedColours),
      encoderColour2 ("encoderColour2", translateText ("RIGHT COLOR"), recentColours, predefinedColours),
      encoderColour3 ("encoderColour3", translateText ("KNOB COLOR"), recentColours, predefinedColours),
      effectsLabel ("effectsLabel", translateText ("EFFECTS")), fxApplyToAll (translateText ("Apply To All")),
      fxList ("fxList", translateText ("EFFECT"), true, true, false, false),
      fxColour1 ("fxColour1", translateText ("ACTIVE"), recentColours, predefinedColours),
      fxOffOption ("fxOffOption", translateText ("INACTIVE OPTION"), true, true, false, false),
      fxColour2 ("fxColour2", translateText ("INACTIVE"), recentColours, predefinedColours), viewport ("viewport"),
      model (std::move (modelRoot))
{
    viewportComponent.setName ("viewportComponent");
    // Each name list follows the rows of its list control, since the selected row is the index
    // into it: row 3 of the effects, counted from 0, is "FX" and stands for "fxClear". The names
    // must be in place before any row is added, because the first row's announcement already looks
    // one up.
    encoderElementNames = { "reverbEncoder", "echoEncoder", "pitchEncoder", "genderEncoder" };
    fxElementNames = { "megaphoneEffect", "robotEffect", "hardtuneEffect", "fxClear" };
    for (int i = 1; i <= presetCount; ++i)
        presets.elementNames.add ("effects" + juce::String (i));
    effects.elementNames = fxElementNames;

    addAndMakeVisible (viewport);
    // Joins the page hidden; setViewedComponent below moves it into the viewport and makes it
    // visible.
    addChildComponent (viewportComponent);

    // Created when missing, so that the page has a tree to listen to even before a bank has been
    // selected.
    selectedContextTree = model->getOrCreateChildWithName ("selectedContext", nullptr);
    selectedContextTree.addListener (this);

    // Shows a control in the scrolled content and listens to it when it broadcasts changes. The
    // controls registered here are the ones the destructor unregisters.
    const auto showIn = [this] (juce::Component& control) {
        viewportComponent.addAndMakeVisible (control);
        if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (&control))
            broadcaster->addChangeListener (this);
    };

    // Each list announces its first item as it is added, so the page listens before the items
    // come and binds its sections on the way.
    showIn (presetList);
    addEffectsListItems (presetList,
                         { { "preset1", "1", nullptr },
                           { "preset2", "2", nullptr },
                           { "preset3", "3", nullptr },
                           { "preset4", "4", nullptr },
                           { "preset5", "5", nullptr },
                           { "preset6", "6", nullptr } },
                         false);
    presetList.setTitleTooltip (
        translateText ("Choose the physical voice fx preset button (1-6) that you want to change lighting for."));

    showIn (presetColour1);
    presetColour1.setTitleTooltip (translateText ("Sets the \"main\" color of your voice fx preset button. This is "
                                                  "the color shown when the preset is active."));

    showIn (presetOffOption);
    // chooseInactiveOption takes the row number as the index into LightingElement::offStyles(), so
    // the rows must keep that order; the same goes for fxOffOption below.
    addEffectsListItems (
        presetOffOption,
        { { "dimmed", "Dim Active Color",
            "Uses a dim version of the selected active color when the voice fx preset is inactive." },
          { "colour2", "Inactive Color",
            "Uses a full-brightness version of the selected inactive when the voice fx preset is inactive." },
          { "dimmedColour2", "Dim Inactive Color",
            "Uses a dimmed version of the selected inactive when the voice fx preset is inactive." } });
    presetOffOption.setTitleTooltip (
        translateText ("Controls what happens to the button when the preset is inactive."));

    showIn (presetColour2);
    presetColour2.setTitleTooltip (translateText ("Sets the \"secondary\" color of your voice fx preset button. This "
                                                  "is the color shown when the preset is inactive."));

    showIn (encoderList);
    addEffectsListItems (encoderList, { { "reverb", "Reverb", nullptr },
                                        { "echo", "Echo", nullptr },
                                        { "pitch", "Pitch", nullptr },
                                        { "gender", "Gender", nullptr } });
    encoderList.setTitleTooltip (translateText ("Choose the physical knob that you want to change the lighting for."));

    showIn (encoderColour1);
    encoderColour1.setTitleTooltip (translateText (
        "Select the color to the left of the white position indicator on the knob. For Reverb and Echo, this "
        "\"fills up\" as you increase level (turn clockwise). For Pitch and Gender, this \"fills down to the left\" "
        "as you lower the pitch or gender (turn counter clockwise from the middle)."));
    showIn (encoderColour2);
    encoderColour2.setTitleTooltip (translateText (
        "Select the color to the right of the white position indicator on the knob. For Reverb and Echo, this "
        "reduces as you increase level (turn clockwise). For Pitch and Gender, this \"fills up to the right\" as you "
        "raise the pitch or gender (turn clockwise from the middle)."));
    showIn (encoderColour3);
    encoderColour3.setTitleTooltip (translateText ("The color of the LED under the knob."));

    showIn (fxList);
    addEffectsListItems (fxList, { { "megaphone", "Megaphone", nullptr },
                                   { "robot", "Robot", nullptr },
                                   { "hardtune", "Hardtune", nullptr },
                                   { "fx", "FX", nullptr } });
    fxList.setTitleTooltip (translateText ("Select the physical effect button you'd like to change the lighting for."));

    showIn (fxColour1);
    fxColour1.setTitleTooltip (translateText ("Sets the \"main\" color of your voice fx button. This is the color "
                                              "shown when the effect is active."));

    showIn (fxOffOption);
    addEffectsListItems (
        fxOffOption,
        { { "dimmed", "Dim Active Color",
            "Uses a dim version of the selected active color when the voice effect is inactive." },
          { "colour2", "Inactive Color",
            "Uses a full-brightness version of the selected inactive color when the voice effect is inactive." },
          { "dimmedColour2", "Dim Inactive Color",
            "Uses a dimmed version of the selected active color when the voice effect is inactive." } });
    fxOffOption.setTitleTooltip (
        translateText ("Controls what happens to the button when the voice effect is inactive."));

    showIn (fxColour2);
    fxColour2.setTitleTooltip (translateText ("Sets the \"secondary\" color of the voice effects button. This is "
                                              "the color shown when the effect is inactive."));

    for (auto* label : { &presetLabel, &encodersLabel, &effectsLabel })
    {
        viewportComponent.addAndMakeVisible (label);
        label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
        label->setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
        label->setJustificationType (juce::Justification::centred);
    }

    viewport.setViewedComponent (&viewportComponent, false);
    viewport.setScrollBarThickness (8);
    for (auto* bar : { &viewport.getHorizontalScrollBar(), &viewport.getVerticalScrollBar() })
        bar->setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));

    const std::pair<juce::ToggleButton*, const char*> toggles[] = {
        { &presetApplyToAll,
          "After making selections for one preset button, you can click this box to apply the look to all six "
          "presets. If you make further changes, you'll need to click again to re-apply to the remaining presets." },
        { &encoderApplyToAll,
          "After making selections for one encoder, you can click this box to apply the look to all four encoders. "
          "If you make further changes, you'll need to click again to re-apply to the remaining encoder." },
        { &fxApplyToAll,
          "After making selections for one voice effect button, you can click this box to apply the look to all "
          "four voice effect buttons. If you make further changes, you'll need to click again to re-apply to the "
          "remaining voice effect buttons." }
    };
    for (const auto& [toggle, tooltip] : toggles)
    {
        viewportComponent.addAndMakeVisible (toggle);
        // The look is a shared instance that the toggles only point to, which is why the
        // destructor sets it back to null.
        toggle->setLookAndFeel (LeftAlternateAdvancedToggleLookAndFeel::getInstance());
        toggle->setTooltip (translateText (tooltip));
    }
    for (const auto& toggle : toggles)
        toggle.first->addListener (this);

    bindSelectedElementTrees();
}

EffectsStyle::~EffectsStyle()
{
    for (auto* toggle : { &presetApplyToAll, &encoderApplyToAll, &fxApplyToAll })
    {
        toggle->removeListener (this);
        toggle->setLookAndFeel (nullptr);
    }
    for (auto* tree : { &selectedContextTree, &presetTree, &encoderTree, &fxTree })
        tree->removeListener (this);
    for (auto* broadcaster : std::initializer_list<juce::ChangeBroadcaster*> {
             &presetList, &presetColour1, &presetOffOption, &presetColour2, &encoderList, &encoderColour1,
             &encoderColour2, &encoderColour3, &fxList, &fxColour1, &fxOffOption, &fxColour2 })
        broadcaster->removeChangeListener (this);
}

//==============================================================================
void EffectsStyle::bind (juce::ValueTree& tree, const juce::String& elementName, bool create)
{
    // The listener sits on the handle, not on the data, so it comes off before the handle is
    // pointed at another element; otherwise the reassignment itself would be reported to it.
    // Without create, a missing element leaves an invalid handle: shownValue then gives its
    // fallback "0" and write() skips the tree.
    tree.removeListener (this);
    tree = create ? model->getOrCreateChildWithName (elementName, nullptr) : model->getChildWithName (elementName);
    tree.addListener (this);
}

// Covers a model that has no such elements yet: with the first rows selected it makes sure of
// "reverbEncoder" and "megaphoneEffect". The list handlers bind without creating, and so does the
// preset section.
void EffectsStyle::bindSelectedElementTrees()
{
    bind (encoderTree, encoderElementNames[encoderList.selectedIndex], true);
    bind (fxTree, fxElementNames[fxList.selectedIndex], true);
}

// Rows count from 0 and elements from 1, so row 0 gives "effects1".
juce::String EffectsStyle::presetName() const
{
    return "effects" + juce::String (presetList.selectedIndex + 1);
}

void EffectsStyle::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    for (auto* picker :
         { &fxColour1, &fxColour2, &presetColour1, &presetColour2, &encoderColour1, &encoderColour2, &encoderColour3 })
        picker->setInteractiveDeviceImage (image);
    // The preset element is looked up again here because it may have joined the model since the
    // page was built. A missing one is not created.
    bind (presetTree, presetName(), false);
}

void EffectsStyle::visibilityChanged()
{
    if (isVisible() && deviceImage != nullptr)
        deviceImage->selectEffectsPreset ("effects" + juce::String (deviceImage->getSelectedEffectsPreset() + 1));
}

//==============================================================================
void EffectsStyle::selectSection (ButtonSection& section)
{
    // Apply To All goes off first, so that the next colour choice touches just the newly chosen
    // element instead of the whole group. The tree is bound before refresh reads it.
    switchOffQuietly (section.applyToAll);
    bind (section.tree, section.elementNames[section.list.selectedIndex], false);
    refresh (section);
}

// Fills a section's controls from its bound tree. In the dimmed style the inactive picker mirrors
// the active colour and is disabled, while the stored colour1 stays untouched; any other style
// shows colour1 and enables the picker. The active picker is set first because the dimmed case
// copies from it.
void EffectsStyle::refresh (ButtonSection& section)
{
    section.active.setColour (ColourText::read (shownValue (section.tree, "colour0")), false);

    const auto item = LightingElement::itemForOffStyle (shownValue (section.tree, "offStyle").toString());
    // While the constructor fills the lists, the first element is selected before the option list
    // has any rows, so there is no row to select yet.
    if (section.offOption.getNumItems() <= item)
        return;

    section.offOption.selectItem (item, juce::dontSendNotification);
    if (item == LightingElement::dimmedItem)
    {
        section.inactive.setColour (section.active.getColour(), false);
        section.inactive.setEnabled (false);
        return;
    }
    section.inactive.setColour (ColourText::read (shownValue (section.tree, "colour1")), false);
    section.inactive.setEnabled (true);
}

// The pairing is crosswise: the left picker, encoderColour1, shows colour1 and the right one,
// encoderColour2, shows colour0, while the knob shows colour2. valueTreePropertyChanged and
// writeEncoderColour use the same pairing.
void EffectsStyle::refreshEncoders()
{
    encoderColour1.setColour (ColourText::read (shownValue (encoderTree, "colour1")), false);
    encoderColour2.setColour (ColourText::read (shownValue (encoderTree, "colour0")), false);
    encoderColour3.setColour (ColourText::read (shownValue (encoderTree, "colour2")), false);
}

// Sorts a control's change by its source: lists rebind a section, pickers and option lists write
// to the model. A new control needs both a branch here and a registration through showIn.
void EffectsStyle::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &presetList)
        selectSection (presets);
    else if (source == &fxList)
        selectSection (effects);
    else if (source == &encoderList)
    {
        switchOffQuietly (encoderApplyToAll);
        bind (encoderTree, encoderElementNames[encoderList.selectedIndex], false);
        refreshEncoders();
    }
    else if (source == &presetColour1)
        writeActiveColour (presets);
    else if (source == &fxColour1)
        writeActiveColour (effects);
    else if (source == &presetColour2)
        writeInactiveColour (presets);
    else if (source == &fxColour2)
        writeInactiveColour (effects);
    else if (source == &presetOffOption)
        chooseInactiveOption (presets);
    else if (source == &fxOffOption)
        chooseInactiveOption (effects);
    else if (source == &encoderColour1 || source == &encoderColour2)
        writeEncoderColour (source == &encoderColour1);
    else if (source == &encoderColour3)
    {
        const auto knob = ColourText::write (encoderColour3.getColour());
        writeToTargets (encoderTree, encoderElementNames, encoderApplyToAll.getToggleState(),
                        [&] (juce::ValueTree& tree) { write (tree, "colour2", knob); });
    }
}

// Takes in changes that did not come from write(), which leaves this page out. The page's own
// calls of setProperty, removeProperty and sendPropertyChangeMessage on a bound tree do arrive
// here.
void EffectsStyle::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == selectedContextTree && property == selectedEffectBankId)
    {
        // Only "effects1" to "effects6" name a preset; anything else is not ours to follow.
        const auto bank = tree[property].toString();
        const auto number = bank.fromFirstOccurrenceOf ("effects", false, false);
        // For example, "effects3" leaves "3" and selects row 2, while "effects10" fails the length
        // test. The notification is sent so that the list's change runs through selectSection and
        // rebinds the preset tree.
        if (bank.startsWith ("effects") && number.length() == 1 && number[0] >= '1' && number[0] <= '6')
            presetList.selectItem (number.getIntValue() - 1, juce::sendNotificationSync);
    }
    else if (tree == encoderTree)
    {
        const auto name = property.toString();
        const auto colour = ColourText::read (tree[property]);
        if (name.contains ("colour0"))
            encoderColour2.setColour (colour, false);
        if (name.contains ("colour1"))
            encoderColour1.setColour (colour, false);
        if (name.contains ("colour2"))
            encoderColour3.setColour (colour, false);
    }
    else if (tree == presetTree)
        showChangedProperty (presets, property);
    else if (tree == fxTree)
        showChangedProperty (effects, property);
}

// Applies one changed property to a button section. The style is read from the tree on each call,
// because a colour1 that arrives while dimmed is stored but must not replace the mirrored active
// colour.
void EffectsStyle::showChangedProperty (ButtonSection& section, const juce::Identifier& property)
{
    auto& tree = section.tree;
    const auto name = property.toString();
    const bool dimmed = shownValue (tree, "offStyle").toString()
                        == LightingElement::offStyles()[LightingElement::dimmedItem];

    if (name.contains ("colour0"))
        section.active.setColour (ColourText::read (tree[property]), false);
    if (name.contains ("colour1"))
        section.inactive.setColour (dimmed ? section.active.getColour() : ColourText::read (tree[property]), false);
    if (! name.contains ("offStyle"))
        return;

    const auto item = LightingElement::itemForOffStyle (tree[property].toString());
    if (section.offOption.getNumItems() <= item)
        return;

    if (item == LightingElement::dimmedItem)
    {
        section.inactive.setColour (section.active.getColour(), false);
        section.offOption.selectItem (item, juce::dontSendNotification);
        section.inactive.setEnabled (false);
        if (section.isPresets)
            section.inactive.setAlpha (0.5f);
        return;
    }

    section.offOption.selectItem (item, juce::dontSendNotification);
    section.inactive.setColour (ColourText::read (shownValue (tree, "colour1")), false);
    section.inactive.setEnabled (true);
    if (section.isPresets)
        section.inactive.setAlpha (1.0f);
    // A new style leaves colour1 as it was, so its listeners would hear nothing; this message has
    // them take the stored colour again. It re-enters this method with colour1, which returns
    // before the style part, so it ends there.
    tree.sendPropertyChangeMessage (propertyOf (tree, "colour1"));
}

//==============================================================================
void EffectsStyle::write (juce::ValueTree& tree, const juce::String& word, const juce::var& value)
{
    // Leaves this page out, so that a control is not set again by its own change; other listeners
    // hear it. Invalid trees are skipped, which lets group writes pass over members that the model
    // lacks.
    if (tree.isValid())
        tree.setPropertyExcludingListener (this, propertyOf (tree, word), value, nullptr);
}

// Runs the given writes on the bound element or, with toAll, on each member looked up in the
// model, the bound one included. A member may be missing there, so the writes must cope with an
// invalid tree.
void EffectsStyle::writeToTargets (const juce::ValueTree& bound, const juce::StringArray& members, bool toAll,
                                   const std::function<void (juce::ValueTree&)>& writes)
{
    if (! toAll)
    {
        // A ValueTree copy is another handle to the same data, so writing through it changes the
        // bound element.
        auto tree = bound;
        writes (tree);
        return;
    }

    // Lives until the loop is done: sending is switched off while the members change and on again
    // when the method returns.
    const DeviceWriteHold hold (*this);
    for (const auto& member : members)
    {
        auto tree = model->getChildWithName (member);
        writes (tree);
    }
}

void EffectsStyle::writeActiveColour (ButtonSection& section)
{
    // Both colours are taken before the first write, so that every member gets the same pair even
    // when a notification makes the page set a picker midway.
    const auto active = section.active.getColour(), inactive = section.inactive.getColour();
    const bool both = active == inactive;
    const bool toAll = section.applyToAll.getToggleState();
    const auto activeText = ColourText::write (active), inactiveText = ColourText::write (inactive);

    writeToTargets (section.tree, section.elementNames, toAll, [&] (juce::ValueTree& tree) {
        // With red on both pickers, red goes to colour0 and colour1 alike. Otherwise colour1 keeps
        // its stored value, which in the dimmed style can differ from the colour its picker shows.
        write (tree, "colour0", activeText);
        if (! both)
            return;
        // The effect buttons' copy to all tells this page too.
        if (toAll && ! section.isPresets && tree.isValid())
            tree.setProperty (propertyOf (tree, "colour1"), inactiveText, nullptr);
        else
            write (tree, "colour1", inactiveText);
    });
}

void EffectsStyle::writeInactiveColour (ButtonSection& section)
{
    // Read before the loop, since removing colour1 below notifies this page too and can set the
    // inactive picker.
    const auto inactive = section.inactive.getColour(), active = section.active.getColour();
    const bool both = inactive == active;
    const bool toAll = section.applyToAll.getToggleState();
    const auto inactiveText = ColourText::write (inactive), activeText = ColourText::write (active);
    // A group write also spreads the bound element's style, so that the members use the copied
    // colour in the same way; without a stored style it is DIMMED.
    const auto style = LightingElement::value (section.tree, "offStyle", "DIMMED");

    writeToTargets (section.tree, section.elementNames, toAll, [&] (juce::ValueTree& tree) {
        if (! tree.isValid())
            return;
        if (toAll)
        {
            write (tree, "offStyle", style);
            // The removal is announced to every listener, so that the copies are heard even when
            // a member already held the same colour.
            if (section.isPresets)
                tree.removeProperty (propertyOf (tree, "colour1"), nullptr);
        }
        write (tree, "colour1", inactiveText);
        if (both)
            write (tree, "colour0", activeText);
    });
}

void EffectsStyle::chooseInactiveOption (ButtonSection& section)
{
    const auto index = section.offOption.selectedIndex;
    if (! juce::isPositiveAndBelow (index, LightingElement::offStyles().size()))
        return;

    if (index == LightingElement::dimmedItem)
        section.inactive.setColour (section.active.getColour(), false);
    section.inactive.setEnabled (index != LightingElement::dimmedItem);

    const auto style = LightingElement::offStyles()[index];
    // Goes through write(), so this page is not called back and the inactive picker has to be put
    // in its new state above.
    writeToTargets (section.tree, section.elementNames, section.applyToAll.getToggleState(),
                    [&] (juce::ValueTree& tree) { write (tree, "offStyle", style); });
}

// Writes the changed side and, when the two sides must not match, the other side too. Say reverb
// has red on the left and blue on the right, and blue is chosen for the left: colour1 becomes blue
// and colour0 takes the red that colour1 held. For pitch alone, colour1 becomes blue and colour0
// stays.
void EffectsStyle::writeEncoderColour (bool leftChanged)
{
    auto& changed = leftChanged ? encoderColour1 : encoderColour2;
    auto& other = leftChanged ? encoderColour2 : encoderColour1;
    const juce::String changedWord = leftChanged ? "colour1" : "colour0";
    const juce::String otherWord = leftChanged ? "colour0" : "colour1";

    const auto name = encoderTree.getType().toString();
    const bool all = encoderApplyToAll.getToggleState();
    const auto colour = changed.getColour();
    auto otherColour = other.getColour();

    // The two sides never show the same colour: the other side takes the changed side's
    // previous colour. Pitch and gender may show one colour on both sides, unless copied to all.
    bool swap = false;
    // Copying to all includes reverb and echo, so the exception for pitch and gender no longer
    // holds then.
    if (colour == otherColour && (all || ! (name.contains ("pitch") || name.contains ("gender"))))
    {
        // The previous colour comes from the tree, because the picker already shows the new one;
        // it has to be read before the writes below replace it.
        otherColour = ColourText::read (shownValue (encoderTree, changedWord));
        swap = true;
    }

    const auto colourText = ColourText::write (colour), otherText = ColourText::write (otherColour);
    writeToTargets (encoderTree, encoderElementNames, all, [&] (juce::ValueTree& tree) {
        write (tree, changedWord, colourText);
        if (swap)
            write (tree, otherWord, otherText);
    });
}

//==============================================================================
void EffectsStyle::buttonClicked (juce::Button* button)
{
    // Only switching on copies at once. As long as the toggle then stays on, later choices in the
    // section go to the whole group through writeToTargets; switching it off just ends that.
    if (! button->getToggleState())
        return;

    if (button == &presetApplyToAll)
        copyBoundElementToAll (presets);
    else if (button == &fxApplyToAll)
        copyBoundElementToAll (effects);
    else if (button == &encoderApplyToAll)
        copyBoundEncoderToAll();
}

// Copies the style and both colours of the bound element to each existing member; missing ones are
// skipped and not created. setProperty is used so that every listener hears a change, this page
// included. The bound element is among the members, but values it already holds cause no
// notification.
void EffectsStyle::copyBoundElementToAll (ButtonSection& section)
{
    const auto offStyle = LightingElement::text (section.tree, "offStyle");
    const auto colour0 = LightingElement::text (section.tree, "colour0");
    const auto colour1 = LightingElement::text (section.tree, "colour1");

    const DeviceWriteHold hold (*this);
    for (const auto& member : section.elementNames)
    {
        auto tree = model->getChildWithName (member);
        if (! tree.isValid())
            continue;
        tree.setProperty (propertyOf (tree, "offStyle"), offStyle, nullptr);
        tree.setProperty (propertyOf (tree, "colour0"), colour0, nullptr);
        tree.setProperty (propertyOf (tree, "colour1"), colour1, nullptr);
    }
}

void EffectsStyle::copyBoundEncoderToAll()
{
    auto colour0 = LightingElement::text (encoderTree, "colour0");
    const auto colour1 = LightingElement::text (encoderTree, "colour1");
    const auto colour2 = LightingElement::text (encoderTree, "colour2");

    // Both sides of one colour would hide the position: the right side takes the knob's colour.
    if (colour0 == colour1)
    {
        // Say both sides are red and the knob is green: colour0 becomes green while colour1 stays
        // red. The bound encoder is part of the loop below and gets the new colour0 too.
        colour0 = colour2;
        encoderColour2.setColour (ColourText::read (colour2), false);
    }

    const DeviceWriteHold hold (*this);
    for (const auto& member : encoderElementNames)
    {
        auto tree = model->getChildWithName (member);
        if (! tree.isValid())
            continue;
        tree.setProperty (propertyOf (tree, "colour2"), colour2, nullptr);
        tree.setProperty (propertyOf (tree, "colour0"), colour0, nullptr);
        tree.setProperty (propertyOf (tree, "colour1"), colour1, nullptr);
    }
}

//==============================================================================
void EffectsStyle::resized()
{
    const auto font = fontWithScaledHeight (16.0f, 0.1f);
    for (auto* label : { &presetLabel, &encodersLabel, &effectsLabel })
        label->setFont (font);

    // Sized first, because the viewport's width below is taken from it. 2772 is the end of the
    // third section: 1864 + 908.
    viewportComponent.setBounds (LightingPanelsComponent::scaled ({ 0, 0, 2772, 287 }));
    const auto width = juce::jmin (getWidth(), viewportComponent.getWidth());
    // Centres the viewport by half of the spare width: a page 228 wider than the content passes on
    // 114. A narrower page leaves no spare width, and the viewport scrolls.
    viewport.setBounds (scaledLength ((float) (getWidth() - width) * 0.5f, 1.0f), 0, width, getHeight());

    const auto place = [] (juce::Component& control, int x, int y, int w, int h) {
        control.setBounds (LightingPanelsComponent::scaled ({ x, y, w, h }));
    };
    const int sectionX[] = { 0, 932, 1864 };
    juce::Component* columns[3][6] = {
        { &presetLabel, &presetApplyToAll, &presetList, &presetColour1, &presetOffOption, &presetColour2 },
        { &encodersLabel, &encoderApplyToAll, &encoderList, &encoderColour1, &encoderColour2, &encoderColour3 },
        { &effectsLabel, &fxApplyToAll, &fxList, &fxColour1, &fxOffOption, &fxColour2 }
    };
    for (int s = 0; s < 3; ++s)
    {
        const auto x = sectionX[s];
        place (*columns[s][0], x, 11, 908, 22);
        // The toggle spans 799 to 884 within its section, ending level with the fourth panel,
        // which covers 684 to 884.
        place (*columns[s][1], x + 799, 13, 85, 18);
        for (int c = 0; c < 4; ++c)
            place (*columns[s][2 + c], x + 24 + 220 * c, 44, 200, 229);
    }
}
