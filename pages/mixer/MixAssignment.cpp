/*
 * Shows one row per output with a label, a button to listen to it and a switch between Mix A and
 * Mix B. Listening to another output works by copying that output's routes and mix onto the
 * headphones, so the headphones' own are first saved in monitorTree and put back on return. That
 * save may happen just when leaving the headphones, not when moving between two other outputs.
 * User actions enter through buttonClicked and outside changes through valueTreePropertyChanged;
 * the write helper keeps the first from triggering the second. While an output other than the
 * headphones is monitored, a timer pulses its button.
 */
#include "MixAssignment.h"

#include "core/Identifiers.h"
#include "device/control/MixValue.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
// The mix property is held by pointer and read when a row is used, so filling the table does not
// depend on the identifiers having been constructed yet. The y value is an unscaled position;
// paint and resized scale it.
struct AssignmentRow
{
    const char* labelName;
    const char* labelText;
    const char* labelTooltip;
    const char* switchName;
    const juce::Identifier* mixProperty;
    const char* monitorName;
    const char* monitorTooltip;
    MixerOutput output;
    int y;
};

// Row i is the output with monitor index i.
const AssignmentRow assignmentRows[] {
    { "monitor", "Headphone", "Selects the mix you would like to hear in your headphones", "MonitorMixSwitch",
      &Ids::headphone, "headphoneMonitor", "Click to hear Headphones", MixerOutput::Headphones, 44 },
    { "streamOutput", "Stream Mix", "Selects the mix you would like to assign to the Broadcast Stream Mix Output",
      "StreamMixSwitch", &Ids::stream, "StreamMonitor", "Click to hear what your Broadcast Stream Mix sounds like",
      MixerOutput::Stream, 102 },
    { "lineoutOutput", "Line Out", "Selects the mix you would like to assign to Line Out", "LineoutMixSwitch",
      &Ids::lineout, "LineoutMonitor", "Click to monitor the Lineout output", MixerOutput::LineOut, 140 },
    { "chatmicOutput", "Chat Mic", "Selects the mix you would like to assign to the Chat Mic Output",
      "ChatmicMixSwitch", &Ids::chat, "ChatmicMonitor", "Click to monitor the Chatmic output", MixerOutput::ChatMic,
      178 },
    { "samplerOutput", "Sampler", "Selects the mix you would like to assign to the Sampler", "SamplerMixSwitch",
      &Ids::sampler, "samplerMonitor", "Click to monitor the Sampler output", MixerOutput::Sampler, 216 },
};

// Row numbers double as the values stored in monitoredOutput, so the order of the table cannot
// change without changing the meaning of that property.
constexpr int headphonesRow = 0, samplerAssignmentRow = 4;
const juce::Colour panelColour { 0xff2d3230 }, squareColour { 0xff353937 }, assignmentText { 0xffd7d7d7 };

// A missing or stray mix shows Mix A, the device's starting mix.
int switchStateOf (const juce::var& value)
{
    // Switch state 1 stands for Mix A and 0 for Mix B; buttonClicked reads it back the same way.
    return MixValue::read (value).value_or (MixValue::mixA) == MixValue::mixA ? 1 : 0;
}
} // namespace

MixAssignment::MixAssignment (MixAssignmentOwner& ownerPage, juce::ValueTree modelRoot)
    : owner (ownerPage), root (modelRoot)
{
    setName ("MixAssignment");
    // An opaque component has to cover its whole area, which paint does by filling it first.
    setOpaque (true);

    for (size_t row = 0; row < (size_t) rowCount; ++row)
    {
        const auto& texts = assignmentRows[row];
        auto label = std::make_unique<juce::Label> (texts.labelName, texts.labelText);
        addAndMakeVisible (*label);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::backgroundColourId, squareColour);
        label->setColour (juce::Label::textColourId, assignmentText);
        label->setTooltip (texts.labelTooltip);
        // The label takes clicks and passes them to this panel, where mouseDown treats them like a
        // click on the row's monitor button.
        label->setInterceptsMouseClicks (true, true);
        label->addMouseListener (this, false);
        outputLabels[row] = std::move (label);
    }
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, assignmentText);
    title.setTooltip ("Assign what mix each output receives");
    addAndMakeVisible (title);

    mixRoutingTree = root.getOrCreateChildWithName (Ids::mixRoutingTree, nullptr);
    submixerTree = root.getOrCreateChildWithName (Ids::submixerTree, nullptr);
    monitorTree = submixerTree.getOrCreateChildWithName (Ids::monitorTree, nullptr);
    // Not listened to: this tree holds the routes, which the panel reads and writes but does not
    // display.
    mixerTree = root.getOrCreateChildWithName (Ids::mixerTree, nullptr);
    // "monitorTree" is heard through its parent: one call per change, not two.
    mixRoutingTree.addListener (this);
    submixerTree.addListener (this);

    for (size_t row = 0; row < (size_t) rowCount; ++row)
    {
        auto mixSwitch = std::make_unique<TwoStateSwitch> (assignmentRows[row].switchName);
        mixSwitch->setSideLabels ("A", "B");
        mixSwitch->setStateColour (juce::Colour (0xffe07c24));
        mixSwitch->setStateAlpha (0, 0.9f);
        mixSwitch->setStateAlpha (1, 0.9f);
        mixSwitch->setLineThicknessAndCornerSize (0.0f, 2.0f);
        mixSwitch->addListener (this);
        addAndMakeVisible (*mixSwitch);
        mixSwitches[row] = std::move (mixSwitch);
    }
    for (size_t row = 0; row < (size_t) rowCount; ++row)
    {
        monitorButtons[row] = std::make_unique<MonitorButton> (assignmentRows[row].monitorName,
                                                               assignmentRows[row].monitorTooltip);
        monitorButtons[row]->addListener (this);
        addAndMakeVisible (*monitorButtons[row]);
    }
    // Must follow both loops above, because it ends in resized, which uses the label, switch and
    // monitor button of every row.
    refreshMixSwitches();
    updatePulseTimer();
}

MixAssignment::~MixAssignment()
{
    mixRoutingTree.removeListener (this);
    submixerTree.removeListener (this);
    for (auto& label : outputLabels)
        label->removeMouseListener (this);
}

void MixAssignment::setSamplerRowHidden (bool hidden)
{
    // The label's visibility doubles as the record that the row is hidden: paint and resized ask
    // it, so it has to change before they run.
    outputLabels[samplerAssignmentRow]->setVisible (! hidden);
    mixSwitches[samplerAssignmentRow]->setVisible (! hidden);
    monitorButtons[samplerAssignmentRow]->setVisible (! hidden);
    resized();
    repaint();
}

void MixAssignment::refreshMixSwitches()
{
    for (size_t row = 0; row < (size_t) rowCount; ++row)
        mixSwitches[row]->setSwitchState (switchStateOf (mixRoutingTree[*assignmentRows[row].mixProperty]), false);
    resized();
}

MonitorButton* MixAssignment::getPulsingMonitorButton() const
{
    // Starts at row 1 because the headphones button does not pulse. At most one result is
    // expected, since the buttons switch each other off as a radio group.
    for (size_t row = 1; row < (size_t) rowCount; ++row)
        if (monitorButtons[row]->getToggleState())
            return monitorButtons[row].get();
    return nullptr;
}

void MixAssignment::updatePulseTimer()
{
    // A timer, not the display's refresh: the pulse keeps its pace on every display.
    if (getPulsingMonitorButton() != nullptr && isShowing())
    {
        // The period is a whole number of milliseconds, 1000 / 60 = 16. A running timer is left
        // alone so that repeated calls do not restart its interval.
        if (! isTimerRunning())
            startTimer (1000 / 60);
    }
    else
    {
        stopTimer();
    }
    repaint();
}

void MixAssignment::timerCallback()
{
    update();
    repaint();
}

void MixAssignment::update()
{
    // Alpha moves between 0.25 and 1.0. At a count of 15 it is 15 / 40 + 0.25 = 0.625, at 30 it
    // peaks at 30 / 40 + 0.25 = 1.0, and at 60 it is back at 0.25. The step to 61 resets the count
    // to 0, so one pulse takes 61 ticks of 16 ms, a little under a second.
    pulseCounter += 1.0f;
    float x = 0.0f;
    if (pulseCounter > 60.0f)
        pulseCounter = 0.0f;
    else if (pulseCounter < 30.0f)
        x = pulseCounter / 40.0f;
    else
        x = (60.0f - pulseCounter) / 40.0f;
    if (auto* pulsing = getPulsingMonitorButton())
        pulsing->setAlpha (x + 0.25f);
}

void MixAssignment::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);
    g.setColour (squareColour);
    const auto s = [] (int n) { return scaledLength ((float) n); };
    // Draws the square behind each monitor button, leaving out the sampler's when its row is
    // hidden.
    for (size_t row = 0; row < (size_t) rowCount; ++row)
        if (row != (size_t) samplerAssignmentRow || outputLabels[row]->isVisible())
            g.fillRect (s (16), s (assignmentRows[row].y), s (34), s (34));
    paintMonitorHighlight (g);
}

void MixAssignment::paintMonitorHighlight (juce::Graphics& g)
{
    // Indexed by the monitored output. Entry 0 is a placeholder, since the headphones get no
    // frame, and the others lie one unit above their row's y, such as 101 for 102. The range test
    // below also keeps a stray stored value from reading past the array.
    static const int highlightY[] { 0, 101, 139, 177, 215 };
    const int monitored = monitoredOutput();
    if (monitored < 1 || monitored > 4)
        return;
    g.setColour (juce::Colour (0xff59b1b6));
    g.drawRect (juce::Rectangle<float> ((float) scaledLength (15.0f) + 0.5f,
                                        (float) scaledLength ((float) highlightY[monitored]) + 0.5f,
                                        (float) scaledLength (141.0f), (float) scaledLength (36.0f)),
                1.0f);
}

void MixAssignment::resized()
{
    // Fonts are set here rather than in the constructor so that they follow the scale.
    const auto s = [] (int n) { return scaledLength ((float) n); };
    // The page is built before the window's first layout sets the scale.
    auto labelFont = appRegularFont;
    labelFont.setExtraKerningFactor (0.05f);
    labelFont.setHeight ((float) scaledLength (13.0f * 1.3333334f));
    for (auto& label : outputLabels)
        label->setFont (labelFont);
    title.setFont (labelFont.withHeight ((float) scaledLength (16.0f * 1.3333334f)));
    title.setBounds (0, s (11), getWidth(), s (22));
    for (size_t row = 0; row < (size_t) rowCount; ++row)
    {
        // A hidden sampler row keeps its old bounds; setSamplerRowHidden lays the panel out again
        // when it returns.
        if (row == (size_t) samplerAssignmentRow && ! outputLabels[row]->isVisible())
            continue;
        const int y = s (assignmentRows[row].y);
        // The columns follow from each other: the button spans 16 to 50, the label 50 to 156, and
        // the switch starts at 160 after a gap of 4.
        monitorButtons[row]->setBounds (s (16), y, s (34), s (34));
        outputLabels[row]->setBounds (s (50), y, s (106), s (34));
        mixSwitches[row]->setBounds (s (160), y, s (90), s (34));
    }
}

void MixAssignment::mouseDown (const juce::MouseEvent& event)
{
    // Switching the button on with notification leads to buttonClicked, so label and button share
    // one path. A row that is already on is skipped, so clicking its label does nothing.
    for (size_t row = 0; row < (size_t) rowCount; ++row)
        if (event.eventComponent == outputLabels[row].get() && ! monitorButtons[row]->getToggleState())
            monitorButtons[row]->setToggleState (true, juce::sendNotification);
}

void MixAssignment::buttonClicked (juce::Button* button)
{
    for (int row = 0; row < rowCount; ++row)
    {
        if (button == monitorButtons[(size_t) row].get())
        {
            handleMonitorButton (row);
            return;
        }
        if (button != mixSwitches[(size_t) row].get())
            continue;
        // The row's own mix is stored first. On the headphones row it is also saved as the mix to
        // return to. If the flipped row is the one being monitored, the headphones must follow to
        // keep sounding like it: with Stream monitored, switching it to B writes Mix B to both
        // stream and headphone, while the saved headphoneMix stays untouched.
        const int mix = mixSwitches[(size_t) row]->getSwitchState() == 0 ? MixValue::mixB : MixValue::mixA;
        write (mixRoutingTree, *assignmentRows[row].mixProperty, mix);
        if (row == headphonesRow)
            write (monitorTree, Ids::headphoneMix, mix);
        else if (monitoredOutput() == row)
            write (mixRoutingTree, Ids::headphone, mix);
        return;
    }
}

void MixAssignment::handleMonitorButton (int row)
{
    // Runs for the button that goes off as well as for the one that comes on; the switch-over
    // below belongs to the latter.
    auto& button = *monitorButtons[(size_t) row];
    if (! button.getToggleState())
    {
        // Turned off by its radio group: it stops pulsing.
        button.setAlpha (1.0f);
        updatePulseTimer();
        return;
    }
    // Read before the new value is written, so this is still the output heard until now. Going
    // from Stream to Line Out must not save: the headphones then carry Stream's routes, and saving
    // them would overwrite the headphones' own. Pressing Headphones while already on them saves
    // and restores the same values.
    if (monitoredOutput() == 0)
        leaveHeadphones();
    if (row == headphonesRow)
    {
        write (monitorTree, Ids::monitoredOutput, 0);
        returnToHeadphones();
    }
    else
    {
        write (monitorTree, Ids::monitoredOutput, row);
        monitorOutput (row);
    }
    updatePulseTimer();
    // Comes last, when the tree already holds the new output and the headphone routes have been
    // replaced.
    owner.refreshRoutingToggles (monitoredOutput());
}

void MixAssignment::leaveHeadphones()
{
    // Must run while the headphones still carry their own mix and routes, so before monitorOutput.
    // A missing mix is saved as Mix A. The switch is disabled because the headphones' mix now
    // follows the monitored output.
    write (monitorTree, Ids::headphoneMix, (int) mixRoutingTree.getProperty (Ids::headphone, MixValue::mixA));
    saveHeadphoneRouting();
    mixSwitches[headphonesRow]->setEnabled (false);
}

void MixAssignment::returnToHeadphones()
{
    // The reverse of leaveHeadphones. It relies on that method having saved first, since a missing
    // mix comes back as Mix A and missing routes as routed.
    write (mixRoutingTree, Ids::headphone, (int) monitorTree.getProperty (Ids::headphoneMix, MixValue::mixA));
    restoreHeadphoneRouting();
    mixSwitches[headphonesRow]->setEnabled (true);
}

void MixAssignment::monitorOutput (int row)
{
    // Routes and mix are both needed for the headphones to match the output. The mix is written
    // without notifying this panel, so the headphones switch is not moved by it.
    copyOutputRoutingToHeadphones (assignmentRows[row].output);
    write (mixRoutingTree, Ids::headphone,
           (int) mixRoutingTree.getProperty (*assignmentRows[row].mixProperty, MixValue::mixA));
}

void MixAssignment::copyRoutes (juce::ValueTree& from, MixerOutput fromOutput, juce::ValueTree& to)
{
    // The target names are those of the headphones whichever output is read, and monitorTree
    // stores the saved set under the same names. Source and target may be the same tree, because
    // copying another output reads its properties and writes just the headphones' ones.
    for (const auto input : RoutingProperty::inputs())
    {
        // A route that is missing counts as routed.
        const auto value = from.getProperty (RoutingProperty::name (input, fromOutput), RoutingProperty::routed);
        write (to, RoutingProperty::name (input, MixerOutput::Headphones), value);
    }
}

void MixAssignment::copyOutputRoutingToHeadphones (MixerOutput output)
{
    copyRoutes (mixerTree, output, mixerTree);
}

void MixAssignment::saveHeadphoneRouting()
{
    copyRoutes (mixerTree, MixerOutput::Headphones, monitorTree);
}

void MixAssignment::restoreHeadphoneRouting()
{
    copyRoutes (monitorTree, MixerOutput::Headphones, mixerTree);
}

void MixAssignment::write (juce::ValueTree& tree, const juce::Identifier& property, const juce::var& value)
{
    // Other listeners hear the change, but this panel does not. Otherwise a click that writes
    // monitoredOutput would also start the switch-over in valueTreePropertyChanged.
    tree.setPropertyExcludingListener (this, property, value, nullptr);
}

int MixAssignment::monitoredOutput() const
{
    // Without a stored value the headphones count as monitored.
    return monitorTree.getProperty (Ids::monitoredOutput, 0);
}

void MixAssignment::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == mixRoutingTree)
    {
        // An unreadable mix leaves the switch where it is, unlike refreshMixSwitches, which shows
        // Mix A for it.
        for (size_t row = 0; row < (size_t) rowCount; ++row)
            if (property == *assignmentRows[row].mixProperty)
                if (const auto mix = MixValue::read (tree[property]))
                    mixSwitches[row]->setSwitchState (*mix == MixValue::mixA ? 1 : 0, true);
        return;
    }
    if (tree == submixerTree && property == Ids::submixMode)
    {
        // Leaving submix mode returns to the headphones: every listener hears it, this panel too.
        if (! (bool) tree.getProperty (Ids::submixMode, false))
            monitorTree.setProperty (Ids::monitoredOutput, 0, nullptr);
        return;
    }
    // Saved mixes and routes live in monitorTree too; changes to them need no response here.
    if (tree != monitorTree || property != Ids::monitoredOutput)
        return;

    // The tree already holds the new output, so the old one has to be read from the buttons: if
    // the headphones button is still on, their own routing has yet to be saved. The pulsing button
    // is also noted now, before the toggles change.
    const int monitored = monitoredOutput();
    auto* wasPulsing = getPulsingMonitorButton();
    if (monitorButtons[headphonesRow]->getToggleState())
        leaveHeadphones();
    if (monitored == 0)
    {
        // The toggles here are set without notification, so buttonClicked does not run and the
        // switch-over is not done twice.
        monitorButtons[headphonesRow]->setToggleState (true, juce::dontSendNotification);
        returnToHeadphones();
    }
    else if (monitored > 0 && monitored < rowCount)
    {
        monitorButtons[(size_t) monitored]->setToggleState (true, juce::dontSendNotification);
        monitorOutput (monitored);
    }
    // With the silent toggles, handleMonitorButton does not reset the old button, so it is brought
    // back from whatever alpha the pulse had reached. If the same button is still pulsing, the
    // next tick sets its alpha again.
    if (wasPulsing != nullptr)
        wasPulsing->setAlpha (1.0f);
    updatePulseTimer();
    owner.refreshRoutingToggles (monitored);
}
