/*
 * Edits the lighting of one of two button elements, chosen in a list, directly in the value tree.
 * A choice in the list goes through changeListenerCallback to showSelectedElement, which binds
 * elementTree to the chosen child of root and fills the pickers and the option list from it.
 * Colour choices are written without notifying this page, while an off style is written with
 * notification and comes back through valueTreePropertyChanged. Bind before reading or writing,
 * because property names are built from the selected element's name.
 */
#include "CoughSwearStyle.h"

#include "LightingFont.h"
#include "LightingListItem.h"
#include "LightingPanelsComponent.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
// The indexes match the rows of inactiveOptionList: row 0 is DIMMED, row 1 COLOUR2 and row 2
// DIMMEDCOLOUR2. Reordering either one alone would store the wrong style.
const juce::StringArray offStyles { "DIMMED", "COLOUR2", "DIMMEDCOLOUR2" };
constexpr int dimmedItem = 0;

// Gives alpha, red, green and blue as eight hex digits, so opaque red becomes "FFFF0000"; colourOf
// parses the same form.
juce::String colourText (juce::Colour colour)
{
    return colour.toDisplayString (true);
}
} // namespace

CoughSwearStyle::CoughSwearStyle (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette* recentColours,
                                  ColourPalette* predefinedColours)
    : buttonsLabel ("buttonsLabel", translateText ("COUGH/BLEEP BUTTONS")),
      buttonsList ("buttonsList", translateText ("BUTTONS"), true, true, false, false),
      activePicker ("presetColour1", "ACTIVE", recentColours, predefinedColours),
      inactiveOptionList ("presetOffOption", translateText ("INACTIVE OPTION"), true, true, false, false),
      inactivePicker ("presetColour2", "INACTIVE", recentColours, predefinedColours), root (std::move (modelRoot)),
      viewport ("viewport")
{
    addAndMakeVisible (viewport);
    for (auto* child : std::initializer_list<juce::Component*> { &buttonsList, &activePicker, &inactiveOptionList,
                                                                 &inactivePicker, &buttonsLabel })
        viewportContent.addAndMakeVisible (child);

    buttonsLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    buttonsLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    buttonsLabel.setJustificationType (juce::Justification::centred);

    // The content is a member of this page, so false keeps the viewport from deleting it.
    viewport.setViewedComponent (&viewportContent, false);
    viewport.setScrollBarThickness (6);
    for (auto* bar : { &viewport.getHorizontalScrollBar(), &viewport.getVerticalScrollBar() })
        bar->setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));

    bindSelectedElement();

    // Listening starts before the rows are added, so the list's first announcement already reaches
    // showSelectedElement.
    buttonsList.addChangeListener (this);
    LightingListItem::addAll (buttonsList,
                              { { "bleep", "Bleep", "Sets the color of the !@#$?* button" },
                                { "cough", "Cough", "Sets the color of the large \"cough\" mic mute button" } });
    buttonsList.setTitleTooltip (translateText ("Select the button you want to change the color for."));

    inactiveOptionList.addChangeListener (this);
    inactiveOptionList.setTitleTooltip (
        translateText ("Controls what happens to the cough/bleep buttons when they are inactive."));
    LightingListItem::addAll (
        inactiveOptionList,
        { { "dimmed", "Dim Active Color",
            "Uses a dim version of the selected active color when the button is inactive." },
          { "colour2", "Inactive Color",
            "Uses a full-brightness version of the selected inactive color when the button is inactive." },
          { "dimmedColour2", "Dim Inactive Color",
            "Uses a dimmed version of the selected inactive when the button is inactive." } });

    activePicker.addChangeListener (this);
    activePicker.setTitleTooltip (translateText ("Sets the \"main\" color of the cough/bleep buttons. This is the "
                                                 "color shown when the buttons are active."));
    inactivePicker.addChangeListener (this);
    inactivePicker.setTitleTooltip (translateText ("Sets the \"secondary\" color of the cough/bleep buttons. This is "
                                                   "the color shown when the buttons are inactive."));

    // The lists announce their first items while they are filled; only now do the controls show
    // what the bound element holds.
    constructed = true;
    if (elementTree.isValid())
        showSelectedElement();
}

CoughSwearStyle::~CoughSwearStyle()
{
    elementTree.removeListener (this);
    inactivePicker.removeChangeListener (this);
    activePicker.removeChangeListener (this);
    inactiveOptionList.removeChangeListener (this);
    buttonsList.removeChangeListener (this);
}

// Gives "swear" for row 0 and "muteChat" for row 1. Without a valid selection it is empty, which
// bindSelectedElement turns into an invalid tree.
juce::String CoughSwearStyle::selectedElementName() const
{
    return juce::isPositiveAndBelow (buttonsList.selectedIndex, elementNames.size())
               ? elementNames[buttonsList.selectedIndex]
               : juce::String();
}

// Property names carry the element's name as a prefix: with the first row chosen, "colour0"
// becomes "swearcolour0".
juce::Identifier CoughSwearStyle::property (const juce::String& suffix) const
{
    return selectedElementName() + suffix;
}

// A missing property reads as empty text, which parses to 0, a fully transparent black.
juce::Colour CoughSwearStyle::colourOf (const juce::String& suffix) const
{
    return juce::Colour ((juce::uint32) elementTree[property (suffix)].toString().getHexValue32());
}

void CoughSwearStyle::bindSelectedElement()
{
    // The listener belongs to this ValueTree object and not to the data it points to, so it is
    // taken off before the object is pointed elsewhere and added again afterwards. Repeated
    // binding therefore leaves one registration, and none on an invalid tree.
    elementTree.removeListener (this);
    const auto name = selectedElementName();
    elementTree = name.isEmpty() ? juce::ValueTree() : root->getChildWithName (name);

    if (elementTree.isValid())
        elementTree.addListener (this);
}

void CoughSwearStyle::showSelectedElement()
{
    bindSelectedElement();
    // The active colour goes first, because a dimmed style copies it from the active picker into
    // the inactive one.
    activePicker.setColour (colourOf ("colour0"), false);
    showOffStyle (elementTree[property ("offStyle")].toString(), false);
}

// In the dimmed style the inactive picker mirrors the active one and is disabled. The stored
// colour1 is left as it is and is shown again with another style.
void CoughSwearStyle::showOffStyle (const juce::String& offStyle, bool announceInactiveColour)
{
    if (offStyle == offStyles[dimmedItem])
    {
        inactivePicker.setColour (activePicker.getColour(), false);
        inactiveOptionList.selectItem (dimmedItem, juce::dontSendNotification);
        inactivePicker.setEnabled (false);
        return;
    }

    // Any style other than the two dimmed ones shows as the plain inactive colour.
    const auto item = offStyle == offStyles[2] ? 2 : 1;
    // The row may not be there yet while the constructor fills the lists.
    if (inactiveOptionList.getNumItems() > item)
        inactiveOptionList.selectItem (item, juce::dontSendNotification);

    inactivePicker.setEnabled (true);
    inactivePicker.setColour (colourOf ("colour1"), false);

    // colour1 keeps its value, so setting it would notify nobody; the explicit message makes the
    // tree's listeners take it up again for the new style. This page hears it too, but its colour1
    // branch does not come back here, so there is no loop.
    if (announceInactiveColour && elementTree.isValid())
        elementTree.sendPropertyChangeMessage (property ("colour1"));
}

void CoughSwearStyle::writeColour (const juce::String& suffix, juce::Colour colour, const juce::String& otherSuffix,
                                   juce::Colour otherShown)
{
    if (! elementTree.isValid())
        return;

    const auto text = colourText (colour);
    elementTree.setPropertyExcludingListener (this, property (suffix), text, nullptr);

    // For example, choosing FF00FF00 as active while the inactive picker shows FF00FF00 stores
    // that text in both colour0 and colour1.
    if (colour == otherShown)
        elementTree.setPropertyExcludingListener (this, property (otherSuffix), text, nullptr);
}

void CoughSwearStyle::chooseInactiveOption()
{
    const auto index = inactiveOptionList.selectedIndex;
    // An index outside the three styles, such as -1, is stored as OFF.
    const auto offStyle = juce::isPositiveAndBelow (index, offStyles.size()) ? offStyles[index] : juce::String ("OFF");

    if (index == dimmedItem)
    {
        inactivePicker.setColour (activePicker.getColour(), false);
        inactivePicker.setEnabled (false);
    }
    else if (juce::isPositiveAndBelow (index, offStyles.size()))
    {
        inactivePicker.setEnabled (true);
    }

    // This page is not excluded here: a changed style comes back through valueTreePropertyChanged,
    // where showOffStyle fetches the stored inactive colour and announces it. An unchanged style
    // notifies nobody, so the picker's state has to be set above.
    if (elementTree.isValid())
        elementTree.setProperty (property ("offStyle"), offStyle, nullptr);
}

void CoughSwearStyle::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &buttonsList)
        showSelectedElement();
    else if (source == &activePicker)
        writeColour ("colour0", activePicker.getColour(), "colour1", inactivePicker.getColour());
    else if (source == &inactivePicker)
        writeColour ("colour1", inactivePicker.getColour(), "colour0", activePicker.getColour());
    else if (source == &inactiveOptionList && constructed)
        chooseInactiveOption(); // the list's own first announcement is no choice of the user's
}

void CoughSwearStyle::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& changed)
{
    if (tree != elementTree)
        return;

    const auto name = changed.toString();
    const auto offStyle = elementTree[property ("offStyle")].toString();

    if (name.contains ("colour0"))
    {
        activePicker.setColour (juce::Colour ((juce::uint32) tree[changed].toString().getHexValue32()), false);
    }
    else if (name.contains ("colour1"))
    {
        inactivePicker.setColour (offStyle == offStyles[dimmedItem]
                                      ? activePicker.getColour()
                                      : juce::Colour ((juce::uint32) tree[changed].toString().getHexValue32()),
                                  false);
    }
    else if (name.contains ("offStyle"))
    {
        showOffStyle (offStyle, true);
    }
}

void CoughSwearStyle::visibilityChanged()
{
    if (! isVisible())
        return;
    // The picture creates the buttons' trees after this page was built: each showing binds the
    // chosen button again, as a choice in the list does.
    showSelectedElement();
    if (deviceImage != nullptr)
        deviceImage->selectElement (selectionElement);
}

void CoughSwearStyle::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    activePicker.setInteractiveDeviceImage (image);
    inactivePicker.setInteractiveDeviceImage (image);
}

void CoughSwearStyle::resized()
{
    buttonsLabel.setFont (fontWithScaledHeight (16.0f, 0.1f));
    viewportContent.setBounds (LightingPanelsComponent::scaled ({ 0, 0, 908, 287 }));

    // The viewport is never wider than its content and is centred: with content 908 wide, a page
    // 1000 wide puts it at x = 46. A narrower page gives it the full width and lets it scroll.
    const auto width = juce::jmin (getWidth(), viewportContent.getWidth());
    viewport.setBounds ((getWidth() - width) / 2, 0, width, getHeight());

    buttonsLabel.setBounds (LightingPanelsComponent::scaled ({ 0, 11, 908, 22 }));
    buttonsList.setBounds (LightingPanelsComponent::scaled ({ 24, 44, 200, 229 }));
    activePicker.setBounds (LightingPanelsComponent::scaled ({ 244, 44, 200, 229 }));
    inactiveOptionList.setBounds (LightingPanelsComponent::scaled ({ 464, 44, 200, 229 }));
    inactivePicker.setBounds (LightingPanelsComponent::scaled ({ 684, 44, 200, 229 }));
}
