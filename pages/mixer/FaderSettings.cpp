/*
 * Keeps three lists in step with the element trees of one fader at a time, the one selected in the
 * channel list. A selection in any list reaches changeListenerCallback, which first binds
 * faderTree and muteTree to the current fader and then lets the matching handler read or write
 * them. Changes made elsewhere arrive through valueTreePropertyChanged, and the page's writes to
 * the fader and mute trees exclude its own listener so they do not come back. The Mini lock has no
 * write path of its own: it drives the same lists with notification, so those must be listened to
 * before it runs.
 */
#include "FaderSettings.h"

#include "core/EmbeddedResources.h"
#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "ui/deviceview/FaderLevelSources.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
const juce::Colour faderPageBackground { 0xff2d3230 };
const juce::Colour faderTitleText { 0xffd7d7d7 };

// The name is the key under which an item is added to its list and given its tooltip. The text is
// what the list shows; for mute options it is also the value stored in the mute tree.
struct FaderListItem
{
    const char* name;
    const char* text;
    const char* tooltip;
};

// Order and texts both carry meaning. muteAllOption and chatMuteOption are positions in this
// table, and muteOptionChosen stores the text itself, which showMuteFunction later looks for among
// these texts. Rewording an entry therefore affects how settings already stored are recognised.
const FaderListItem muteOptionItems[] {
    { "muteAll", "Mute All", "Default: Mutes the source audio on this fader to every output" },
    { "muteStream", "Mute to Stream",
      "Press to mute source audio only to Broadcast Stream Mix USB output. Hold to mute to all sources." },
    { "muteChat", "Mute to Chat Mic",
      "Press to mute source audio only to Chat Mic USB output. Hold to mute to all sources." },
    { "muteHeadphones", "Mute to Phones",
      "Press to mute source audio only to Headphones. Hold to mute to all sources." },
    { "muteLineOut", "Mute to Line Out", "Press to mute source audio only to Line Out. Hold to mute to all sources." },
};

// The position in this table is the number stored as a fader's list index, so "System" is 6.
// Reordering would change the meaning of stored values and of printedSources, and the length has
// to agree with numSources, which decides what counts as a listed source.
const FaderListItem sourceItems[] {
    { "mic", "Mic", nullptr },          { "chat", "Chat", nullptr },       { "music", "Music", nullptr },
    { "game", "Game", nullptr },        { "console", "Console", nullptr }, { "lineIn", "Line In", nullptr },
    { "system", "System", nullptr },    { "samples", "Sample", nullptr },  { "headphone", "Headphone", nullptr },
    { "lineOut", "Line Out", nullptr },
};

constexpr int muteAllOption = 0;
constexpr int chatMuteOption = 2;

// The Mini's printed sources, fader by fader: Mic, Chat, Music, System.
constexpr int printedSources[FaderSettings::numFaders] { 0, 1, 2, 6 };

// Takes the fader counted from 0: fader 2 gives "FaderMeter2listIndex". The number is part of the
// property name as well as of the tree name, so both must come from the same fader.
juce::Identifier listIndexId (int fader)
{
    return "FaderMeter" + juce::String (fader) + "listIndex";
}

// Also takes the fader counted from 0, but mute names count from 1: fader 0 gives "mute1Function".
juce::Identifier functionId (int fader)
{
    return "mute" + juce::String (fader + 1) + "Function";
}

// Without open settings this answers with the full-size product, which keeps the Mini lock out of
// force.
int connectedProductId()
{
    return UserSettings::isOpen()
               ? UserSettings::get().getIntValue (SettingKeys::connectedProdID, kelva::dice::kProductIdFull)
               : kelva::dice::kProductIdFull;
}

bool lockSetting()
{
    return UserSettings::isOpen() && UserSettings::get().getBoolValue (SettingKeys::MiniLockFadersToLabels, false);
}

// An icon that is not embedded or does not parse is left out, so the array can hold fewer than
// four entries. The array owns the parsed XML.
juce::OwnedArray<juce::XmlElement> channelIcons()
{
    juce::OwnedArray<juce::XmlElement> icons;
    for (int i = 1; i <= FaderSettings::numFaders; ++i)
    {
        int size = 0;
        const auto name = "icon_channel_" + juce::String (i) + "_svg";
        if (const auto* data = EmbeddedResources::find (name.toRawUTF8(), size))
            if (auto xml = juce::parseXML (juce::String::fromUTF8 (data, size)))
                icons.add (xml.release());
    }
    return icons;
}
} // namespace

FaderSettings::FaderSettings (juce::ValueTree modelRoot) : root (modelRoot)
{
    for (const auto& item : muteOptionItems)
    {
        muteOptionsList.addItem (item.name, item.text);
        muteOptionsList.setItemTooltip (item.name, translateText (item.tooltip));
    }
    muteOptionsList.setTitleTooltip (translateText ("Choose how the mute button on this fader behaves"));
    addAndMakeVisible (muteOptionsList);

    // Creating the missing trees gives the page something to listen to even on an empty model.
    // Among the fader and mute trees just those of the first fader are created here;
    // bindChannelTrees looks the others up and may find none.
    globalTree = root.getOrCreateChildWithName ("globalTree", nullptr);
    contextTree = root.getOrCreateChildWithName (Ids::selectedContext, nullptr);
    coughTree = root.getOrCreateChildWithName (Ids::muteChat, nullptr);
    muteTree = root.getOrCreateChildWithName (Ids::mute1, nullptr);
    faderTree = root.getOrCreateChildWithName ("FaderMeter0", nullptr);
    mixerTree = root.getOrCreateChildWithName (Ids::mixerTree, nullptr);
    for (auto* tree : { &globalTree, &contextTree, &coughTree, &muteTree, &faderTree, &mixerTree })
        tree->addListener (this);

    for (const auto& item : sourceItems)
        inputsList.addItem (item.name, item.text);
    inputsList.setTitleTooltip (translateText ("Choose which USB device sends audio to that fader"));
    addAndMakeVisible (inputsList);

    // The first channel switches on with notification: the page shows fader 1 from the start,
    // while the other two lists are not listened to yet and write nothing.
    channelsList.addChangeListener (this);
    for (int i = 1; i <= numFaders; ++i)
        channelsList.addItem ("channel" + juce::String (i), "Channel " + juce::String (i));
    channelsList.setItemIcons (channelIcons());
    channelsList.setTitleTooltip (translateText ("The faders, counted from left to right"));
    addAndMakeVisible (channelsList);

    faderLabel.setText ("FADERS", juce::dontSendNotification);
    faderLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    faderLabel.setColour (juce::Label::textColourId, faderTitleText);
    faderLabel.setJustificationType (juce::Justification::centred);
    faderLabel.setTooltip (translateText ("The four physical \"sliders\" that control audio levels"));
    addAndMakeVisible (faderLabel);

    // From here on a selection in these two lists is written to the trees. The lock below depends
    // on that, because applyMiniLock stores the printed sources by selecting them.
    inputsList.addChangeListener (this);
    muteOptionsList.addChangeListener (this);

    lockWanted = lockSetting();
    if (isLocked())
        applyMiniLock();
    // Announced to this page too: if the property changes, valueTreePropertyChanged runs at once,
    // takes lockWanted from it and lays the page out.
    writeLockState (true);

    faderLabel.setFont (fontWithHeight (appRegularFont, scaledPointSize (16.0f), 0.1f));
    resized();
}

FaderSettings::~FaderSettings()
{
    // faderTree and muteTree are whichever pair was bound last; bindChannelTrees has already
    // detached the earlier ones.
    for (auto* tree : { &globalTree, &contextTree, &coughTree, &muteTree, &faderTree, &mixerTree })
        tree->removeListener (this);
}

void FaderSettings::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    resized();
}

//==============================================================================
void FaderSettings::bindChannelTrees (const juce::String& faderTreeName, const juce::String& muteTreeName)
{
    // Listeners belong to the ValueTree object they were added to, so they are taken off before it
    // is pointed at another tree and added again afterwards. If the named tree does not exist the
    // result is an invalid tree: reads give their defaults, and the handlers test isValid before
    // they write.
    faderTree.removeListener (this);
    muteTree.removeListener (this);
    faderTree = root.getChildWithName (faderTreeName);
    muteTree = root.getChildWithName (muteTreeName);
    faderTree.addListener (this);
    muteTree.addListener (this);
}

void FaderSettings::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Binding comes before the dispatch because the handlers work on faderTree and muteTree
    // without naming a fader. With the third channel selected k is 2, which binds "FaderMeter2"
    // and "mute3".
    const auto k = currentFader();
    bindChannelTrees ("FaderMeter" + juce::String (k), "mute" + juce::String (k + 1));

    if (source == &channelsList)
        channelChosen();
    else if (source == &inputsList)
        sourceChosen();
    else if (source == &muteOptionsList)
        muteOptionChosen();
}

void FaderSettings::channelChosen()
{
    // The mute function has to be shown before the muting rule runs, since the rule judges the
    // option selected at that moment. A fader with nothing stored shows source 0, Mic, and "Mute
    // All".
    const auto k = currentFader();
    const int source = faderTree.getProperty (listIndexId (k), 0);
    showSource (source);
    showMuteFunction (muteTree.getProperty (functionId (k), "Mute All").toString());
    applyMutingRule (source);
}

void FaderSettings::sourceChosen()
{
    // Example of the swap: fader 0 holds Mic (0) and fader 1 holds Chat (1). Choosing Chat on
    // fader 0 writes 0 to fader 1 and then 1 to fader 0, so no source is lost or doubled. A fader
    // without a stored index reads as -1 and has nothing to hand over, so the search is skipped.
    // The other fader's mute option is left alone here; the muting rule looks at it when that
    // channel is next chosen.
    const auto k = currentFader();
    const auto chosen = inputsList.selectedIndex;
    const auto property = listIndexId (k);
    const int old = faderTree.getProperty (property, -1);

    // The fader that held the chosen source takes this fader's old one: the two swap.
    if (old != -1)
    {
        for (int other = 0; other < numFaders; ++other)
        {
            if (other == k)
                continue;
            auto otherTree = root.getChildWithName ("FaderMeter" + juce::String (other));
            const auto otherProperty = listIndexId (other);
            if ((int) otherTree.getProperty (otherProperty, -1) == chosen)
            {
                otherTree.setPropertyExcludingListener (this, otherProperty, old, nullptr);
                break;
            }
        }
    }

    // While sending is on the bridge sends the change at once; a profile load holds it.
    if (faderTree.isValid())
        faderTree.setPropertyExcludingListener (this, property, chosen, nullptr);
    applyMutingRule (chosen);
}

void FaderSettings::muteOptionChosen()
{
    // The range test keeps an index outside the table, such as -1 for no selection, from reading
    // past it.
    const auto chosen = muteOptionsList.selectedIndex;
    if (muteTree.isValid() && juce::isPositiveAndBelow (chosen, (int) std::size (muteOptionItems)))
        muteTree.setPropertyExcludingListener (this, functionId (currentFader()), muteOptionItems[chosen].text,
                                               nullptr);
}

void FaderSettings::showSource (int sourceIndex)
{
    // A source the list has no item for (the mic monitor, a damaged profile) shows none.
    inputsList.showOnly (juce::isPositiveAndBelow (sourceIndex, numSources) ? sourceIndex : -1);
}

void FaderSettings::showMuteFunction (const juce::String& function)
{
    // Selections made here are silent, so showing a stored function does not write it back. An
    // item matches when its text contains the stored one, and the first match wins. "Mute to Voice
    // Chat" is contained in no item and reaches the fallback at the end, while a text without
    // "Chat" that matches nothing leaves the selection as it was.
    if (function.isEmpty())
    {
        muteOptionsList.selectItem (muteAllOption, juce::dontSendNotification);
        return;
    }
    for (int i = 0; i < (int) std::size (muteOptionItems); ++i)
    {
        if (juce::String (muteOptionItems[i].text).contains (function))
        {
            muteOptionsList.selectItem (i, juce::dontSendNotification);
            return;
        }
    }
    // The device side calls it "Mute to Voice Chat".
    if (function.contains ("Chat"))
        muteOptionsList.selectItem (chatMuteOption, juce::dontSendNotification);
}

void FaderSettings::applyMutingRule (int sourceIndex)
{
    // The rule goes by the level source's name, and the comparison is case-sensitive.
    const auto level = FaderLevelSources::nameAt (sourceIndex);
    // Only a source the list offers forces "Mute All"; showing any other writes nothing.
    const bool mayForce = juce::isPositiveAndBelow (sourceIndex, numSources);
    // Selecting with notification sends the forced option through muteOptionChosen into the mute
    // tree, once that list is listened to.
    const auto forceMuteAllUnless = [&] (bool keep) {
        if (mayForce && ! keep)
            muteOptionsList.selectItem (muteAllOption, juce::sendNotification);
    };

    if (level.contains ("chat"))
    {
        // A chat source cannot be muted to chat: if option 2 is selected it becomes option 0, and
        // other selections stay. Forcing happens before the option is disabled, so a listed source
        // does not end up with a disabled option selected.
        forceMuteAllUnless (muteOptionsList.selectedIndex != chatMuteOption);
        disableChatMuteOption();
    }
    else if (level.contains ("lineOut") || level.contains ("headphone"))
    {
        // These sources leave no choice: with "Mute to Stream" (1) selected, a listed source falls
        // back to "Mute All" (0) and options 1 to 4 are switched off.
        forceMuteAllUnless (muteOptionsList.selectedIndex == muteAllOption);
        limitMuteOptionsToMuteAll();
    }
    else
    {
        enableAllMuteOptions();
    }
}

//==============================================================================
void FaderSettings::setMuteOptionEnabled (int index, bool enabled)
{
    // An index without an item is ignored. Switching off also stops the item and its children from
    // taking clicks, and dims it to 0.6.
    if (auto* item = muteOptionsList.getItem (index))
    {
        item->setEnabled (enabled);
        item->setInterceptsMouseClicks (enabled, enabled);
        item->setAlpha (enabled ? 1.0f : 0.6f);
    }
}

void FaderSettings::enableAllMuteOptions()
{
    for (int i = 0; i < (int) std::size (muteOptionItems); ++i)
        setMuteOptionEnabled (i, true);
}

void FaderSettings::limitMuteOptionsToMuteAll()
{
    // Starts at 1 because "Mute All" must stay available; none of the three rule methods switches
    // option 0 off.
    for (int i = 1; i < (int) std::size (muteOptionItems); ++i)
        setMuteOptionEnabled (i, false);
}

void FaderSettings::disableChatMuteOption()
{
    // Goes through the whole list rather than just the chat option, so options switched off for a
    // previous source come back.
    for (int i = 0; i < (int) std::size (muteOptionItems); ++i)
        setMuteOptionEnabled (i, i != chatMuteOption);
}

//==============================================================================
void FaderSettings::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Trees compare equal when they share the same data, so changes to faders that are not shown
    // match neither faderTree nor muteTree; their values are read when their channel is chosen. A
    // selected ID of "FaderStrip2" gives 2, the third channel, and is selected with notification
    // so that the trees are bound and the other lists refilled.
    const auto name = property.toString();
    const auto value = tree[property];

    if (tree == contextTree && name.contains ("selectedID") && value.toString().contains ("FaderStrip"))
        channelsList.selectItem (value.toString().fromFirstOccurrenceOf ("FaderStrip", false, false).getIntValue(),
                                 juce::sendNotification);
    else if (tree == faderTree && name.contains ("listIndex"))
        showSource ((int) value);
    else if (tree == muteTree && name.contains ("Function"))
        showMuteFunction (value.toString());

    if (name.contains ("MiniLockFadersToLabels"))
    {
        // The property counts as the wish, and the stored setting stands in when it is missing.
        // What is written back is whether the lock is in force: on a device other than the Mini a
        // wish of true becomes false in the tree. That write leaves this page out, or it would
        // re-enter this method.
        lockWanted = mixerTree.getProperty (Ids::MiniLockFadersToLabels, lockSetting());
        if (isLocked())
            applyMiniLock();
        writeLockState (false);
        resized();
    }
}

void FaderSettings::actionListenerCallback (const juce::String& message)
{
    // Asks the stored setting rather than lockWanted, then selects the printed sources again,
    // since the loaded profile can bring other ones.
    if (message == "Profile Loaded" && lockSetting() && connectedProductId() == kelva::dice::kProductIdMini)
        applyMiniLock();
}

//==============================================================================
bool FaderSettings::isLocked() const
{
    // The product is looked up on each call, so a change of device counts from the next call
    // without any state to update.
    return lockWanted && connectedProductId() == kelva::dice::kProductIdMini;
}

void FaderSettings::writeLockState (bool announceToPage)
{
    // A property set to the value it already has notifies nobody, so announcing an unchanged state
    // has no effect.
    if (announceToPage)
        mixerTree.setProperty (Ids::MiniLockFadersToLabels, isLocked(), nullptr);
    else
        mixerTree.setPropertyExcludingListener (this, Ids::MiniLockFadersToLabels, isLocked(), nullptr);
}

void FaderSettings::applyMiniLock()
{
    // The channel is selected first because sourceChosen writes to the current fader. Each
    // selection has to be handled before the next one is made. Starting from sources 6, 2, 1, 0,
    // fader 0 takes 0 and fader 3 receives 6; fader 1 then takes 1 and fader 2 receives 2, which
    // gives 0, 1, 2, 6. Faders already set are not disturbed, because the printed sources all
    // differ. At the end the channel selected before comes back.
    const auto remembered = currentFader();
    for (int fader = 0; fader < numFaders; ++fader)
    {
        channelsList.selectItem (fader, juce::sendNotification);
        inputsList.selectItem (printedSources[fader], juce::sendNotification);
    }
    channelsList.selectItem (remembered, juce::sendNotification);
}

void FaderSettings::setChannelCaptions (bool locked)
{
    static const char* printed[numFaders] { "Mic", "Chat", "Music", "System" };
    for (int i = 0; i < numFaders; ++i)
        channelsList.setItemText (i, locked ? juce::String (printed[i]) : "Channel " + juce::String (i + 1));
}

//==============================================================================
void FaderSettings::paint (juce::Graphics& g)
{
    g.fillAll (faderPageBackground);
}

void FaderSettings::resized()
{
    // The lock decides the layout: locked faders have no source to choose, so the source list is
    // hidden and the mute options move into its place. With lengths left unscaled, the mute
    // options start at 24 + 200 + 16 = 240 when locked and at 456 otherwise.
    const bool locked = isLocked();
    setChannelCaptions (locked);

    const auto top = scaledLength (44.0f);
    const auto listWidth = scaledLength (200.0f);
    const auto listHeight = scaledLength (229.0f);
    channelsList.setBounds (24, top, listWidth, listHeight);

    auto x = 24 + channelsList.getWidth() + 16;
    inputsList.setVisible (! locked);
    if (! locked)
    {
        inputsList.setBounds (x, top, listWidth, listHeight);
        x = inputsList.getRight() + 16;
    }
    muteOptionsList.setBounds (x, top, listWidth, listHeight);

    faderLabel.setFont (fontWithHeight (appRegularFont, scaledPointSize (16.0f), 0.1f));
    // The title ends 24 pixels past the last list, and getContentWidth reports this width: 464
    // when locked and 680 otherwise, at unscaled lengths. It must therefore be set after the
    // lists.
    faderLabel.setBounds (0, 11, muteOptionsList.getRight() + 24, scaledLength (22.0f));
}
