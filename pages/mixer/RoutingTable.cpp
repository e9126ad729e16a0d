/*
 * Builds the routing grid's labels, cells and monitor buttons and keeps them in step with the
 * model. A click enters through buttonClicked(), which finds the button by its pointer and hands
 * the new value to the page, or writes the monitored row into the page's monitor tree. Changes
 * come back through valueTreePropertyChanged() for mixes and submix mode, and through
 * setRoutingToggle() for routes. The text tables, the component arrays and the painting share one
 * row index, the monitor index, and one column index, the place in RoutingProperty::inputs(). The
 * submix flag shifts the columns and shows the monitor buttons, and a connected Mini hides the
 * sampler row.
 */
#include "RoutingTable.h"

#include "MixerSettings.h"

#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/control/MixValue.h"
#include "device/transport/BusConfig.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/RoutingToggleLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
// showMix() uses the first for Mix A and the second for any other mix.
const juce::Colour mixAColour { 0xff59b1b6 }, mixBColour { 0xffe07c24 };
const juce::Colour labelBackground { 0xff353937 }, labelText { 0xffd7d7d7 };
const juce::Colour bandColour { 0xff3b413f }, highlightColour { 0xff59b1b6 };

// One input column. A null tooltip means that createLabels() picks the text by the connected
// device.
struct ColumnText
{
    const char* name;
    const char* text;
    const char* tooltip;
};

// Columns left to right, as RoutingProperty::inputs() orders them.
const ColumnText columnTexts[] {
    { "micLabel", "Mic", "Your \"wet\" or \"effected\" mic signal, including any EQ or Voice FX." },
    { "chatInLabel", "Chat",
      "Audio coming via the Chat USB audio device FROM any chat programs or in-game chat. This is the sound of your "
      "friends on Discord coming to you, not what you send to them." },
    { "musicLabel", "Music", "Programs or apps assigned to the Music USB audio device" },
    { "gameLabel", "Game", "Programs or apps assigned to the Game USB audio device" },
    { "consoleLabel", "Console", "Anything connected to the Console (SPDIF Optical) input" },
    { "lineInLabel", "Line In",
      "Anything connected to the Line In 3.5mm input. This is where your streaming PC comes into Ravix on a 2PC "
      "setup." },
    { "systemLabel", "System",
      "Programs or apps assigned to the System USB audio device. That device should typically be set as your "
      "\"Default\" audio device in Windows." },
    { "samplesLabel", "Samples", nullptr },
};

const char* const samplesTooltipMini =
    "Ravix Mini, while not having a sampler, still builds a \"sampler\" audio device. Rather than hide it, we decided "
    "to allow you to route audio through it as a bonus channel.";
const char* const samplesTooltip =
    "This is where your samples will PLAY when you press a sample button. For example, if Chat Mic is selected "
    "people you speak with on Discord will hear your samples when you trigger them.";

// One output row, with the texts of its three components. The entry's index must equal the
// output's monitor index, because buttonClicked() stores that index and paintMonitorHighlight()
// reads it back.
struct RowText
{
    const char* name;
    const char* tooltip;
    const char* mixName;
    const char* mixTooltip;
    const char* monitorName;
    const char* monitorTooltip;
    // The mixRoutingTree property that holds this output's mix. It is kept by address, so filling
    // this table does not read the identifier itself.
    const juce::Identifier* mixProperty;
    // Top of the row before scaling. The first four rows are 36 apart, which leaves a gap of 4
    // below their height of 32; the sampler row stands further off, 52 below the chat mic row.
    int y;
};

// Rows top to bottom; the row is the output's monitor index.
const RowText rowTexts[] {
    { "hpLabel", "This is what you hear in your headphones", "headphoneMixLabel",
      "Displays the mix that is currently assigned to Headphones", "headphoneMonitor", "Click to hear Headphones",
      &Ids::headphone, 75 },
    { "streamLabel",
      "The Broadcast Stream Mix USB audio device is typically selected in OBS/XSplit etc. As your ONLY audio source "
      "for your stream. What you select here is \"what your stream audience hears\".",
      "streamMixLabel", "Displays the mix that is currently assigned to Broadcast Stream Mix", "StreamMonitor",
      "Click to hear what your Broadcast Stream Mix sounds like", &Ids::stream, 111 },
    { "lineOutLabel",
      "This is what comes from the 3.5mm Line Out jack and is typically used to send audio to speakers or your "
      "streaming PC in a 2 PC setup. In a 2PC setup, it's equivalent to the Broadcast Stream Mix. The Line In on "
      "your streaming PC should be the only input selected in OBS/XSplit etc.",
      "lineoutMixLabel", "Displays the mix that is currently assigned to Line Out", "LineoutMonitor",
      "Click to monitor the Lineout output", &Ids::lineout, 147 },
    { "chatLabel",
      "This is the audio that goes TO your friends on Discord etc. For example, if you check \"Music\" they will "
      "hear any music you have playing via the Music USB audio device.",
      "chatmicMixLabel", "Displays the mix that is currently assigned to Chat mic ", "ChatmicMonitor",
      "Click to monitor the Chatmic output", &Ids::chat, 183 },
    { "samplerLabel",
      "This is what goes TO the sampler when you record a new sample. For example, if you check \"Game\" the "
      "sampler will capture audio from the Game USB audio device when recording. You may choose more than one.",
      "samplerMixLabel", "Displays the mix that is currently assigned to the Sampler", "samplerMonitor",
      "Click to monitor the Sampler output", &Ids::sampler, 235 },
};

// Label text of a row, translated when called. The parts of row 1 are translated one by one and
// joined around the line break, so each part needs its own entry in the translations.
juce::String rowText (int row)
{
    switch (row)
    {
        case 0:
            return translateText ("Headphones");
        case 1:
            return translateText ("Broadcast") + "\n" + translateText ("Stream") + " " + translateText ("Mix");
        case 2:
            return translateText ("Line Out") + "\n";
        case 3:
            return translateText ("Chat Mic");
        default:
            return translateText ("Sampler") + "\n";
    }
}

// A cell as createButtons() makes it. The name matters beyond display: buttonClicked() recognises
// the headphones cells by "HP" in it, so no other row may use those letters.
struct CellStart
{
    const char* name;
    bool on;
};

// [row][column]: the cell's component name and its state when created.
const CellStart cellStarts[5][8] {
    { { "MicToHP", false },
      { "chatToHP", true },
      { "MusToHP", true },
      { "GameToHP", true },
      { "consoleToHP", true },
      { "lineInToHP", true },
      { "SystemtoHP", true },
      { "SamplesToHP", true } },
    { { "MictoStream", true },
      { "chatToStream", true },
      { "MusToStream", true },
      { "GameToStream", true },
      { "consoleToStream", true },
      { "lineInToStream", true },
      { "SystemtoStream", false },
      { "SamplesToStream", true } },
    { { "MicToLineOut", false },
      { "chatToLineOut", false },
      { "MusToLineOut", false },
      { "GameToLineOut", false },
      { "consoleToLineOut", false },
      { "lineInToLineOut", false },
      { "SystemToLineOut", false },
      { "SamplesToLineOut", false } },
    { { "MicToChat", true },
      { "chatToChat", false },
      { "MusToChat", false },
      { "GameToChat", true },
      { "consoleToChat", true },
      { "lineInToChat", true },
      { "SystemtoChat", false },
      { "SamplesToChat", true } },
    { { "MicToSampler", true },
      { "chatToSampler", true },
      { "MusToSampler", true },
      { "GameToSampler", true },
      { "consoleToSampler", true },
      { "lineInToSampler", true },
      { "SystemToSampler", true },
      { "SamplesToSampler", true } },
};

// Must stay the index of the sampler's entry in rowTexts and cellStarts; the row hidden for the
// Mini is found by it.
constexpr int samplerRow = 4;

// The height is enlarged by a third before the window's scale applies: 14 becomes about 18.67,
// then scaledLength() converts it.
juce::Font labelFont (float height)
{
    auto font = appRegularFont;
    font.setHeight ((float) scaledLength (height * 1.3333334f));
    font.setExtraKerningFactor (0.05f);
    return font;
}
} // namespace

// The steps depend on each other: the components must exist before updateMiniLayout() and
// setSize() touch them, and submix must be read before both, since visibility and layout follow
// from it.
RoutingTable::RoutingTable (MixerSettings& ownerPage, juce::ValueTree modelRoot) : owner (ownerPage), root (modelRoot)
{
    for (auto& icon : icons)
        icon = std::make_unique<SubmixIcon>();
    createLabels();
    createButtons();
    // The icons are children of the mix labels, so they move and hide with them, and their bounds
    // are relative to the label.
    for (size_t row = 0; row < (size_t) rowCount; ++row)
        mixLabels[row]->addAndMakeVisible (*icons[row]);
    // Created when absent, so that the listeners below attach to a real node of the model and not
    // to an invalid tree.
    mixRoutingTree = root.getOrCreateChildWithName (Ids::mixRoutingTree, nullptr);
    submixerTree = root.getOrCreateChildWithName (Ids::submixerTree, nullptr);
    // The first showing already has the layout of the mode the model holds.
    submix = (bool) submixerTree[Ids::submixMode];
    updateMiniLayout();
    // Calls resized() at once when the size changes, which dereferences every label, icon and
    // button.
    setSize (902, 200);
    if (UserSettings::isOpen())
        UserSettings::get().addChangeListener (this);
    // Listening starts last, so no model change reaches a half-built table.
    mixRoutingTree.addListener (this);
    submixerTree.addListener (this);
}

// Listeners go first, so that nothing calls back while the components are being destroyed.
RoutingTable::~RoutingTable()
{
    mixRoutingTree.removeListener (this);
    submixerTree.removeListener (this);
    if (UserSettings::isOpen())
        UserSettings::get().removeChangeListener (this);
    // The look is one shared instance that the cells do not own, so they let go of it before they
    // are destroyed.
    for (auto& row : cells)
        for (auto& cell : row)
            cell->setLookAndFeel (nullptr);
}

void RoutingTable::createLabels()
{
    // Makes a read-only label and adds it to the table. The caller stores the returned pointer,
    // because adding a component to its parent this way does not transfer ownership.
    const auto makeLabel = [this] (const juce::String& name, const juce::String& text, const juce::String& tooltip) {
        auto label = std::make_unique<juce::Label> (name, text);
        label->setFont (appRegularFont);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::backgroundColourId, labelBackground);
        label->setColour (juce::Label::textColourId, labelText);
        label->setTooltip (tooltip);
        addAndMakeVisible (*label);
        return label;
    };
    // Files the label under its column index, so that resized() can place it whatever the order of
    // creation.
    const auto column = [&] (MixerInput input) {
        const auto index = (size_t) columnOf (input);
        const auto& texts = columnTexts[index];
        const char* tooltip = texts.tooltip;
        // Only the Samples entry has no tooltip of its own.
        if (tooltip == nullptr)
            tooltip = isMiniConnected() ? samplesTooltipMini : samplesTooltip;
        inputLabels[index] = makeLabel (texts.name, translateText (texts.text), translateText (tooltip));
    };
    const auto row = [&] (int index) {
        const auto& texts = rowTexts[index];
        outputLabels[(size_t) index] = makeLabel (texts.name, rowText (index), translateText (texts.tooltip));
    };

    // These calls fix the order of the child components, which decides what lies in front.
    // Positions on screen come from the array index, so reordering the calls moves nothing.
    column (MixerInput::Music);
    column (MixerInput::Game);
    column (MixerInput::System);
    column (MixerInput::Mic);
    column (MixerInput::Samples);
    row (1);
    row (3);
    row (0);
    column (MixerInput::Chat);
    row (2);
    column (MixerInput::LineIn);
    row (4);
    column (MixerInput::Console);
    // The mix labels have no text; each serves as background and tooltip for the icon placed in
    // it.
    for (int index = 0; index < rowCount; ++index)
        mixLabels[(size_t) index] = makeLabel (rowTexts[index].mixName, {}, translateText (rowTexts[index].mixTooltip));
}

// Makes the 40 cells and then the 5 monitor buttons, all reporting to buttonClicked().
void RoutingTable::createButtons()
{
    for (size_t row = 0; row < (size_t) rowCount; ++row)
    {
        for (size_t column = 0; column < (size_t) columnCount; ++column)
        {
            const auto& start = cellStarts[row][column];
            auto cell = std::make_unique<juce::ToggleButton> (juce::String());
            cell->setName (start.name);
            // The button flips before its listeners hear of the click, so buttonClicked() reads
            // the new state.
            cell->setClickingTogglesState (true);
            cell->setToggleState (start.on, juce::dontSendNotification);
            cell->addListener (this);
            cell->setLookAndFeel (RoutingToggleLookAndFeel::getInstance());
            addAndMakeVisible (*cell);
            cells[row][column] = std::move (cell);
        }
    }
    for (size_t row = 0; row < (size_t) rowCount; ++row)
    {
        monitorButtons[row] = std::make_unique<MonitorButton> (rowTexts[row].monitorName, rowTexts[row].monitorTooltip);
        monitorButtons[row]->addListener (this);
        addAndMakeVisible (*monitorButtons[row]);
    }
    // These two pairs are the ones isWorkingCell() excludes. As getCell() refuses them, they keep
    // the state they got from cellStarts: Chat to Chat Mic off, Samples to Sampler on.
    cells[(size_t) rowOf (MixerOutput::ChatMic)][(size_t) columnOf (MixerInput::Chat)]->setEnabled (false);
    cells[(size_t) rowOf (MixerOutput::Sampler)][(size_t) columnOf (MixerInput::Samples)]->setEnabled (false);
}

// False while the user settings are not open, so the full layout is the fallback.
bool RoutingTable::isMiniConnected()
{
    return UserSettings::isOpen()
           && UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0) == kelva::dice::kProductIdMini;
}

// The enum's number is not the row: Stream is 0 in MixerOutput but row 1 here, and LineOut is 5
// but row 2. Go through this method instead of casting.
int RoutingTable::rowOf (MixerOutput output)
{
    return RoutingProperty::monitorIndex (output);
}

// Position in the display order, not the enum's number: Chat is 5 in MixerInput but column 1. An
// input absent from the order yields the array's size, 8, which getCell() rejects.
int RoutingTable::columnOf (MixerInput input)
{
    const auto& order = RoutingProperty::inputs();
    return (int) (std::find (order.begin(), order.end(), input) - order.begin());
}

bool RoutingTable::isWorkingCell (MixerInput input, MixerOutput output)
{
    return ! ((input == MixerInput::Chat && output == MixerOutput::ChatMic)
              || (input == MixerInput::Samples && output == MixerOutput::Sampler));
}

juce::ToggleButton* RoutingTable::getCell (MixerInput input, MixerOutput output) const
{
    const int row = rowOf (output), column = columnOf (input);
    // The range tests come before the indexing, since either lookup can answer with a value
    // outside the grid.
    if (! isWorkingCell (input, output) || row < 0 || row >= rowCount || column >= columnCount)
        return nullptr;
    return cells[(size_t) row][(size_t) column].get();
}

// Unlike getCell(), this does not check the row, so the output must be one that has a row.
SubmixIcon& RoutingTable::getSubmixIcon (MixerOutput output) const
{
    return *icons[(size_t) rowOf (output)];
}

void RoutingTable::setRoutingToggle (MixerInput input, MixerOutput output, int value)
{
    // Silent on purpose: a notification would run buttonClicked() and write the route back to the
    // page that has just supplied it.
    if (auto* cell = getCell (input, output))
        cell->setToggleState (value == RoutingProperty::routed, juce::dontSendNotification);
}

void RoutingTable::clickRoutingToggle (MixerInput input, MixerOutput output)
{
    if (auto* cell = getCell (input, output))
        cell->triggerClick();
}

// Monitor buttons are tried first, then the cells. Both searches compare pointers, so a button
// that is in neither array changes nothing.
void RoutingTable::buttonClicked (juce::Button* button)
{
    for (int row = 0; row < rowCount; ++row)
    {
        if (button != monitorButtons[(size_t) row].get())
            continue;
        // The radio group tells the button it turns off too; only the chosen one is monitored.
        if (button->getToggleState())
            owner.getMonitorTree().setPropertyExcludingListener (&owner, Ids::monitoredOutput, row, nullptr);
        // Redraws the frame around the monitored row.
        repaint();
        return;
    }

    // The state after the click: a cell just switched on gives 8192, one switched off gives 0.
    const int value = button->getToggleState() ? RoutingProperty::routed : RoutingProperty::notRouted;
    for (const auto output : RoutingProperty::outputs())
    {
        for (const auto input : RoutingProperty::inputs())
        {
            // For the two pairs without a working cell getCell() gives null, which never equals
            // the clicked button.
            if (getCell (input, output) != button)
                continue;
            // While an output is monitored the headphones cells edit the saved headphones routes.
            if (owner.isMonitoring() && button->getName().contains ("HP"))
                owner.setMonitorHeadphoneRouting (input, value);
            else
                owner.setRouting (input, output, value);
            return;
        }
    }
}

// Colours the ticks of the whole row and its icon alike. Every value other than Mix A is shown as
// B, so callers must pass a mix that MixValue::read() accepted.
void RoutingTable::showMix (int row, int mix)
{
    const bool onMixA = mix == MixValue::mixA;
    const auto colour = onMixA ? mixAColour : mixBColour;
    for (auto& cell : cells[(size_t) row])
        cell->setColour (juce::ToggleButton::tickColourId, colour);
    icons[(size_t) row]->setMixColour (colour);
    icons[(size_t) row]->setText (onMixA ? "A" : "B");
}

// A value tree also reports changes of its children, so the tree is compared before the property.
// A change in the monitor tree below submixerTree matches neither branch, yet still reaches the
// final repaint, which redraws the highlight.
void RoutingTable::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == mixRoutingTree)
    {
        // An unreadable value gives no mix; the loop then ends before its first row and the icons
        // keep what they showed.
        const auto mix = MixValue::read (tree[property]);
        for (int row = 0; row < rowCount && mix.has_value(); ++row)
        {
            if (property != *rowTexts[row].mixProperty)
                continue;
            // While monitoring, the headphones take the monitored output's mix.
            if (row == 0 && owner.isMonitoring())
                break;
            // Reached by the row whose property changed, except for the headphones while another
            // output is monitored.
            showMix (row, *mix);
            break;
        }
    }
    else if (tree == submixerTree && property == Ids::submixMode)
    {
        // The flag is set before the page and showMonitorButtons() are called, as
        // showMonitorButtons() reads it.
        submix = (bool) tree[property];
        owner.setSubmixMode (submix);
        showMonitorButtons();
    }
    repaint();
}

void RoutingTable::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A change message names only its sender and not the setting, so each one has the Mini layout
    // worked out again.
    if (UserSettings::isOpen() && source == &UserSettings::get())
        updateMiniLayout();
}

// Hides or shows the sampler as an output: its label, mix label, cells and monitor button. The
// Samples input column stays visible, since the Mini can route audio through it.
void RoutingTable::updateMiniLayout()
{
    const bool shown = ! isMiniConnected();
    outputLabels[samplerRow]->setVisible (shown);
    mixLabels[samplerRow]->setVisible (shown);
    for (auto& cell : cells[samplerRow])
        cell->setVisible (shown);
    showMonitorButtons();
    repaint();
}

void RoutingTable::showMonitorButtons()
{
    for (int row = 0; row < rowCount; ++row)
    {
        // True for rows 0 to 3 on any device. With the Mini in submix mode four monitor buttons
        // are therefore shown, and outside submix mode none.
        const bool samplerShown = row != samplerRow || ! isMiniConnected();
        monitorButtons[(size_t) row]->setVisible (submix && samplerShown);
    }
}

void RoutingTable::paint (juce::Graphics& g)
{
    auto font = appRegularFont;
    font.setHeight ((float) scaledLength (14.0f * 1.3333334f));
    font.setExtraKerningFactor (0.1f);

    // Spans the eight columns exactly: 8 times 110 less the last gap of 4 is 876. The left edge
    // moves from 147 to 229 in submix mode, the same 82 as columnShift in resized(); change them
    // together.
    const juce::Rectangle<int> inputBand (scaledLength (submix ? 229.0f : 147.0f), 0, scaledLength (876.0f),
                                          scaledLength (33.0f));
    g.setColour (bandColour);
    g.fillRect (inputBand);
    g.setColour (labelText);
    g.setFont (font);
    g.drawText (translateText ("INPUTS"), inputBand, juce::Justification::centred);

    paintOutputBand (g, font);
    paintMonitorHighlight (g);
}

// The text is drawn level into an image of its own, which is then turned as a whole.
void RoutingTable::paintOutputBand (juce::Graphics& g, const juce::Font& font)
{
    juce::Image band (juce::Image::ARGB, scaledLength (140.0f), scaledLength (33.0f), true);
    {
        // The inner scope ends this context before the image is used, so that its drawing is
        // complete by then.
        juce::Graphics bandGraphics (band);
        bandGraphics.fillAll (bandColour);
        bandGraphics.setColour (labelText);
        bandGraphics.setFont (font);
        bandGraphics.drawText (translateText ("OUTPUTS"), band.getBounds(), juce::Justification::centred);
    }
    // Rotated a quarter turn back, so that the text reads upwards beside the rows.
    g.drawImageTransformed (band, juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                                      .translated (0.0f, (float) scaledLength (215.0f)));
}

// Frames the row being monitored, read from the model at each paint so that no copy of it can go
// stale.
void RoutingTable::paintMonitorHighlight (juce::Graphics& g)
{
    const auto monitorTree = submixerTree.getChildWithName (Ids::monitorTree);
    const int monitored = monitorTree.isValid() ? (int) monitorTree.getProperty (Ids::monitoredOutput, 0) : 0;
    // 0 stands for the headphones themselves and gets no frame. The test also keeps an
    // out-of-range value from indexing rowTexts.
    if (monitored < 1 || monitored > 4)
        return;
    // The frame starts one unit above the row and is 34 high. For the stream row it runs from 110
    // to 144, around components that run from 111 to 143.
    const float y = (float) scaledLength ((float) rowTexts[monitored].y - 1.0f) + 0.5f;
    g.setColour (highlightColour);
    g.drawRect (juce::Rectangle<float> ((float) scaledLength (36.0f) + 0.5f, y, (float) scaledLength (189.0f),
                                        (float) scaledLength (34.0f)),
                1.0f);
}

// Places everything from unscaled coordinates, each scaled on its own. The fonts are set here too,
// so that they follow a new scale.
void RoutingTable::resized()
{
    const auto s = [] (int n) { return scaledLength ((float) n); };
    // Room for the monitor button (32) and the mix label (50) that submix mode puts in front of
    // the cells.
    const int columnShift = submix ? 82 : 0;
    for (size_t row = 0; row < (size_t) rowCount; ++row)
    {
        // Row 1 has two lines of text and gets the smaller font.
        outputLabels[row]->setFont (labelFont (row == 1 ? 13.0f : 14.0f));
        const int y = rowTexts[row].y;
        // Without submix mode the sampler label starts at the left edge. The OUTPUTS band ends at
        // 215, above this row at 235, and the label still ends at 143 like the others.
        if (row == (size_t) samplerRow && ! submix)
            outputLabels[row]->setBounds (s (0), s (y), s (143), s (32));
        else
            outputLabels[row]->setBounds (s (submix ? 69 : 37), s (y), s (106), s (32));
        mixLabels[row]->setBounds (s (submix ? 175 : 143), s (y), s (50), s (32));
        // Centred in the mix label: 13 + 24 + 13 is its width of 50, and 6 + 20 + 6 its height of
        // 32.
        icons[row]->setBounds (s (13), s (6), s (24), s (20));
        monitorButtons[row]->setBounds (s (37), s (y), s (32), s (32));
        // Columns are 110 apart with cells 106 wide. Column 3 starts at 147 + 330 = 477, or at 559
        // in submix mode.
        for (size_t column = 0; column < (size_t) columnCount; ++column)
            cells[row][column]->setBounds (s (147 + 110 * (int) column + columnShift), s (y), s (106), s (32));
    }
    for (size_t column = 0; column < (size_t) columnCount; ++column)
    {
        inputLabels[column]->setFont (labelFont (14.0f));
        inputLabels[column]->setBounds (s (147 + 110 * (int) column + columnShift), s (37), s (106), s (34));
    }
}
