/*
 * Keeps the grid of routing toggles and the model's routes in step. Writes go through setRouting()
 * or setMonitorHeadphoneRouting(), which leave this object out of the notification; changes made
 * elsewhere arrive in valueTreePropertyChanged() and set the matching cell. While an output is
 * monitored, the headphones cells stand for the routes saved in the monitor tree and not for those
 * in the mixer tree. Command ids are turned back into names and run through
 * executeRoutingCommand(), which picks the tree by the same rule.
 */
#include "MixerSettings.h"

#include "core/Identifiers.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/control/InteractiveDeviceImageInterface.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
// These lists and the nesting of the loops below fix the command ids: "Turn On:Mic:Headphones" is
// 1000, "Turn On:Mic:Broadcast Mix" 1001 and "Turn Off:Mic:Headphones" 1039, after the 39 names of
// the first action. Moving an entry shifts ids, and a text changed here must also change in the
// lookup functions that parse it.
const char* const commandActions[] { "Turn On", "Turn Off", "Toggle" };
const char* const commandInputs[] { "Mic", "Chat", "Music", "Game", "Console", "Line In", "System", "Samples" };
const char* const commandOutputs[] { "Headphones", "Broadcast Mix", "Line Out", "Chat Mic", "Sampler" };

juce::StringArray buildCommandNames()
{
    juce::StringArray names;
    for (const char* action : commandActions)
        for (const char* input : commandInputs)
            for (const char* output : commandOutputs)
                // The samples cannot be routed to the sampler that plays them.
                if (! (juce::String (input) == "Samples" && juce::String (output) == "Sampler"))
                    names.add (juce::String (action) + ":" + input + ":" + output);
    return names;
}

// The order in which the default routing is written.
const MixerInput defaultRoutingInputs[] {
    MixerInput::Mic,  MixerInput::LineIn, MixerInput::System,  MixerInput::Game,
    MixerInput::Chat, MixerInput::Music,  MixerInput::Samples, MixerInput::Console
};
const MixerOutput defaultRoutingOutputs[] { MixerOutput::Stream, MixerOutput::ChatMic, MixerOutput::Headphones,
                                            MixerOutput::Sampler, MixerOutput::LineOut };
} // namespace

MixerSettings::MixerSettings (juce::ValueTree modelRoot, juce::ApplicationCommandManager* commandManager)
    : root (modelRoot), table (*this, modelRoot)
{
    setName ("MixerSettings");
    titleLabel.setText (translateText ("ROUTING"), juce::dontSendNotification);
    viewportComponent.addAndMakeVisible (table);
    viewportComponent.addAndMakeVisible (titleLabel);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    addAndMakeVisible (viewport);
    // The false keeps ownership here: viewportComponent is a member, which the viewport must not
    // delete.
    viewport.setViewedComponent (&viewportComponent, false);
    viewport.setScrollBarThickness (8);
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));

    updateRoutingFromModel();
    setSubmixMode (table.isSubmixShown());
    if (UserSettings::isOpen())
        UserSettings::get().addChangeListener (this);
    if (commandManager != nullptr)
        registerRoutingCommands (*commandManager);
}

MixerSettings::~MixerSettings()
{
    if (UserSettings::isOpen())
        UserSettings::get().removeChangeListener (this);
    mixerTree.removeListener (this);
    monitorTree.removeListener (this);
}

const juce::StringArray& MixerSettings::commandNames()
{
    static const juce::StringArray names = buildCommandNames();
    return names;
}

void MixerSettings::registerRoutingCommands (juce::ApplicationCommandManager& commandManager)
{
    const auto& names = commandNames();
    for (int i = 0; i < names.size(); ++i)
    {
        // The id is the offset into commandNames() plus firstCommandId, which perform() subtracts
        // again. The infos are kept to answer getCommandInfo() later.
        juce::ApplicationCommandInfo info (firstCommandId + i);
        info.setInfo (names[i], "Alter Routing Table", "RoutingTable", 0);
        commandManager.registerCommand (info);
        commandIds.add (info.commandID);
        commandInfos.push_back (info);
    }
}

void MixerSettings::bindTree (juce::ValueTree& member, juce::ValueTree tree)
{
    // JUCE ties listeners to the ValueTree object they were added to, not to the data it shares,
    // so the listener has to sit on the long-lived member. Binding the same tree again does not
    // double the callbacks, as a listener added twice is kept once.
    if (member != tree)
        member.removeListener (this);
    member = tree;
    member.addListener (this);
}

void MixerSettings::updateRoutingFromModel()
{
    dspTree = root.getOrCreateChildWithName (Ids::dspTree, nullptr);
    bindTree (monitorTree, root.getOrCreateChildWithName (Ids::submixerTree, nullptr)
                               .getOrCreateChildWithName (Ids::monitorTree, nullptr));
    bindTree (mixerTree, root.getOrCreateChildWithName (Ids::mixerTree, nullptr));
    // Overwrites whatever routes the tree holds, so stored routes have to be loaded after this.
    // All 40 are written as text, the five from the mic as "8192" and the other 35 as "0". The
    // listener is already in place, so each changed value reaches valueTreePropertyChanged().
    for (const auto input : defaultRoutingInputs)
        for (const auto output : defaultRoutingOutputs)
            mixerTree.setProperty (
                RoutingProperty::name (input, output),
                juce::String (input == MixerInput::Mic ? RoutingProperty::routed : RoutingProperty::notRouted),
                nullptr);
}

void MixerSettings::setRouting (MixerInput input, MixerOutput output, int value)
{
    if (RoutingProperty::prefix (input).isEmpty() || RoutingProperty::suffix (output).isEmpty())
        return;
    // The headphones carry a copy of the monitored output's routes, so an edit of that output is
    // written to both. With line out monitored (index 2), a change of game to line out writes
    // gameToHP first, then gameToLineOut. The inner call has the headphones as output, fails this
    // test and recurses no further.
    if (monitoring && output != MixerOutput::Headphones
        && (int) monitorTree.getProperty (Ids::monitoredOutput, 0) == RoutingProperty::monitorIndex (output))
        setRouting (input, MixerOutput::Headphones, value);

    // This object is left out of the notification, so a caller that needs the cell changed has to
    // set it; other listeners still hear the change.
    mixerTree.setPropertyExcludingListener (this, RoutingProperty::name (input, output), juce::String (value), nullptr);
    if (input == MixerInput::Mic && output == MixerOutput::Headphones)
        dspTree.setPropertyExcludingListener (this, Ids::MIC_SUBMIX_BOOL, juce::String (value), nullptr);
}

void MixerSettings::setMonitorHeadphoneRouting (MixerInput input, int value)
{
    if (RoutingProperty::prefix (input).isEmpty())
        return;
    monitorTree.setPropertyExcludingListener (this, RoutingProperty::name (input, MixerOutput::Headphones),
                                              juce::String (value), nullptr);
}

bool MixerSettings::isMonitoring()
{
    // Zero is the headphones' own monitor index, so it means that no other output is monitored, as
    // does a missing property. The call also refreshes the flag that setRouting() reads.
    monitoring = (int) monitorTree.getProperty (Ids::monitoredOutput, 0) != 0;
    return monitoring;
}

void MixerSettings::setSubmixMode (bool submixMode)
{
    submix = submixMode;
    viewportComponent.setSubmixMode (submixMode);
    resized();
}

std::optional<int> MixerSettings::routingActionValue (const juce::String& action)
{
    if (action == "Turn On")
        return RoutingProperty::routed;
    if (action == "Turn Off")
        return RoutingProperty::notRouted;
    // Empty for "Toggle" and every other text; executeRoutingCommand() then takes the toggle path.
    return std::nullopt;
}

std::optional<MixerInput> MixerSettings::routingInputIndex (const juce::String& name)
{
    static const std::pair<const char*, MixerInput> names[] {
        { "Mic", MixerInput::Mic },        { "Line In", MixerInput::LineIn },  { "System", MixerInput::System },
        { "Game", MixerInput::Game },      { "Console", MixerInput::Console }, { "Chat", MixerInput::Chat },
        { "Sample", MixerInput::Samples }, { "Samples", MixerInput::Samples }, { "Music", MixerInput::Music }
    };
    for (const auto& [text, input] : names)
        if (name == text)
            return input;
    return std::nullopt;
}

std::optional<MixerOutput> MixerSettings::routingOutputIndex (const juce::String& name)
{
    static const std::pair<const char*, MixerOutput> names[] { { "Broadcast Mix", MixerOutput::Stream },
                                                               { "Chat Mic", MixerOutput::ChatMic },
                                                               { "Headphones", MixerOutput::Headphones },
                                                               { "Sampler", MixerOutput::Sampler },
                                                               { "Line Out", MixerOutput::LineOut } };
    for (const auto& [text, output] : names)
        if (name == text)
            return output;
    return std::nullopt;
}

bool MixerSettings::executeRoutingCommand (const juce::String& name)
{
    // The first and last colons split the name: "Turn On:Line In:Chat Mic" has them at 7 and 15,
    // giving "Turn On", "Line In" and "Chat Mic". With one colon or none the input name comes out
    // empty, the lookup fails and nothing is changed.
    const int first = name.indexOfChar (':');
    const int last = name.lastIndexOfChar (':');
    const auto action = first < 0 ? name : name.substring (0, first);
    const auto inputName = first < 0 ? juce::String() : name.substring (first + 1, last);
    const auto outputName = last < 0 ? juce::String() : name.substring (last + 1);

    const auto input = routingInputIndex (inputName);
    const auto output = routingOutputIndex (outputName);
    if (! input.has_value() || ! output.has_value())
        return false;

    const auto value = routingActionValue (action);
    if (! value.has_value())
    {
        // A toggle has no value of its own to write, so it is handed to the table as a click on
        // the cell.
        table.clickRoutingToggle (*input, *output);
        return true;
    }
    // While an output is monitored the headphones cell shows the saved routes: the command
    // edits those, as a click on the cell does, so that it is not lost when monitoring ends.
    if (*output == MixerOutput::Headphones && isMonitoring())
        setMonitorHeadphoneRouting (*input, *value);
    else
        setRouting (*input, *output, *value);
    // Needed because the two writes above skip this object's listener, so the cell would not
    // follow them.
    table.setRoutingToggle (*input, *output, *value);
    return true;
}

void MixerSettings::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray (commandIds);
}

void MixerSettings::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    for (const auto& info : commandInfos)
        if (info.commandID == commandID)
            result = info;
}

bool MixerSettings::perform (const InvocationInfo& info)
{
    const int index = info.commandID - firstCommandId;
    if (index < 0)
        return false;
    // An index past the end reads as an empty string from the StringArray, which
    // executeRoutingCommand() rejects.
    return executeRoutingCommand (commandNames()[index]);
}

void MixerSettings::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto name = property.toString();
    if (tree == mixerTree && name.contains ("To"))
    {
        const auto input = RoutingProperty::inputOfProperty (name);
        const auto output = RoutingProperty::outputOfProperty (name);
        if (! input.has_value() || ! output.has_value())
            return;
        // While monitoring, the headphones routes of "mixerTree" hold the monitored output's copy.
        if (! (isMonitoring() && *output == MixerOutput::Headphones))
            table.setRoutingToggle (*input, *output, (int) tree[property]);
    }
    else if (tree == monitorTree && property == Ids::monitoredOutput)
    {
        // The range check keeps a stray model value from indexing past the buttons. No
        // notification is sent, so that showing the model's choice does not come back as a user's
        // click.
        const int monitored = tree[property];
        monitoring = monitored != 0;
        if (monitored >= 0 && monitored < RoutingTable::rowCount)
            table.getMonitorButton (monitored).setToggleState (true, juce::dontSendNotification);
        table.repaint();
    }
    else if (tree == monitorTree && name.contains ("To"))
    {
        const auto input = RoutingProperty::inputOfProperty (name);
        // Outside monitoring the headphones cells show the mixer tree, so a change to the saved
        // routes is left undrawn.
        if (isMonitoring() && input.has_value())
            table.setRoutingToggle (*input, MixerOutput::Headphones, (int) tree[property]);
    }
}

void MixerSettings::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (UserSettings::isOpen() && source == &UserSettings::get())
    {
        // A change broadcast does not say which setting changed, so the page is laid out again in
        // full.
        resized();
        repaint();
    }
}

void MixerSettings::visibilityChanged()
{
    if (isVisible() && deviceImage != nullptr)
    {
        deviceImage->clearSelection();
        deviceImage->showSelectionMask ({});
    }
}

void MixerSettings::resized()
{
    const auto s = [] (int n) { return scaledLength ((float) n); };
    auto font = appRegularFont;
    font.setHeight ((float) scaledLength (16.0f * 1.3333334f));
    font.setExtraKerningFactor (0.1f);
    titleLabel.setFont (font);

    const int contentWidth = s (submix ? 1153 : 1071);
    viewportComponent.setBounds (0, 0, contentWidth, s (327));
    // A page narrower than the content is filled by the viewport and scrolls; a wider one centres
    // it: 1071 of content in 1271 starts at 100.
    const int width = juce::jmin (getWidth(), viewportComponent.getWidth());
    // Resizing can move the view, so the scroll position is read before and put back after.
    const auto position = viewport.getViewPosition();
    viewport.setBounds (juce::roundToInt ((getWidth() - width) / 2.0), 0, width, getHeight());
    viewport.setViewPosition (position);
    titleLabel.setBounds (0, s (11), contentWidth, s (22));
    // A margin of 24 stays on each side: 1153 - 48 = 1105 and 1071 - 48 = 1023, so these widths
    // must change together.
    table.setBounds (s (24), s (44), s (submix ? 1105 : 1023), s (270));
}

void MixerSettings::MixerSettingsViewportComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff2d3230));
    // With a Mini connected the fill stops 42 short, although the component stays 327 high;
    // RoutingConfig::resized() centres the page with the same two heights.
    g.fillRect (0, 0, scaledLength (submix ? 1153.0f : 1071.0f),
                scaledLength (RoutingTable::isMiniConnected() ? 285.0f : 327.0f));
}
