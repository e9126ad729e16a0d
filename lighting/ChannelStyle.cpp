/*
 * Edits the look of one mixer channel at a time: fader LEDs, mute button and screen picture. The
 * values live in child trees of the shared model; switchChannel points scribbleTree, faderTree and
 * muteTree at the selected channel's nodes and fills the controls from them. User input arrives in
 * changeListenerCallback and buttonClicked, which write to those trees, and
 * valueTreePropertyChanged carries model changes back to the controls. Handlers that leave the
 * page out of its own writes refresh the pickers themselves. Screen settings are rendered to one
 * picture, saved as a PNG and announced through the "bitmap" property.
 */
#include "ChannelStyle.h"

#include "ColourText.h"
#include "DeviceWriteHold.h"
#include "LightingListItem.h"
#include "LightingPanelsComponent.h"
#include "ScribbleScreenRenderer.h"

#include "core/AppFolders.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/LeftAlternateAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/InputSelectorListTextWindow.h"
#include "ui/panels/ShellDialog.h"

namespace
{
// The model counts channels in two ways: the FaderMeter trees run from 0 to 3, the mute and
// scribble trees from 1 to 4. Loops over this number start at 0 or 1 accordingly.
constexpr int numChannels = 4;
constexpr juce::uint32 labelTextColour = 0xffd7d7d7;
// The order matters: styleChosen uses the position as a bit pattern, with 1 for gradient and 2 for
// meter, so index 3 is both and index 0 is neither.
const juce::StringArray faderDisplays { "TWO COLOR", "GRADIENT", "METER", "GRADIENT_METER" };
// These are the values stored under "offStyle", in the same order as the rows of
// muteColourOptions, so that a row index picks its value directly.
const juce::StringArray muteOffStyles { "DIMMED", "COLOUR2", "DIMMEDCOLOUR2" };
constexpr int dimmedOption = 0, inactiveColourOption = 1, dimmedInactiveOption = 2;
constexpr const char* screenColourTooltip = "Selects the color of the LED lighting for the screen.";

// Takes the untranslated English text and translates it here. The background is white with zero
// alpha, so it draws nothing until a caller sets another one, as the constructor does for
// previewLabel.
void styleLabel (juce::Label& label, const juce::String& name, const juce::String& text)
{
    label.setName (name);
    label.setText (translateText (text), juce::dontSendNotification);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    label.setColour (juce::Label::textColourId, juce::Colour (labelTextColour));
    label.setJustificationType (juce::Justification::centred);
}

// Four fader slots; the channel's own carries a fader cap.
juce::String channelPictureSvg (int channel)
{
    // Slots stand at x = 6, 15, 24 and 33. For channel 2 the cap spans 21 to 29, which centres it
    // on the 2 wide slot at 24.
    juce::String svg ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 40\">");
    for (int slot = 0; slot < numChannels; ++slot)
    {
        const auto x = 6 + slot * 9;
        svg << "<rect x=\"" << x << "\" y=\"6\" width=\"2\" height=\"28\" fill=\"#000000\"/>";
        if (slot == channel)
            svg << "<rect x=\"" << (x - 3) << "\" y=\"16\" width=\"8\" height=\"6\" fill=\"#000000\"/>";
    }
    return svg + "</svg>";
}

// Converts points to pixels at 96 dpi before scaling, so 16 points become about 21.3 pixels at
// scale 1. The limits keep the height positive whatever the scale yields.
juce::Font labelFont (float points)
{
    return fontWithHeight (appRegularFont, juce::jlimit (0.1f, 10000.0f, (float) scaledLength (points * 1.3333334f)),
                           0.1f);
}
} // namespace

// Every list is filled while "constructed" is still false, so the announcements made on the way
// are dropped by changeListenerCallback. The model is read into the controls at the very end, once
// each control has its rows and its bounds.
ChannelStyle::ChannelStyle (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette* recentColours,
                            ColourPalette* predefinedColours)
    : root (std::move (modelRoot)), channelList ("channelList", translateText ("CHANNEL"), true, true, false, false),
      styleList ("styleList", translateText ("STYLE"), false, false, false, false),
      muteColourOptions ("muteColourOptions", translateText ("INACTIVE OPTION"), true, true, false, false),
      textSize ("textSize", translateText ("TEXT SIZE"), false, true, false, false),
      displayText ("displayText", translateText ("TEXT"),
                   { "Mic", "Voice Chat", "Music", "Game", "Console", "Line In", "System", "Samples", "Headphones" },
                   true, false),
      displayColour ("displayColour", "DISPLAY COLOR", recentColours, predefinedColours),
      faderColour1 ("faderColour1", "TOP COLOR", recentColours, predefinedColours),
      faderColour2 ("faderColour2", "BOTTOM COLOR", recentColours, predefinedColours),
      muteColour1 ("muteColour1", "ACTIVE", recentColours, predefinedColours),
      muteColour2 ("muteColour2", "INACTIVE", recentColours, predefinedColours), icon ("icon", translateText ("ICON"))
{
    styleLabel (channelLabel, "channelLabel", "FADERS");
    styleLabel (faderLabel, "faderLabel", "FADER");
    styleLabel (screenLabel, "screenLabel", "SCREEN");
    styleLabel (muteLabel, "muteLabel", "MUTE");
    styleLabel (previewLabel, "previewLabel", "PREVIEW");
    previewLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff3b413f));

    for (auto* toggle : { &faderApplyToAll, &muteApplyToAll })
    {
        toggle->setButtonText (translateText ("Apply To All"));
        toggle->setClickingTogglesState (true);
    }

    // Both nodes are created if absent, because a listener on an invalid tree would never hear of
    // a node added later. JUCE ties listeners to the ValueTree object they were added to, so these
    // have to stay members and not become local copies.
    selectionTree = root->getOrCreateChildWithName ("selectedContext", nullptr);
    animationTree = root->getOrCreateChildWithName ("animationTree", nullptr);
    selectionTree.addListener (this);
    animationTree.addListener (this);

    viewportComponent.addAndMakeVisible (textSize);
    textSize.addChangeListener (this);
    // The row index is what the model stores as "textSize" and what picks an entry of textHeights,
    // so the order from small to large must not change.
    LightingListItem::addAll (
        textSize, { { "small", "Small", nullptr }, { "medium", "Medium", nullptr }, { "large", "Large", nullptr } });
    textSize.setTitleTooltip (translateText ("Choose the size of your text. This will dynamically adjust the size of "
                                             "icons if they are active on the channel."));

    addAndMakeVisible (channelList);
    channelList.addChangeListener (this);
    // The row order is the channel number: channelIndex returns the selected row, and the names of
    // the model trees are built from it.
    LightingListItem::addAll (channelList, { { "channel1", "Channel 1", nullptr },
                                             { "channel2", "Channel 2", nullptr },
                                             { "channel3", "Channel 3", nullptr },
                                             { "channel4", "Channel 4", nullptr } });
    channelList.setTitleTooltip (translateText ("Selects the physical channel you're adjusting on the mixer, as shown "
                                                "by the image to the right of the channel name."));
    // One picture per row, in row order. parseXML returns a unique_ptr, and release hands the
    // element over to the array, which deletes it.
    juce::OwnedArray<juce::XmlElement> channelPictures;
    for (int channel = 0; channel < numChannels; ++channel)
        channelPictures.add (juce::parseXML (channelPictureSvg (channel)).release());
    channelList.setItemIcons (channelPictures);

    viewportComponent.addAndMakeVisible (styleList);
    styleList.addChangeListener (this);
    // The item names "gradient" and "meter" are compared in styleChosen and, in upper case, with
    // the stored display value in showFaderStyle. Renaming one here breaks both directions.
    LightingListItem::addAll (
        styleList,
        { { "gradient", "Gradient", "Creates a gradient between the chosen Bottom and Top colors selected." },
          { "meter", "Meter",
            "Shows incoming audio levels from the assigned source, like Music or Line In etc. This setting "
            "will \"take over\" the entire range of the fader to show level. Your fader still adjusts the "
            "volume of what you hear, but the meter won't follow it anymore." } });
    styleList.setTitleTooltip (translateText ("Allows you to change the basic \"show the level\" operation of the "
                                              "fader to a Gradient or Meter mode style, or both."));

    viewportComponent.addAndMakeVisible (muteColourOptions);
    muteColourOptions.addChangeListener (this);
    LightingListItem::addAll (
        muteColourOptions,
        { { "dimmed", "Dim Active Color", "Uses a dim version of the active color when the mute is inactive." },
          { "colour2", "Inactive Color",
            "Uses a full-brightness version of the selected inactive color when the mute is inactive." },
          { "dimmedColour2", "Dim Inactive Color",
            "Uses a dimmed version of the selected inactive color when the mute is inactive." } });
    muteColourOptions.setTitleTooltip (
        translateText ("Controls what happens when the mute button is inactive (no muting)."));

    viewportComponent.addAndMakeVisible (displayText);
    displayText.addChangeListener (this);
    displayText.setAddButtonTooltip (translateText ("Choose the text that appears on the screen."));

    const std::initializer_list<std::pair<ColourSelectionManager*, const char*>> pickers {
        { &displayColour, screenColourTooltip },
        { &faderColour1,
          "Sets the color of the LED's above the fader. As you slide the fader down, it will fill the space above "
          "the fader with this color." },
        { &faderColour2,
          "Sets the color of the LED's below the fader. As you slide the fader up, it will fill the space below the "
          "fader with this color." },
        { &muteColour1,
          "Sets the \"main\" color of your mute button. This is the color shown when the channel is actively muted." },
        { &muteColour2, "Sets the \"secondary\" color of your mute button. This is the color shown when the channel "
                        "is not muted. " }
    };
    for (const auto& [picker, tooltip] : pickers)
    {
        viewportComponent.addAndMakeVisible (picker);
        picker->addChangeListener (this);
        // Raises this picker above the siblings added so far; false leaves the keyboard focus
        // where it is.
        if (picker == &faderColour1)
            picker->toFront (false);
        picker->setTitleTooltip (translateText (tooltip));
    }

    addAndMakeVisible (channelLabel);
    for (auto* label : { &faderLabel, &screenLabel, &muteLabel, &previewLabel })
        viewportComponent.addAndMakeVisible (label);
    previewLabel.setTooltip (translateText ("An preview of how the image/text on the screen will look. It's an "
                                            "approximation, so it's best to look at the actual screen to confirm "
                                            "the final look."));

    setupScreenToggles();
    viewportComponent.addAndMakeVisible (previewBackdrop);
    viewportComponent.addAndMakeVisible (previewImage);
    viewportComponent.addAndMakeVisible (icon);
    icon.addChangeListener (this);
    // Setting the size runs resized, which gives the children their bounds. It has to come before
    // updatePreviewBackdrop, which returns without drawing while the backdrop has no size.
    setSize (1500, 239);
    updatePreviewBackdrop();
    icon.getPreview().setTooltip (translateText (
        "Displays an image on the screen. Click the icon image to open the selection, import and crop tool."));

    addAndMakeVisible (viewport);
    // The content is a member of this page, so false keeps the viewport from deleting it.
    viewport.setViewedComponent (&viewportComponent, false);
    viewport.setScrollBarThickness (8);
    for (auto* bar : { &viewport.getHorizontalScrollBar(), &viewport.getVerticalScrollBar() })
        bar->setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));

    faderApplyToAll.setTooltip (translateText (
        "After making selections for one fader, you can click this box to apply the look to all four faders. If you "
        "make further changes, you'll need to click again to re-apply to the remaining faders."));
    muteApplyToAll.setTooltip (translateText (
        "After making selections for one fader mute button, you can click this box to apply the look to all four "
        "mutes. If you make further changes, you'll need to click again to re-apply to the remaining mutes."));
    for (auto* toggle : { &faderApplyToAll, &muteApplyToAll })
        setupToggle (*toggle);

    UserSettings::get().addChangeListener (this);

    // The lists announced their first items while they were filled; only now is there a page to
    // show channel 1 on, with the animation state as it stands.
    constructed = true;
    // switchChannel comes first because showAnimationMode asks usesInactiveColour, which needs
    // muteTree to point at the channel's node. The fallback mode 5 lies outside 0 to 2 and
    // therefore leaves the colour controls enabled.
    switchChannel();
    showAnimationMode ((int) animationTree.getProperty ("animationMode", 5));
}

ChannelStyle::~ChannelStyle()
{
    // The ICONS dialog shows a member of this page and its completion refers to it.
    if (iconDialog != nullptr)
        ShellDialog::discard (iconDialog.getComponent());

    animationTree.removeListener (this);
    for (auto* tree : { &scribbleTree, &faderTree, &muteTree })
        tree->removeListener (this);
    selectionTree.removeListener (this);
    // The settings object is not owned by the page and would go on calling it after its end, so
    // the registration has to be taken back here.
    UserSettings::get().removeChangeListener (this);

    for (auto* toggle : { &faderApplyToAll, &muteApplyToAll, &displayNumber, &invertDisplay })
    {
        toggle->removeListener (this);
        // The look and feel is a shared instance that the buttons do not own; JUCE expects
        // components to let go of it before either side is destroyed.
        toggle->setLookAndFeel (nullptr);
    }
    for (auto* broadcaster : std::initializer_list<juce::ChangeBroadcaster*> {
             &textSize, &channelList, &styleList, &muteColourOptions, &displayText, &displayColour, &faderColour1,
             &faderColour2, &muteColour1, &muteColour2, &icon })
        broadcaster->removeChangeListener (this);
}

// Shared by the four toggles of the page. The destructor undoes the listener and the look and feel
// for the same four, so a toggle added through this method has to be added to that loop too.
void ChannelStyle::setupToggle (juce::ToggleButton& toggle)
{
    viewportComponent.addAndMakeVisible (toggle);
    toggle.addListener (this);
    toggle.setLookAndFeel (LeftAlternateAdvancedToggleLookAndFeel::getInstance());
}

void ChannelStyle::setupScreenToggles()
{
    displayNumber.setButtonText (translateText ("Display Number"));
    invertDisplay.setButtonText (translateText ("Invert Display"));
    setupToggle (displayNumber);
    displayNumber.setTooltip (translateText ("Shows the Channel number (1-4) in the corner of the screen."));
    setupToggle (invertDisplay);
    invertDisplay.setTooltip (translateText (
        "Swaps light and dark areas of the screen, so that the images become colored and the background is "
        "\"black\" (as dark as it can go with a light behind it)."));
}

// Property names repeat the type of their tree: "colour1" in the tree "mute2" is stored as
// "mute2colour1". This is why a value copied to another channel needs its name built again for
// each target tree.
juce::Identifier ChannelStyle::property (const juce::ValueTree& tree, const juce::String& suffix) const
{
    return tree.getType().toString() + suffix;
}

// The fallback stands in when the property is absent or the tree is invalid. A property that
// exists but is empty comes back as empty text, not as the fallback.
juce::String ChannelStyle::read (const juce::ValueTree& tree, const juce::String& suffix,
                                 const juce::var& fallback) const
{
    return tree.getProperty (property (tree, suffix), fallback).toString();
}

int ChannelStyle::channelIndex() const
{
    // Counted from 0: channel 3 gives 2, which is used as it is for "FaderMeter2" and
    // "FaderStrip2" and plus one for "mute3" and "scribble3".
    return channelList.selectedIndex;
}

bool ChannelStyle::isInactiveColourEditable() const
{
    // Modes 0 to 2 are the ones in which showAnimationMode locks the colour controls. An absent
    // mode reads as 5 and counts as editable.
    const auto mode = (int) root->getChildWithName ("animationTree").getProperty ("animationMode", 5);
    return mode < 0 || mode > 2;
}

bool ChannelStyle::usesInactiveColour() const
{
    // An absent style reads as "0", which is not "DIMMED", so it counts as using the inactive
    // colour. showMuteOffStyle treats it the same way and falls back to the second option.
    return read (muteTree, "offStyle", "0") != muteOffStyles[dimmedOption];
}

// ---- channel switch and what the model says --------------------------------------------------

void ChannelStyle::switchChannel()
{
    // An apply-to-all that stayed on would spread the next colour picked on the new channel over
    // all four. It is cleared without a notification, so that buttonClicked does not run.
    for (auto* toggle : { &faderApplyToAll, &muteApplyToAll })
        if (toggle->getToggleState())
            toggle->setToggleState (false, juce::dontSendNotification);

    const auto n = channelIndex();
    if (deviceImage != nullptr)
        deviceImage->selectElement ("FaderStrip" + juce::String (n));

    // The listener comes off before the members are assigned. ValueTree keeps its listeners
    // through an assignment, so the page would otherwise stay registered on whatever node comes
    // next, even an invalid one, and be told of the redirection.
    for (auto* tree : { &scribbleTree, &faderTree, &muteTree })
        if (tree->isValid())
            tree->removeListener (this);

    // For row 2 these are "scribble3", "FaderMeter2" and "mute3". A missing child gives an invalid
    // tree: reads from it return their fallbacks, and no listener is added to it.
    scribbleTree = root->getChildWithName ("scribble" + juce::String (n + 1));
    faderTree = root->getChildWithName ("FaderMeter" + juce::String (n));
    muteTree = root->getChildWithName ("mute" + juce::String (n + 1));
    for (auto* tree : { &scribbleTree, &faderTree, &muteTree })
        if (tree->isValid())
            tree->addListener (this);

    displayColour.setColour (ColourText::read (read (scribbleTree, "colour0", "0")), false);
    displayColour.setTitleTooltip (translateText (screenColourTooltip));
    faderColour1.setColour (ColourText::read (read (faderTree, "colour0", "0")), false);
    faderColour2.setColour (ColourText::read (read (faderTree, "colour1", "0")), false);
    showFaderStyle (read (faderTree, "Display", "TWO COLOR"));
    // The active colour has to be set before the style is shown, because for "DIMMED"
    // showMuteOffStyle copies it from this picker into the inactive one.
    muteColour1.setColour (ColourText::read (read (muteTree, "colour0", "0")), false);
    showMuteOffStyle (read (muteTree, "offStyle", "0"), false);

    takeOverScreen (true);
}

void ChannelStyle::showFaderStyle (const juce::String& display)
{
    // Compared without regard to case. An unknown value leaves the rows as they are.
    // "GRADIENT_METER" switches both rows on, while "TWO COLOR" matches no row name and so
    // switches both off.
    const auto value = display.toUpperCase();
    if (! faderDisplays.contains (value))
        return;

    for (int i = 0; i < styleList.getNumItems(); ++i)
    {
        auto* item = styleList.getItem (i);
        const auto on = value == faderDisplays[3] || item->getName().toUpperCase() == value;
        item->setToggleState (on, juce::dontSendNotification);
    }
}

void ChannelStyle::showMuteOffStyle (const juce::String& offStyle, bool fromModelChange)
{
    // The row count is checked before a row is touched, so a list with too few rows leaves
    // everything unchanged. In the dimmed style the inactive picker is locked and mirrors the
    // active colour, though the stored "colour1" stays as it was.
    const auto items = muteColourOptions.getNumItems();
    if (offStyle == muteOffStyles[dimmedOption])
    {
        if (items > dimmedOption)
        {
            muteColour2.setColour (muteColour1.getColour(), false);
            muteColourOptions.selectItem (dimmedOption, juce::dontSendNotification);
            muteColour2.setEnabled (false);
        }
        return;
    }

    // Any style other than the two dimmed ones, including the "0" read for an absent property, is
    // shown as the plain inactive colour.
    const auto option = offStyle == muteOffStyles[dimmedInactiveOption] ? dimmedInactiveOption : inactiveColourOption;
    if (items <= option)
        return;

    if (option == dimmedInactiveOption)
        muteColourOptions.getItem (option)->setToggleState (true, juce::dontSendNotification);
    else
        muteColourOptions.selectItem (option, juce::dontSendNotification);

    // Takes the stored colour back, since the picker may still hold the copy of the active one
    // from the dimmed style. On a channel switch it stays locked while the animation mode is 0 to
    // 2; a style change from the model unlocks it in any mode.
    muteColour2.setColour (ColourText::read (read (muteTree, "colour1", "0")), false);
    muteColour2.setEnabled (fromModelChange || isInactiveColourEditable());

    // The bridge sends the inactive colour again with the new style.
    if (fromModelChange && muteTree.isValid())
        muteTree.sendPropertyChangeMessage (property (muteTree, "colour1"));
}

void ChannelStyle::showAnimationMode (int mode)
{
    // Modes 0 to 2 lock the colour controls and both apply-to-all toggles, while the fader style
    // stays selectable. The inactive picker needs one more condition: in the "DIMMED" style it
    // remains locked even when the mode permits colours.
    const auto rainbow = mode >= 0 && mode <= 2;
    for (auto* component : std::initializer_list<juce::Component*> { &displayColour, &faderColour1, &faderColour2,
                                                                     &muteColour1, &faderApplyToAll, &muteApplyToAll,
                                                                     &muteColourOptions, &faderLabel, &muteLabel })
        component->setEnabled (! rainbow);
    muteColour2.setEnabled (! rainbow && usesInactiveColour());
    styleList.setEnabled (true);
}

void ChannelStyle::followDeviceModel()
{
    // resized hides the screen label for the mini and shows it otherwise, so its visibility
    // records which layout is in place. Being equal to "mini" means that layout is out of date,
    // and other settings changes cost no new layout.
    const auto mini = ChannelStyleViewportComponent::isMiniConnected();
    if (mini == screenLabel.isVisible())
    {
        resized();
        repaint();
    }
}

void ChannelStyle::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& changed)
{
    // The page's own plain setProperty calls arrive here as well, and that is how the partner
    // picker learns of a swapped fader colour. Names are matched by "contains" because they begin
    // with the tree type, as in "mute2colour1". A removed property reads as empty text.
    const auto name = changed.toString();
    const auto value = tree[changed].toString();

    if (tree == faderTree)
    {
        if (name.contains ("Display"))
            showFaderStyle (value);
        else if (name.contains ("colour0"))
            faderColour1.setColour (ColourText::read (value), false);
        else if (name.contains ("colour1"))
            faderColour2.setColour (ColourText::read (value), false);
    }
    else if (tree == muteTree)
    {
        // In the dimmed style a new "colour1" is kept in the model but not shown; the picker goes
        // on mirroring the active colour until a style that uses the inactive one is chosen.
        if (name.contains ("colour0"))
            muteColour1.setColour (ColourText::read (value), false);
        else if (name.contains ("colour1"))
            muteColour2.setColour (usesInactiveColour() ? ColourText::read (value) : muteColour1.getColour(), false);
        else if (name.contains ("offStyle"))
            showMuteOffStyle (value, true);
    }
    else if (tree == scribbleTree)
    {
        if (name.contains ("colour0"))
        {
            displayColour.setColour (ColourText::read (value), false);
            updatePreviewBackdrop();
        }
        else if (name.contains ("bitmap") && value.isNotEmpty())
        {
            // storeScribblePicture sets "bitmap" after the other screen properties, so they can be
            // read together here. The removal that precedes it arrives as empty text and is
            // skipped. The colour has its own branch above.
            takeOverScreen (false);
        }
    }
    else if (tree == selectionTree)
    {
        if (name.contains ("selectedID") && value.contains ("FaderStrip"))
        {
            // "FaderStrip2" gives 2, the row of channel 3. The comparison ends the loop between
            // list and device image: switchChannel selects the strip of the current row, which is
            // then ignored here. The notification is needed for the list to trigger switchChannel.
            const auto wanted = value.fromFirstOccurrenceOf ("FaderStrip", false, false).getIntValue();
            if (wanted != channelIndex())
                channelList.selectItem (wanted, juce::sendNotification);
        }
    }
    else if (tree.getType().toString() == "animationTree" && name == "animationMode")
    {
        showAnimationMode ((int) tree[changed]);
    }
}

// ---- FADER and MUTE ----------------------------------------------------------------------------

void ChannelStyle::faderColourPicked (bool top)
{
    // Picking the partner's colour swaps the two instead of making both ends equal. With top red
    // and bottom blue, picking blue for the top makes the top blue and the bottom red.
    const auto& picker = top ? faderColour1 : faderColour2;
    const auto& partner = top ? faderColour2 : faderColour1;
    const juce::String changedSuffix = top ? "colour0" : "colour1", partnerSuffix = top ? "colour1" : "colour0";
    const auto picked = ColourText::write (picker.getColour());
    const auto swap = picker.getColour() == partner.getColour();
    // Has to be read before the first write, since the tree then holds the new colour. The picker
    // cannot supply it, as it already shows the new one.
    const auto old = read (faderTree, changedSuffix, "0");

    // Without a swap only the changed end is written, so with apply-to-all the other channels keep
    // their own partner colour. With a swap they receive the shown channel's old colour too and
    // end up with the same pair.
    const auto write = [&] (juce::ValueTree tree) {
        tree.setProperty (property (tree, changedSuffix), picked, nullptr);
        if (swap)
            tree.setProperty (property (tree, partnerSuffix), old, nullptr);
    };

    if (faderApplyToAll.getToggleState())
    {
        // The hold lives to the end of this block and so spans the writes to all four trees.
        DeviceWriteHold hold (*this);
        for (int i = 0; i < numChannels; ++i)
            write (root->getChildWithName ("FaderMeter" + juce::String (i)));
    }
    else
    {
        write (faderTree);
    }
}

void ChannelStyle::showInactiveColourOfModel()
{
    // Follows the same rule as the "colour1" branch of valueTreePropertyChanged, for callers whose
    // writes do not come back to the page.
    muteColour2.setColour (
        usesInactiveColour() ? ColourText::read (read (muteTree, "colour1", "0")) : muteColour1.getColour(), false);
}

void ChannelStyle::activeColourPicked()
{
    // Swaps like the fader colours: with active red and inactive blue, picking blue stores blue as
    // "colour0" and the old red as "colour1". The comparison uses what the pickers show, so it has
    // to precede any refresh of them.
    const auto picked = ColourText::write (muteColour1.getColour());
    const auto swap = muteColour1.getColour() == muteColour2.getColour();
    const auto old = read (muteTree, "colour0", "0");

    const auto write = [&] (juce::ValueTree tree) {
        tree.setPropertyExcludingListener (this, property (tree, "colour0"), picked, nullptr);
        if (swap)
            tree.setPropertyExcludingListener (this, property (tree, "colour1"), old, nullptr);
    };

    if (muteApplyToAll.getToggleState())
    {
        DeviceWriteHold hold (*this);
        for (int i = 1; i <= numChannels; ++i)
            write (root->getChildWithName ("mute" + juce::String (i)));
    }
    else
    {
        write (muteTree);
    }

    // The page is left out of its own writes, so the partner shows the swapped colour here.
    showInactiveColourOfModel();
}

void ChannelStyle::inactiveColourPicked()
{
    // As in activeColourPicked, choosing the partner's colour exchanges the two; "old" is read
    // ahead of the writes, while the model still has the former inactive colour.
    const auto picked = ColourText::write (muteColour2.getColour());
    const auto swap = muteColour2.getColour() == muteColour1.getColour();
    const auto old = read (muteTree, "colour1", "0");

    if (muteApplyToAll.getToggleState())
    {
        // The style goes along to the other channels because the inactive colour has no effect on
        // a mute whose style is "DIMMED".
        const auto offStyle = read (muteTree, "offStyle", {});
        {
            DeviceWriteHold hold (*this);
            for (int i = 1; i <= numChannels; ++i)
            {
                auto tree = root->getChildWithName ("mute" + juce::String (i));
                tree.setPropertyExcludingListener (this, property (tree, "offStyle"), offStyle, nullptr);
                tree.setPropertyExcludingListener (this, property (tree, "colour1"), picked, nullptr);
                if (swap)
                    tree.setPropertyExcludingListener (this, property (tree, "colour0"), old, nullptr);
            }
        }
        // These writes left the page out, so a swapped active colour has to be fetched from the
        // model. The path for a single channel needs no such step, because its plain setProperty
        // calls reach valueTreePropertyChanged.
        muteColour1.setColour (ColourText::read (read (muteTree, "colour0", "0")), false);
        return;
    }

    if (swap)
        muteTree.setProperty (property (muteTree, "colour0"), old, nullptr);
    muteTree.setProperty (property (muteTree, "colour1"), picked, nullptr);
}

void ChannelStyle::inactiveOptionChosen()
{
    // An index outside the three styles is stored as "DIMMED", but leaves the inactive picker's
    // enabled state to the model callback.
    const auto index = muteColourOptions.selectedIndex;
    const auto known = juce::isPositiveAndBelow (index, muteOffStyles.size());
    const auto value = known ? muteOffStyles[index] : muteOffStyles[dimmedOption];

    if (index == dimmedOption)
    {
        // Shows the active colour in place of the inactive one without writing it, so the stored
        // "colour1" is still there when another option is chosen.
        muteColour2.setColour (muteColour1.getColour(), false);
        muteColour2.setEnabled (false);
    }
    else if (known)
    {
        muteColour2.setEnabled (true);
    }

    if (muteApplyToAll.getToggleState())
    {
        DeviceWriteHold hold (*this);
        for (int i = 1; i <= numChannels; ++i)
        {
            auto tree = root->getChildWithName ("mute" + juce::String (i));
            tree.setProperty (property (tree, "offStyle"), value, nullptr);
        }
    }
    else if (muteTree.isValid())
    {
        // The page hears this write. showMuteOffStyle then reloads the inactive picker from the
        // stored colour and announces "colour1" once more.
        muteTree.setProperty (property (muteTree, "offStyle"), value, nullptr);
    }
}

void ChannelStyle::styleChosen()
{
    // Both rows can be on together. Gradient alone gives 1, meter alone gives 2, both give 3 and
    // neither gives 0, which index "GRADIENT", "METER", "GRADIENT_METER" and "TWO COLOR".
    int bits = 0;
    for (int i = 0; i < styleList.getNumItems(); ++i)
    {
        const auto* item = styleList.getItem (i);
        if (item->getToggleState())
            bits |= item->getName() == "gradient" ? 1 : item->getName() == "meter" ? 2 : 0;
    }
    const auto value = faderDisplays[bits];

    if (faderApplyToAll.getToggleState())
    {
        DeviceWriteHold hold (*this);
        for (int i = 0; i < numChannels; ++i)
        {
            auto tree = root->getChildWithName ("FaderMeter" + juce::String (i));
            tree.setProperty (property (tree, "Display"), value, nullptr);
        }
    }
    else
    {
        faderTree.setProperty (property (faderTree, "Display"), value, nullptr);
    }
}

void ChannelStyle::faderApplyToAllClicked()
{
    // The values are taken before the loop, which also passes over the shown channel. Unlike a
    // colour pick with the toggle on, this copies the style and both colours, so the four faders
    // match afterwards. An absent property is copied as empty text.
    const auto display = read (faderTree, "Display", {});
    const auto top = read (faderTree, "colour0", {});
    const auto bottom = read (faderTree, "colour1", {});

    DeviceWriteHold hold (*this);
    for (int i = 0; i < numChannels; ++i)
    {
        auto tree = root->getChildWithName ("FaderMeter" + juce::String (i));
        tree.setProperty (property (tree, "Display"), display, nullptr);
        tree.setProperty (property (tree, "colour0"), top, nullptr);
        tree.setProperty (property (tree, "colour1"), bottom, nullptr);
    }
}

void ChannelStyle::muteApplyToAllClicked()
{
    // Copies the stored values and not the picker colours: in the dimmed style the inactive picker
    // shows the active colour, and copying that would overwrite the real inactive colour of every
    // channel.
    const auto active = read (muteTree, "colour0", {});
    const auto inactive = read (muteTree, "colour1", {});
    const auto offStyle = read (muteTree, "offStyle", {});

    DeviceWriteHold hold (*this);
    for (int i = 1; i <= numChannels; ++i)
    {
        auto tree = root->getChildWithName ("mute" + juce::String (i));
        tree.setProperty (property (tree, "offStyle"), offStyle, nullptr);
        tree.setProperty (property (tree, "colour0"), active, nullptr);
        tree.setProperty (property (tree, "colour1"), inactive, nullptr);
    }
}

void ChannelStyle::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! constructed)
        return; // the lists announce their first items while they are filled

    if (source == &UserSettings::get())
        followDeviceModel();
    else if (source == &channelList)
        switchChannel();
    else if (source == &styleList)
        styleChosen();
    else if (source == &muteColourOptions)
        inactiveOptionChosen();
    else if (source == &textSize)
    {
        // The size is stored only here, after a choice by the user, because storeScribblePicture
        // leaves it out. Selections made in code use dontSendNotification and so do not reach the
        // model.
        scribbleTree.setProperty (property (scribbleTree, "textSize"), textSize.selectedIndex, nullptr);
        renderAndStore();
    }
    else if (source == &displayText)
        textListChanged();
    else if (source == &displayColour)
    {
        updatePreviewBackdrop();
        if (scribbleTree.isValid())
            scribbleTree.setProperty (property (scribbleTree, "colour0"), ColourText::write (displayColour.getColour()),
                                      nullptr);
    }
    else if (source == &faderColour1 || source == &faderColour2)
        faderColourPicked (source == &faderColour1);
    else if (source == &muteColour1)
        activeColourPicked();
    else if (source == &muteColour2)
        inactiveColourPicked();
    else if (source == &icon)
        iconPanelChanged();
}

void ChannelStyle::buttonClicked (juce::Button* button)
{
    // Apply-to-all acts at the moment it is switched on; switching it off writes nothing. The two
    // screen toggles redraw in both directions.
    if (button == &faderApplyToAll && faderApplyToAll.getToggleState())
        faderApplyToAllClicked();
    else if (button == &muteApplyToAll && muteApplyToAll.getToggleState())
        muteApplyToAllClicked();
    else if (button == &displayNumber || button == &invertDisplay)
        renderAndStore();
}

void ChannelStyle::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    for (auto* picker : { &displayColour, &faderColour1, &faderColour2, &muteColour1, &muteColour2 })
        picker->setInteractiveDeviceImage (image);
    // Runs again for the same channel so that its strip is selected on the new image too. It also
    // clears both apply-to-all toggles and refills the controls from the model.
    switchChannel();
}

void ChannelStyle::visibilityChanged()
{
    // Selects the strip again when the page comes into view, without a full switchChannel, so the
    // controls and the apply-to-all toggles keep their state.
    if (isVisible() && deviceImage != nullptr)
        deviceImage->selectElement ("FaderStrip" + juce::String (channelIndex()));
}

// ---- layout ------------------------------------------------------------------------------------

int ChannelStyle::channelColumnLeft() const
{
    // The channel column and the viewport form one block, centred while the page is wide enough.
    const auto channelColumn = scaledLength (272.0f);
    // At scale 1 a page 3000 wide has room for the whole content of 2552, which leaves (3000 -
    // 2824) / 2 = 88 on the left. At 1500 the view is cut to 1228, the block fills the page and
    // the result is 0.
    const auto viewWidth = juce::jmin (getWidth() - channelColumn, viewportComponent.getWidth());
    return juce::roundToInt ((getWidth() - (viewWidth + channelColumn)) * 0.5);
}

void ChannelStyle::resized()
{
    const auto mini = ChannelStyleViewportComponent::isMiniConnected();
    // The mini layout drops the screen section, which takes the first 1152 units. Each item to the
    // right of it moves left by that amount, and the content shrinks from 2552 to 1400 units.
    const auto q = mini ? 1152 : 0;

    for (auto* component : std::initializer_list<juce::Component*> { &screenLabel, &previewLabel, &displayNumber,
                                                                     &invertDisplay, &previewBackdrop, &previewImage,
                                                                     &displayColour, &icon, &displayText, &textSize })
        component->setVisible (! mini);

    for (auto* label : { &channelLabel, &faderLabel, &screenLabel, &muteLabel })
        label->setFont (labelFont (16.0f));
    previewLabel.setFont (labelFont (14.0f));

    const auto scaled = [] (int x, int y, int w, int h) { return LightingPanelsComponent::scaled ({ x, y, w, h }); };
    // Has to come before channelColumnLeft and the viewport bounds, as both use the width of the
    // content.
    viewportComponent.setBounds (scaled (0, 0, 2552 - q, 287));

    const auto channelColumn = scaledLength (272.0f);
    const auto left = channelColumnLeft();
    viewport.setBounds (left + channelColumn, 0, juce::jmin (getWidth() - channelColumn, viewportComponent.getWidth()),
                        getHeight());
    channelLabel.setBounds (left, scaledLength (11.0f), scaledLength (248.0f), scaledLength (22.0f));
    channelList.setBounds (left + scaledLength (24.0f), scaledLength (44.0f), scaledLength (200.0f),
                           scaledLength (229.0f));

    screenLabel.setBounds (scaled (0, 11, 1128, 22));
    previewLabel.setBounds (scaled (24, 44, 200, 33));
    previewImage.setBounds (scaled (37, 87, 174, 106));
    // The backdrop has the same bounds as the picture and was added before it, so it lies behind
    // and gives the screen its colour.
    previewBackdrop.setBounds (previewImage.getBounds());
    invertDisplay.setBounds (scaled (34, 209, 180, 16));
    displayNumber.setBounds (scaled (34, 241, 180, 16));
    displayColour.setBounds (scaled (244, 44, 200, 229));
    icon.setBounds (scaled (464, 44, 200, 229));
    displayText.setBounds (scaled (684, 44, 200, 229));
    textSize.setBounds (scaled (904, 44, 200, 229));
    faderLabel.setBounds (scaled (1152 - q, 11, 688, 22));
    faderApplyToAll.setBounds (scaled (1731 - q, 13, 85, 18));
    styleList.setBounds (scaled (1176 - q, 44, 200, 229));
    faderColour2.setBounds (scaled (1396 - q, 44, 200, 229));
    faderColour1.setBounds (scaled (1616 - q, 44, 200, 229));
    muteLabel.setBounds (scaled (1864 - q, 11, 688, 22));
    muteApplyToAll.setBounds (scaled (2443 - q, 13, 85, 18));
    muteColour1.setBounds (scaled (1888 - q, 44, 200, 229));
    muteColourOptions.setBounds (scaled (2108 - q, 44, 200, 229));
    muteColour2.setBounds (scaled (2328 - q, 44, 200, 229));
}

void ChannelStyle::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (LightingPanelsComponent::panelColour));
    // Covers the channel column only. It is 248 wide while the viewport starts at 272, which
    // leaves a gap of 24 units between them. The left edge is computed as in resized, so the two
    // stay aligned.
    g.fillRect (channelColumnLeft(), 0, scaledLength (248.0f), scaledLength (287.0f));
}

// ---- SCREEN ------------------------------------------------------------------------------------

void ChannelStyle::takeOverScreen (bool withColour)
{
    // There are no separate on and off flags in the model: an empty "iconFile", "string0" or
    // "string1" means that the icon, the channel number or the text is off. storeScribblePicture
    // writes them by the same rule.
    const auto iconFile = read (scribbleTree, "iconFile", {});
    const auto number = read (scribbleTree, "string0", {});
    const auto text = read (scribbleTree, "string1", {});
    const auto size = read (scribbleTree, "textSize", "0").getIntValue();
    const auto inverted = (bool) scribbleTree.getProperty (property (scribbleTree, "inverted"), false);

    invertDisplay.setToggleState (inverted, juce::dontSendNotification);
    displayNumber.setToggleState (number.isNotEmpty(), juce::dontSendNotification);
    if (withColour)
    {
        displayColour.setColour (ColourText::read (read (scribbleTree, "colour0", "0")), false);
        if (previewBackdrop.getWidth() > 0)
            updatePreviewBackdrop();
    }

    displayText.selectItemByText (text);
    // A text no row holds (a profile from another computer) is shown as it is. No row stays
    // highlighted for it: a highlighted row would show the wrong text and, once painted, become
    // the text of the next picture.
    if (text.isNotEmpty() && ! displayText.getList().items.contains (text))
    {
        displayText.getList().deselectAllRows();
        displayText.getList().selectedText = text;
    }

    // With an icon the list shows the first size and is locked, whatever size is stored. The
    // stored value stays untouched, so it comes back when the icon goes.
    if (iconFile.isNotEmpty())
        textSize.selectItem (0, juce::dontSendNotification);
    else
        textSize.selectItem (size, juce::dontSendNotification);
    textSize.setEnabled (iconFile.isEmpty());
    textSize.setAlpha (iconFile.isEmpty() ? 1.0f : 0.5f);

    icon.setIcon (iconFile, (float) (double) scribbleTree.getProperty (property (scribbleTree, "alpha"), 0.7));
}

void ChannelStyle::showTextSizeFor (bool iconShown)
{
    // Changes the display only. With a stored size of 2, switching the icon on shows row 0, and
    // switching it off reads the 2 back from the model.
    textSize.selectItem (iconShown ? 0 : read (scribbleTree, "textSize", "0").getIntValue(),
                         juce::dontSendNotification);
    textSize.setEnabled (! iconShown);
    textSize.setAlpha (iconShown ? 0.5f : 1.0f);
}

void ChannelStyle::renderAndStore()
{
    // The order counts: storing writes scribblePicture, which the render step has just replaced.
    renderScribblePicture();
    storeScribblePicture();
}

void ChannelStyle::textListChanged()
{
    // Several events can be pending in one callback, hence separate checks instead of an else
    // chain. Each bit is cleared before its action, so a callback that arrives during it does not
    // repeat the work, and bits raised meanwhile are left for a later call.
    const auto pending = displayText.eventFlags;
    if ((pending & DynamicItemListComponent::rowClickedBit) != 0)
    {
        displayText.eventFlags &= ~(uint32_t) DynamicItemListComponent::rowClickedBit;
        renderAndStore();
    }
    if ((pending & DynamicItemListComponent::toggleClickedBit) != 0)
    {
        displayText.eventFlags &= ~(uint32_t) DynamicItemListComponent::toggleClickedBit;
        renderAndStore();
    }
    if ((pending & DynamicItemListComponent::addClickedBit) != 0)
    {
        displayText.eventFlags &= ~(uint32_t) DynamicItemListComponent::addClickedBit;
        addText();
    }
}

void ChannelStyle::iconPanelChanged()
{
    // Works like textListChanged, on a copy of the flags with each bit cleared before it is
    // handled.
    const auto pending = icon.changeFlags;
    if ((pending & IconComponent::previewPressedBit) != 0)
    {
        icon.changeFlags &= ~(uint32_t) IconComponent::previewPressedBit;
        openIconsDialog (false);
    }
    if ((pending & IconComponent::iconSetBit) != 0)
    {
        icon.changeFlags &= ~(uint32_t) IconComponent::iconSetBit;
        renderAndStore();
    }
    if ((pending & IconComponent::toggleClickedBit) != 0)
    {
        icon.changeFlags &= ~(uint32_t) IconComponent::toggleClickedBit;
        // Has to precede the drawing, because renderScribblePicture takes the text height from the
        // row selected here.
        showTextSizeFor (icon.isIconEnabled());

        // Switching the icon on without one asks for one; switching it off just redraws.
        if (icon.getIconFile().isNotEmpty() || ! icon.isIconEnabled())
        {
            renderAndStore();
        }
        else
        {
            // Drops a pending press on the preview, which would ask for the same dialog again.
            // True makes the chosen icon be drawn and stored as soon as the dialog closes.
            icon.changeFlags &= ~(uint32_t) IconComponent::previewPressedBit;
            openIconsDialog (true);
        }
    }
}

IconSelectorWindow& ChannelStyle::getIconSelectorWindow()
{
    // Created on first use and then kept, so later openings show the same selector. The page owns
    // it, which is why the dialog is told not to.
    if (iconSelectorWindow == nullptr)
        iconSelectorWindow = std::make_unique<IconSelectorWindow>();
    return *iconSelectorWindow;
}

void ChannelStyle::applyIconFromSelector()
{
    icon.setIcon (getIconSelectorWindow().getChosenIcon(), IconComponent::defaultThreshold);
}

void ChannelStyle::openIconsDialog (bool storeAtOnce)
{
    // One dialog at a time: a second request while it is open is ignored. The completion resets
    // the pointer, also after a cancel, or the dialog could not be opened again.
    if (iconDialog != nullptr)
        return;

    auto& selector = getIconSelectorWindow();
    selector.setBounds (0, 0, 728, 581);
    ShellDialog::Style style;
    style.centreAround = getTopLevelComponent();
    style.titleBarHeight = 45;
    style.ownsPanel = false;
    iconDialog = ShellDialog::launch (translateText ("ICONS"), &selector, style, [this, storeAtOnce] (int result) {
        // A result of 0 leaves the icon as it was. Otherwise the choice is applied first, since
        // renderAndStore draws from the icon panel.
        if (result != 0)
        {
            applyIconFromSelector();
            if (storeAtOnce)
                renderAndStore();
        }
        iconDialog = nullptr;
    });
}

void ChannelStyle::addText()
{
    // The variable serves both ways: it goes in as the text the box starts with and comes back
    // with what was entered. Nothing changes when the box is dismissed.
    juce::String text = translateText ("CREATE");
    if (! InputSelectorListTextWindow::askForText (*this, text, translateText ("OK")))
        return;

    // A text the list refuses is neither selected nor drawn. An accepted one is expected in the
    // last row, and it has to be selected before drawing, as the picture uses the list's selected
    // text.
    if (displayText.addItem (text))
    {
        displayText.selectItem (displayText.getNumItems() - 1);
        renderAndStore();
    }
}

void ChannelStyle::updatePreviewBackdrop()
{
    const auto width = previewBackdrop.getWidth(), height = previewBackdrop.getHeight();
    // A juce::Image needs a positive width and height, and the backdrop has none before the first
    // layout.
    if (width <= 0 || height <= 0)
        return;
    juce::Image backdrop (juce::Image::ARGB, width, height, true);
    backdrop.clear (backdrop.getBounds(), displayColour.getColour());
    previewBackdrop.setImage (backdrop, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop);
}

void ChannelStyle::renderScribblePicture()
{
    ScribbleScreenRenderer::Screen screen;
    if (displayNumber.getToggleState())
        screen.channelNumber = juce::String (channelIndex() + 1);
    screen.showText = displayText.getToggle().getToggleState();
    // Uses the selected text and not the row, so that a text without a row, which takeOverScreen
    // puts here, is drawn as well.
    screen.text = displayText.getList().selectedText;
    // textHeights needs one entry for each row of the textSize list, in the same order.
    screen.textHeight = (float) textHeights[textSize.selectedIndex];
    screen.showIcon = icon.isIconEnabled();
    // juce::Image objects share their pixels when copied, so a real copy keeps the drawing from
    // altering the icon shown in the panel.
    screen.icon = icon.getPreview().getImage().createCopy();
    screen.inverted = invertDisplay.getToggleState();
    scribblePicture = ScribbleScreenRenderer::render (screen);

    // At scale 1 the picture is brought to 212 by 106 and then cut to 174 wide, starting at 19.
    // This takes 19 off each side and fits the bounds resized gives previewImage.
    const auto preview =
        scribblePicture.rescaled (scaledLength (212.0f), scaledLength (106.0f), juce::Graphics::lowResamplingQuality)
            .getClippedImage ({ scaledLength (19.0f), 0, scaledLength (174.0f), scaledLength (106.0f) });
    previewImage.setImage (preview, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop);
    repaint();
}

void ChannelStyle::storeScribblePicture()
{
    if (! scribbleTree.isValid())
        return;

    // Each channel has one file with a fixed name, such as "scribble3.png" for channel 3, which is
    // overwritten on every change.
    const auto name = scribbleTree.getType().toString();
    const auto file = getAppDataFolder().getChildFile (name + ".png");
    const auto written = ScribbleScreenRenderer::writePng (scribblePicture, file);

    // Leaves the page out, because its controls are the source of these values; other listeners of
    // the tree are still told.
    const auto set = [this] (const juce::String& suffix, const juce::var& value) {
        scribbleTree.setPropertyExcludingListener (this, property (scribbleTree, suffix), value, nullptr);
    };
    // A part that is switched off is stored as empty text, even if its control still holds a
    // value. takeOverScreen reads that as off.
    set ("iconFile", icon.isIconEnabled() ? icon.getIconFile() : juce::String());
    set ("string0", displayNumber.getToggleState() ? juce::String (channelIndex() + 1) : juce::String());
    set ("string1", displayText.getToggle().getToggleState() ? displayText.getList().selectedText : juce::String());
    set ("alpha", (double) icon.alphaThreshold);
    set ("inverted", invertDisplay.getToggleState());

    // Announcing a file that was not written would send a stale or broken picture.
    if (! written)
    {
        juce::Logger::writeToLog ("The scribble picture could not be written: " + file.getFullPathName());
        return;
    }
    // The file name is the same every time, and setting a property to its present value notifies
    // nobody. Removing it first makes the next line a real change. It stays last, so that
    // listeners who react to "bitmap" find the other values and the file in place.
    scribbleTree.removeProperty (property (scribbleTree, "bitmap"), nullptr);
    set ("bitmap", file.getFileName());
}
