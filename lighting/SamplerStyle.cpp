/*
 * Keeps the controls for one sample bank's lighting and the model's value tree in step. Picking a
 * bank, in the list or through the model's selected context, leads to selectBank, which binds
 * bankTree and fills the controls from it. A control change passes through changeListenerCallback
 * to a method that writes the bound bank, or the banks in bankNames while Apply To All is on.
 * Changes made elsewhere in the model come back through valueTreePropertyChanged. The pads take
 * colours only while the bound bank is also currentBank, the one named by the selected context.
 */
#include "SamplerStyle.h"

#include "ColourText.h"
#include "DeviceWriteHold.h"
#include "LightingElement.h"
#include "LightingFont.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/LeftAlternateAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
// Serves as the fallback for a bank without an offStyle, and marks the look whose inactive colour
// is taken from the active one.
const juce::String& dimmedStyle()
{
    return LightingElement::offStyles()[LightingElement::dimmedItem];
}
} // namespace

// modelRoot must not be null, because the body uses the tree without a test. bankNames and
// currentBank have default initialisers, so they are ready before the body fills bankList and
// thereby binds the first bank.
SamplerStyle::SamplerStyle (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette* recentColours,
                            ColourPalette* predefinedColours)
    : model (std::move (modelRoot)), bankLabel ("bankLabel", translateText ("BANK")),
      bankList ("bankList", translateText ("BANK"), true, true, false, false),
      bankColour1 ("bankColour1", translateText ("ACTIVE/LOADED"), recentColours, predefinedColours),
      bankOffOptions ("bankOffOptions", translateText ("INACTIVE BANK OPTION"), true, true, false, false),
      bankColour2 ("bankColour2", translateText ("INACTIVE BANK"), recentColours, predefinedColours),
      buttonEmptyColour ("buttonEmptyColour", translateText ("SAMPLE EMPTY"), recentColours, predefinedColours),
      viewport ("viewport"), applyToAllToggle (translateText ("Apply To All"))
{
    viewportComponent.setName ("viewportComponent");
    addAndMakeVisible (viewport);
    addChildComponent (viewportComponent);
    // The false leaves ownership with this page: viewportComponent is a member, so the viewport
    // must not delete it. The viewport also becomes its parent here.
    viewport.setViewedComponent (&viewportComponent, false);
    viewport.setScrollBarThickness (8);
    for (auto* bar : { &viewport.getHorizontalScrollBar(), &viewport.getVerticalScrollBar() })
        bar->setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));

    // The lists announce their first items while they are filled: the page listens first, so
    // the first bank is bound and its inactive look chosen on the way.
    viewportComponent.addAndMakeVisible (bankList);
    bankList.addChangeListener (this);
    bankList.addItem ("bankA", translateText ("A"));
    bankList.addItem ("bankB", translateText ("B"));
    bankList.addItem ("bankC", translateText ("C"));
    bankList.setTitleTooltip (translateText ("Selects the sample bank you'd like to change lighting for."));

    viewportComponent.addAndMakeVisible (bankColour1);
    bankColour1.addChangeListener (this);
    bankColour1.setTitleTooltip (translateText ("Sets the button color for the bank when it's selected and the "
                                                "sample pad color when it's loaded, recorded or playing."));

    viewportComponent.addAndMakeVisible (bankOffOptions);
    bankOffOptions.addChangeListener (this);
    // The rows must keep the order of LightingElement::offStyles(): chooseInactiveOption uses the
    // selected row's index to look up the style there, and selectItem gets its row from
    // itemForOffStyle.
    const std::tuple<const char*, const char*, const char*> options[] = {
        { "dimmed", "Dim Active Color",
          "Sets a dim color of Active/Loaded for this bank button when it's not selected." },
        { "colour2", "Inactive Color", "Sets a bright color for this bank when it's not selected" },
        { "dimmedColour2", "Dim Inactive Color", "Sets a dim color for this bank button when it's not selected." }
    };
    for (const auto& [name, text, tooltip] : options)
        bankOffOptions.addItem (name, translateText (text));
    bankOffOptions.setTitleTooltip (translateText ("Sets the button color for this bank when it's not selected."));
    for (const auto& [name, text, tooltip] : options)
        bankOffOptions.setItemTooltip (name, translateText (tooltip));

    viewportComponent.addAndMakeVisible (bankColour2);
    bankColour2.addChangeListener (this);
    bankColour2.setTitleTooltip (translateText ("Sets the \"secondary\" color of this banks' button. This is the "
                                                "color shown when this bank is not selected."));

    viewportComponent.addAndMakeVisible (buttonEmptyColour);
    buttonEmptyColour.addChangeListener (this);
    buttonEmptyColour.setTitleTooltip (
        translateText ("Choose a color (or none) to show when a sample button is empty and ready to record."));

    viewportComponent.addAndMakeVisible (bankLabel);
    bankLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    bankLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    bankLabel.setJustificationType (juce::Justification::centred);

    viewportComponent.addAndMakeVisible (applyToAllToggle);
    applyToAllToggle.setLookAndFeel (LeftAlternateAdvancedToggleLookAndFeel::getInstance());
    applyToAllToggle.setTooltip (
        translateText ("Applies the currently selected color settings to all sample banks and buttons"));

    // The context and the toggle are connected last, when the lists already have their rows, so a
    // context change can select a bank at once.
    selectedContextTree = model->getOrCreateChildWithName ("selectedContext", nullptr);
    selectedContextTree.addListener (this);
    applyToAllToggle.addListener (this);
}

// Detaches from the controls and trees before the members are destroyed, so none of them calls a
// page that is going away. Only the last bound bank needs releasing, since selectBank let go of
// the earlier ones. The toggle drops the shared look-and-feel, which the page does not own.
SamplerStyle::~SamplerStyle()
{
    applyToAllToggle.removeListener (this);
    applyToAllToggle.setLookAndFeel (nullptr);
    selectedContextTree.removeListener (this);
    bankTree.removeListener (this);
    for (auto* broadcaster : std::initializer_list<juce::ChangeBroadcaster*> { &bankList, &bankColour1, &bankOffOptions,
                                                                               &bankColour2, &buttonEmptyColour })
        broadcaster->removeChangeListener (this);
}

//==============================================================================
void SamplerStyle::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    // The base call comes first, because selectBank reads deviceImage. Running selectBank again
    // brings the new picture to the bank chosen here; with a null image that step is skipped.
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    for (auto* picker : { &bankColour1, &bankColour2, &buttonEmptyColour })
        picker->setInteractiveDeviceImage (image);
    selectBank();
}

void SamplerStyle::visibilityChanged()
{
    // Showing the page sends its bank to the device picture without comparing first, as selectBank
    // does; hiding it sends nothing.
    if (isVisible() && deviceImage != nullptr)
        deviceImage->selectSampleBank (bankNames[bankList.selectedIndex]);
}

// Binds the page to the bank of the selected row and refills the controls from the model. It must
// not write the model, since it also runs when the change came from there.
void SamplerStyle::selectBank()
{
    const auto index = bankList.selectedIndex;
    // A change of bank ends Apply To All, so the next edit touches the new bank alone until the
    // user turns the toggle on again.
    if (applyToAllToggle.getToggleState())
        applyToAllToggle.setToggleState (false, juce::dontSendNotification);

    // The picture is left alone when it already shows this bank, for instance when the choice
    // started there.
    if (deviceImage != nullptr && deviceImage->getSelectedSampleBank() != index)
        deviceImage->selectSampleBank (bankNames[index]);

    // The listener moves with the binding, so the old bank can no longer change the controls. If
    // the model has no child of that name, bankTree becomes invalid and write drops what is sent
    // to it.
    bankTree.removeListener (this);
    bankTree = model->getChildWithName (bankNames[index]);
    bankTree.addListener (this);

    // A bank keeps its active colour in colour0, its inactive colour in colour1 and the empty-pad
    // colour in colour2. The pads keep the empty colour in colour1 instead, so the words are not
    // interchangeable.
    bankColour1.setColour (ColourText::read (LightingElement::value (bankTree, "colour0", "0")), false);
    buttonEmptyColour.setColour (ColourText::read (LightingElement::value (bankTree, "colour2", "0")), false);

    const auto offStyle = LightingElement::value (bankTree, "offStyle", dimmedStyle()).toString();
    const auto item = LightingElement::itemForOffStyle (offStyle);
    // While the constructor binds the first bank, bankOffOptions has no rows yet; selecting one
    // has to wait until they exist.
    if (bankOffOptions.getNumItems() <= item)
        return;

    // No notification, or showing the stored look would run chooseInactiveOption and write it
    // back.
    bankOffOptions.selectItem (item, juce::dontSendNotification);
    if (item == LightingElement::dimmedItem)
    {
        bankColour2.setEnabled (false);
        return;
    }
    bankColour2.setColour (ColourText::read (LightingElement::value (bankTree, "colour1", "0")), false);
    bankColour2.setEnabled (true);
}

// Carries an offStyle that arrived from the model into the option list and the inactive picker. In
// the dimmed look the picker mirrors the active colour and is locked; otherwise it shows the
// stored colour1 and can be edited.
void SamplerStyle::showOffStyle (const juce::String& offStyle, bool announceInactiveColour)
{
    const auto item = LightingElement::itemForOffStyle (offStyle);
    if (bankOffOptions.getNumItems() <= item)
        return;

    bankOffOptions.selectItem (item, juce::dontSendNotification);
    if (item == LightingElement::dimmedItem)
    {
        bankColour2.setColour (bankColour1.getColour(), false);
        bankColour2.setEnabled (false);
        return;
    }
    bankColour2.setColour (ColourText::read (LightingElement::value (bankTree, "colour1", "0")), false);
    bankColour2.setEnabled (true);
    // The stored colour1 has not changed, only whether it is used. Announcing it again lets the
    // tree's other listeners pick it up; this page hears it too and merely sets the same colour
    // once more.
    if (announceInactiveColour && bankTree.isValid())
        bankTree.sendPropertyChangeMessage (LightingElement::property (bankTree, "colour1"));
}

// Handles two sources: the selected context, which can switch banks, and the bound bank, which
// refreshes the controls. Property names are matched by the word they contain, because
// LightingElement::property builds the full name from the tree and the word.
void SamplerStyle::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto name = property.toString();

    if (tree == selectedContextTree)
    {
        if (! name.contains ("selectedID"))
            return;
        const auto selected = tree[property].toString();
        if (! selected.contains ("sampleBank"))
            return;
        // currentBank changes only here, so a pick in the list alone does not redirect the pads.
        // With "sampleBankB" the list goes to row 1 and announces it synchronously, which rebinds
        // bankTree through selectBank. A name outside bankNames is still remembered, and
        // boundBankIsCurrent is then false.
        currentBank = selected;
        if (bankNames.contains (selected))
            bankList.selectItem (bankNames.indexOf (selected), juce::sendNotificationSync);
        return;
    }

    // Compares the underlying node, not its contents, so two banks with equal colours are still
    // told apart.
    if (tree != bankTree)
        return;

    // In the dimmed look a change of colour1 is not shown as such: the inactive picker keeps
    // following the active one.
    const bool dimmed = LightingElement::text (bankTree, "offStyle") == dimmedStyle();
    if (name.contains ("colour0"))
        bankColour1.setColour (ColourText::read (tree[property]), false);
    if (name.contains ("colour1"))
        bankColour2.setColour (dimmed ? bankColour1.getColour() : ColourText::read (tree[property]), false);
    if (name.contains ("colour2"))
        buttonEmptyColour.setColour (ColourText::read (tree[property]), false);
    if (name.contains ("offStyle"))
        showOffStyle (tree[property].toString(), true);
}

// Tells the controls apart by address, as they share one callback. selectBank only reads the
// model; the other branches write it.
void SamplerStyle::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &bankList)
        selectBank();
    else if (source == &bankColour1)
        writeActiveColour();
    else if (source == &bankColour2)
        writeInactiveColour();
    else if (source == &bankOffOptions)
        chooseInactiveOption();
    else if (source == &buttonEmptyColour)
        writeEmptyColour();
}

//==============================================================================
bool SamplerStyle::boundBankIsCurrent() const
{
    // Guards the writes to the pads: with bank B bound here while the context names bank A, the
    // pads must keep the colours of A.
    return bankTree.isValid() && bankTree.getType().toString() == currentBank;
}

// Tells the tree's other listeners but not this page, so an edit does not return to the control it
// came from. The tree is passed by value, yet the copy refers to the same node, so the model
// itself changes.
void SamplerStyle::write (juce::ValueTree tree, const juce::String& word, const juce::var& value)
{
    if (tree.isValid())
        tree.setPropertyExcludingListener (this, LightingElement::property (tree, word), value, nullptr);
}

// Takes the pads' own word, which differs from the bank's for the empty colour. A pad the model
// lacks is skipped by write.
void SamplerStyle::writePads (const juce::String& word, const juce::String& text)
{
    for (const auto& pad : padNames)
        write (model->getChildWithName (pad), word, text);
}

// Runs the callback at once for each bank the model holds, the bound one included, and does not
// keep it. Lambdas may therefore capture locals by reference.
void SamplerStyle::writeBanks (const std::function<void (juce::ValueTree&)>& writes)
{
    for (const auto& bank : bankNames)
    {
        auto tree = model->getChildWithName (bank);
        if (tree.isValid())
            writes (tree);
    }
}

void SamplerStyle::writeActiveColour()
{
    const auto active = ColourText::write (bankColour1.getColour());
    const auto inactive = ColourText::write (bankColour2.getColour());
    // Equal pickers are stored as a pair. With both red, colour0 and colour1 are both written;
    // with red and blue, only colour0 is.
    const bool follow = bankColour1.getColour() == bankColour2.getColour();

    // The hold must be a named local: it then lasts until the method returns and spans the writes
    // of both branches, where an unnamed temporary would end on this line.
    const DeviceWriteHold hold (*this);
    if (! applyToAllToggle.getToggleState())
    {
        write (bankTree, "colour0", active);
        if (boundBankIsCurrent())
            writePads ("colour0", active);
        if (follow)
            write (bankTree, "colour1", inactive);
        return;
    }

    if (boundBankIsCurrent())
        writePads ("colour0", active);
    writeBanks ([&] (juce::ValueTree& bank) {
        write (bank, "colour0", active);
        if (follow)
            write (bank, "colour1", inactive);
    });
}

// The mirror image of writeActiveColour: colour1 is written in any case, and colour0 with the pads
// joins in only when both pickers hold the same colour.
void SamplerStyle::writeInactiveColour()
{
    const auto active = ColourText::write (bankColour1.getColour());
    const auto inactive = ColourText::write (bankColour2.getColour());
    const bool follow = bankColour1.getColour() == bankColour2.getColour();

    const DeviceWriteHold hold (*this);
    if (! applyToAllToggle.getToggleState())
    {
        write (bankTree, "colour1", inactive);
        if (follow)
        {
            write (bankTree, "colour0", active);
            if (boundBankIsCurrent())
                writePads ("colour0", active);
        }
        return;
    }

    // The look goes along with the colour, since a bank left in the dimmed look would store
    // colour1 without showing it. It is read before the loop starts writing, with dimmed as the
    // fallback.
    const auto offStyle = LightingElement::value (bankTree, "offStyle", dimmedStyle());
    if (follow && boundBankIsCurrent())
        writePads ("colour0", active);
    writeBanks ([&] (juce::ValueTree& bank) {
        write (bank, "offStyle", offStyle);
        write (bank, "colour1", inactive);
        if (follow)
            write (bank, "colour0", active);
    });
}

void SamplerStyle::chooseInactiveOption()
{
    const auto index = bankOffOptions.selectedIndex;
    // Rejects an index of -1 as well as a row beyond the known styles, so the lookup below has a
    // valid index.
    if (! juce::isPositiveAndBelow (index, LightingElement::offStyles().size()))
        return;

    // The picker takes the active colour before it is locked, so it shows what the dimmed look is
    // based on.
    if (index == LightingElement::dimmedItem)
        bankColour2.setColour (bankColour1.getColour(), false);
    bankColour2.setEnabled (index != LightingElement::dimmedItem);

    const auto offStyle = LightingElement::offStyles()[index];
    if (! applyToAllToggle.getToggleState())
    {
        // One property of one bank is a single write, so no hold is taken.
        write (bankTree, "offStyle", offStyle);
        return;
    }

    const DeviceWriteHold hold (*this);
    writeBanks ([&] (juce::ValueTree& bank) { write (bank, "offStyle", offStyle); });
}

void SamplerStyle::writeEmptyColour()
{
    const auto empty = ColourText::write (buttonEmptyColour.getColour());
    if (! applyToAllToggle.getToggleState())
    {
        // The same colour goes to the bank as colour2 and to the pads as colour1.
        write (bankTree, "colour2", empty);
        if (boundBankIsCurrent())
            writePads ("colour1", empty);
        return;
    }

    const DeviceWriteHold hold (*this);
    if (boundBankIsCurrent())
        writePads ("colour1", empty);
    writeBanks ([&] (juce::ValueTree& bank) { write (bank, "colour2", empty); });
}

// Acts only when the toggle is switched on; switching it off leaves the copied values in the
// banks.
void SamplerStyle::buttonClicked (juce::Button* button)
{
    if (button == &applyToAllToggle && applyToAllToggle.getToggleState())
        copyBoundBankToAll();
}

// Makes the other banks match the bound one as soon as Apply To All is switched on; later edits
// then reach them through the write methods.
void SamplerStyle::copyBoundBankToAll()
{
    const juce::StringArray words { "offStyle", "colour0", "colour1", "colour2" };
    juce::StringArray texts;
    // The four values are gathered before any write, because the bound bank is itself among the
    // targets.
    for (const auto& word : words)
        texts.add (LightingElement::text (bankTree, word));

    const DeviceWriteHold hold (*this);
    writeBanks ([&] (juce::ValueTree& bank) {
        for (int i = 0; i < words.size(); ++i)
            bank.setProperty (LightingElement::property (bank, words[i]), texts[i], nullptr);
    });
}

//==============================================================================
void SamplerStyle::resized()
{
    bankLabel.setFont (fontWithScaledHeight (16.0f, 0.1f));
    viewportComponent.setBounds (LightingPanelsComponent::scaled ({ 0, 0, 1075, 287 }));
    // A wide page centres the content: with content 1075 wide in a page of 1275, the viewport
    // starts at 100. A page of 900 gives a viewport of 900 at 0, which scrolls over the rest.
    const auto width = juce::jmin (getWidth(), viewportComponent.getWidth());
    viewport.setBounds (scaledLength ((float) (getWidth() - width) * 0.5f, 1.0f), 0, width, getHeight());

    // Design coordinates within 1075 x 287, scaled below. The columns stand 20 apart, for example
    // 24 + 147 + 20 = 191, and the last ends at 1051, leaving the same margin of 24 as on the
    // left.
    const std::pair<juce::Component*, juce::Rectangle<int>> layout[] = {
        { &bankLabel, { 0, 11, 1075, 22 } },           { &applyToAllToggle, { 966, 13, 85, 18 } },
        { &bankList, { 24, 44, 147, 229 } },           { &bankColour1, { 191, 44, 200, 229 } },
        { &buttonEmptyColour, { 411, 44, 200, 229 } }, { &bankOffOptions, { 631, 44, 200, 229 } },
        { &bankColour2, { 851, 44, 200, 229 } }
    };
    for (const auto& [control, design] : layout)
        control->setBounds (LightingPanelsComponent::scaled (design));
}
