/*
 * Shows two lists, the cough button's behaviour and its mute target, and keeps each in step with a
 * property of the muteChat tree. A click travels from the list through changeListenerCallback into
 * the tree; a change made elsewhere comes back through valueTreePropertyChanged and moves the
 * list's selection. The page's own writes of the two selections exclude it as listener, so they do
 * not loop back. What is stored is an item's position in its list, not its name.
 */
#include "CoughSwearSettings.h"

#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
// The name is the untranslated key that ties an item to its tooltip; text and tooltip are English
// source strings, translated when the list is filled.
struct CoughListItem
{
    const char* name;
    const char* text;
    const char* tooltip;
};

// The order is part of the stored setting: hold is 0 and toggle is 1, and changeListenerCallback
// tests for 0. Reordering would change the meaning of saved values.
const CoughListItem behaviourItems[] {
    { "hold", "Hold", "The cough button mutes only while being held down" },
    { "toggle", "Toggle",
      "The cough button behaves like a toggle i.e. you press it once to mute and a second time to unmute. "
      "Holding the cough button in this mode mutes to all sources." },
};

// Stored by position too, from 0 for muteAll to 4 for muteLineOut, so a new item belongs at the
// end.
const CoughListItem coughMuteItems[] {
    { "muteAll", "Mute to All", "Microphone muted to all outputs" },
    { "muteStream", "Mute to Stream", "Microphone muted to Stream mix only" },
    { "muteChatMic", "Mute to Chat Mic", "Microphone muted to Voice Chat only" },
    { "mutePhones", "Mute to Phones", "Microphone muted to Headphones only" },
    { "muteLineOut", "Mute to Line Out", "Microphone muted to Line Out only" },
};

const juce::Identifier coughBlinkId { "blink" };

template <size_t N>
void addCoughItems (StaticItemListComponent& list, const CoughListItem (&items)[N])
{
    for (const auto& item : items)
    {
        list.addItem (item.name, translateText (item.text));
        list.setItemTooltip (item.name, translateText (item.tooltip));
    }
}
} // namespace

CoughSwearSettings::CoughMuteSettingsViewportComponent::CoughMuteSettingsViewportComponent()
    : title ("title", translateText ("COUGH BUTTON SETTINGS"))
{
    setName ("viewportComponent");
    title.setFont (fontWithHeight (appRegularFont, scaledPointSize (16.0f), 0.1f));
    title.setJustificationType (juce::Justification::centred);
    // Alpha is zero, so the panel's own fill shows behind the title.
    title.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    title.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    addAndMakeVisible (title);
}

void CoughSwearSettings::CoughMuteSettingsViewportComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2d3230));
}

void CoughSwearSettings::CoughMuteSettingsViewportComponent::resized()
{
    // Set again at each layout because the point size goes through the UI scale, which the title's
    // bounds follow as well.
    title.setFont (fontWithHeight (appRegularFont, scaledPointSize (16.0f), 0.1f));
    title.setBounds (0, 11, getWidth(), scaledLength (22.0f));
}

//==============================================================================
CoughSwearSettings::CoughSwearSettings (juce::ValueTree modelRoot)
    : root (modelRoot), coughMuteToggle ("coughMuteToggle", translateText ("BEHAVIOR"), true, true, false, false),
      coughMuteSourceSelection ("coughMuteSourceSelection", translateText ("MUTE OPTION"), true, true, false, false)
{
    // A ValueTree is a handle to shared data, so writes through coughTree reach whoever else holds
    // this node. The node is created if the model lacks it.
    coughTree = root.getOrCreateChildWithName (Ids::muteChat, nullptr);
    coughTree.addListener (this);

    // Adding the first items switches them on with notification: building the page writes
    // Hold and "Mute to All" into the model.
    coughMuteToggle.setTitleTooltip (translateText ("Select how you would like the cough button to behave"));
    // Registered ahead of the items, so that the selection made while adding them is heard.
    coughMuteToggle.addChangeListener (this);
    addCoughItems (coughMuteToggle, behaviourItems);

    coughMuteSourceSelection.setTitleTooltip (
        translateText ("Choose what outputs the cough button will mute your mic too"));
    coughMuteSourceSelection.addChangeListener (this);
    addCoughItems (coughMuteSourceSelection, coughMuteItems);

    addAndMakeVisible (viewportComponent);
    viewportComponent.addAndMakeVisible (coughMuteSourceSelection);
    viewportComponent.addAndMakeVisible (coughMuteToggle);
}

CoughSwearSettings::~CoughSwearSettings()
{
    coughTree.removeListener (this);
}

void CoughSwearSettings::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &coughMuteSourceSelection)
    {
        coughTree.setPropertyExcludingListener (this, Ids::coughButtonMuteSourceSelection,
                                                coughMuteSourceSelection.selectedIndex, nullptr);
        // Written with every listener notified; this page hears it too, but
        // valueTreePropertyChanged acts on the two selection properties alone.
        coughTree.setProperty (coughBlinkId, 0, nullptr);
    }
    else if (source == &coughMuteToggle)
    {
        const auto behaviour = coughMuteToggle.selectedIndex;
        // Stored before the latch is cleared below, so a listener that hears coughButtonIsOn drop
        // to 0 already finds Hold in the tree.
        coughTree.setPropertyExcludingListener (this, Ids::coughButtonToggleSetting, behaviour, nullptr);
        // A cough left on by a toggle would stay on for good under Hold.
        if (behaviour == 0 && (int) coughTree.getProperty (Ids::coughButtonIsOn, 0) != 0)
            coughTree.setPropertyExcludingListener (this, Ids::coughButtonIsOn, 0, nullptr);
    }
}

void CoughSwearSettings::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A ValueTree listener also hears changes in child nodes, where a property of the same name
    // would be mistaken for this one.
    if (tree != coughTree)
        return;
    // A stored index that names no item shows none.
    if (property == Ids::coughButtonToggleSetting)
        coughMuteToggle.showOnly ((int) tree.getProperty (property, 0));
    else if (property == Ids::coughButtonMuteSourceSelection)
        coughMuteSourceSelection.showOnly ((int) tree.getProperty (property, 0));
}

void CoughSwearSettings::visibilityChanged()
{
    // There is nothing to select on until an image has been handed in.
    if (deviceImage == nullptr)
        return;
    // isOpen() is tested first so that get() is reached only with open settings; with closed
    // settings or no stored product, the choice falls to the dummy element.
    const bool mini = UserSettings::isOpen()
                      && UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0)
                             == kelva::dice::kProductIdMini;
    deviceImage->selectElement (mini ? "miniSwearCoughStrip" : "swearSelectionDummyComponent");
}

void CoughSwearSettings::resized()
{
    const auto frameWidth = scaledLength (464.0f);
    viewportComponent.setBounds ((int) (getWidth() * 0.5 - frameWidth * 0.5), 0, frameWidth, scaledLength (287.0f));

    // At scale 1 the margin is (464 - 416) / 2 = 24: the behaviour list spans 24 to 224 and the
    // mute list starts at 244, a gap of 20. Both run from 44 to 273, below the title, which ends
    // at 33, and inside the frame's 287.
    const auto margin = (frameWidth - scaledLength (416.0f)) * 0.5;
    const auto top = scaledLength (44.0f);
    const auto listWidth = scaledLength (200.0f);
    const auto listHeight = scaledLength (229.0f);
    coughMuteToggle.setBounds ((int) margin, top, listWidth, listHeight);
    coughMuteSourceSelection.setBounds ((int) (scaledLength (220.0f) + margin), top, listWidth, listHeight);
}
