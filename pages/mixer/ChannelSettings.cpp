/*
 * Builds the mixer page and keeps its controls and the model trees in step. Changes of the model
 * arrive in valueTreePropertyChanged and move the controls; moves of the controls are written to
 * the trees with this page left out as a listener, so they do not come back as model changes. Mix
 * A levels are kept in mixerTree and mix B levels in submixerTree. Submix mode, entered and left
 * through setSubmixMode, decides whether both mixes and the routing are shown, and resized must
 * follow it because the layout moves.
 */
#include "ChannelSettings.h"

#include "device/control/MixValue.h"
#include "MixerLevel.h"

#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "ui/deviceview/FaderLevelSources.h"
#include "ui/lookandfeel/AnalyticsAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/SettingsFaderLookAndFeel.h"
#include "ui/lookandfeel/SubmixButtonLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
const juce::Identifier globalTreeId { "globalTree" }, faderMeterTreeId { "FaderMeter0" };
const juce::Identifier bleepLevelId { "bleepLevel" };
constexpr const char* bleepSettingKey = "bleepLevel";
// Used when the settings are not open or hold no bleep level yet.
constexpr int defaultBleepLevel = -15;
constexpr int fullLevel = 255;

// Prefixes of property names: "mic" gives "micLevel" for the strip and "micToChat" for a route.
const char* const inputNames[] { "mic", "chat", "music", "game", "console", "lineIn", "system", "sample" };
// The order differs from inputNames (music is third there and fifth here), so the two arrays must
// not be paired by index.
const juce::Identifier* const inputLevels[] { &Ids::micLevel,     &Ids::chatLevel,  &Ids::gameLevel,
                                              &Ids::consoleLevel, &Ids::musicLevel, &Ids::lineInLevel,
                                              &Ids::systemLevel,  &Ids::sampleLevel };
const juce::Identifier* const outputLevels[] { &Ids::lineOutLevel, &Ids::headphoneLevel, &Ids::mic2headphoneSubLevel };
// The stream output is left out here; setSubmixMode gives it a value when it has none.
const juce::Identifier* const resetMixOutputs[] { &Ids::headphone, &Ids::lineout, &Ids::chat, &Ids::sampler };
const juce::Identifier* const allMixOutputs[] { &Ids::headphone, &Ids::stream, &Ids::lineout, &Ids::chat,
                                                &Ids::sampler };

// The routing property of an input to an output; absent counts as routed.
bool isRouted (const juce::ValueTree& mixerTree, const juce::String& input, const char* suffix)
{
    const auto value = mixerTree.getProperty (input + suffix, true);
    // Text is read as a whole number: "1" is routed, while "0" or text that starts with no number
    // is not.
    return value.isString() ? value.toString().getIntValue() != 0 : (bool) value;
}

const char* routeSuffixOf (int monitorIndex)
{
    // Index 0 and any index without a case of its own share the default, so a route name always
    // comes back.
    switch (monitorIndex)
    {
        case 1:
            return "ToStream";
        case 2:
            return "ToLineOut";
        case 3:
            return "ToChat";
        case 4:
            return "ToSampler";
        default:
            return "ToHP";
    }
}
} // namespace

ChannelSettings::ChannelSettings (juce::ValueTree modelRoot) : root (modelRoot)
{
    setName ("ChannelSettings");
    mixAssignment = std::make_unique<MixAssignment> (*this, root);
    channelMixer = std::make_unique<ChannelMixer> (*this);
    outputsPanel = std::make_unique<DSPComponent> ("mic2headphoneSubLevel", "OUTPUTS", false);
    bleepPanel = std::make_unique<DSPComponent> ("bleepLevel", "BLEEP", false);
    viewport.setScrollBarThickness (8);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));

    setUpViewButtons();
    submixToggle = std::make_unique<juce::ToggleButton> ("Submixes");
    submixToggle->setButtonText (translateText ("Submixes"));
    if (auto* look = AnalyticsAdvancedToggleLookAndFeel::getInstance())
        submixToggle->setLookAndFeel (look);
    submixToggle->addListener (this);

    for (juce::Component* child : { (juce::Component*) channelMixer.get(), (juce::Component*) bleepPanel.get(),
                                    (juce::Component*) outputsPanel.get(), (juce::Component*) mixAssignment.get(),
                                    (juce::Component*) submixToggle.get() })
        viewportComponent.addAndMakeVisible (child);
    // Added without being shown, as the A and B buttons belong to submix mode.
    viewportComponent.addChildComponent (mixAButton);
    viewportComponent.addChildComponent (mixBButton);
    mixAssignment->setVisible (false);

    // The tree members refer to the children of the shared root, so a write through them is seen
    // by everyone who listens to that model. A missing child is created here, which leaves later
    // code free to use the trees unchecked.
    mixerTree = root.getOrCreateChildWithName (Ids::mixerTree, nullptr);
    globalTree = root.getOrCreateChildWithName (globalTreeId, nullptr);
    contextTree = root.getOrCreateChildWithName (Ids::selectedContext, nullptr);
    dspTree = root.getOrCreateChildWithName (Ids::dspTree, nullptr);
    coughTree = root.getOrCreateChildWithName (Ids::muteChat, nullptr);
    submixerTree = root.getOrCreateChildWithName (Ids::submixerTree, nullptr);
    linkingTree = submixerTree.getOrCreateChildWithName (Ids::linkingTree, nullptr);
    monitorTree = submixerTree.getOrCreateChildWithName (Ids::monitorTree, nullptr);
    mixRoutingTree = root.getOrCreateChildWithName (Ids::mixRoutingTree, nullptr);
    muteTree = root.getOrCreateChildWithName (Ids::mute1, nullptr);
    faderTree = root.getOrCreateChildWithName (faderMeterTreeId, nullptr);
    // The link and monitor trees are heard through "submixerTree": one call per change.
    for (auto* tree :
         { &mixerTree, &globalTree, &contextTree, &coughTree, &submixerTree, &mixRoutingTree, &muteTree, &faderTree })
        tree->addListener (this);

    // The outputs panel reads its levels from mixerTree, so the trees must be in place before
    // this.
    fillOutputsPanel();
    fillBleepPanel();

    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&viewportComponent, false);

    // These stay last. Their writes call valueTreePropertyChanged at once, and the submix property
    // can lead on to setSubmixMode and resized, which use the panels, buttons and trees set up
    // above.
    resetLevels();
    resetRouting();
    resetLinks();
}

ChannelSettings::~ChannelSettings()
{
    for (auto* tree :
         { &mixerTree, &globalTree, &contextTree, &coughTree, &submixerTree, &mixRoutingTree, &muteTree, &faderTree })
        tree->removeListener (this);
    submixToggle->removeListener (this);
    // Components must let go of a shared look before either of them is destroyed.
    submixToggle->setLookAndFeel (nullptr);
    for (auto* button : { &mixAButton, &mixBButton })
    {
        button->removeListener (this);
        button->removeMouseListener (this);
        button->setLookAndFeel (nullptr);
    }
    // The viewport was told not to own its content, which is a member of this class, so it is
    // detached and not deleted.
    viewport.setViewedComponent (nullptr, false);
}

void ChannelSettings::setUpViewButtons()
{
    const struct
    {
        juce::TextButton& button;
        const char* text;
        juce::uint32 colour;
        const char* tooltip;
    } views[] {
        { mixAButton, "A", 0xff59b1b6, "Toggles on/off view of Mix A Sliders. Right click to only view Mix A Sliders" },
        { mixBButton, "B", 0xffe07c24, "Toggles on/off view of Mix B Sliders. Right click to only view Mix B Sliders" },
    };
    for (const auto& view : views)
    {
        view.button.setButtonText (view.text);
        view.button.addListener (this);
        // Clicks arrive in buttonClicked; listening to the mouse as well lets mouseUp pick out the
        // right button.
        view.button.addMouseListener (this, false);
        for (auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                         juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
            view.button.setColour (id, juce::Colour (view.colour));
        // The button flips its state before buttonClicked runs, which is why a refused change has
        // to be turned back there.
        view.button.setClickingTogglesState (true);
        view.button.setTooltip (translateText (view.tooltip));
        if (auto* look = SubmixButtonLookAndFeel::getInstance())
            view.button.setLookAndFeel (look);
    }
}

void ChannelSettings::fillOutputsPanel()
{
    outputsPanel->addSliderListener (this);
    outputsPanel->addSlider ("LINE OUT", "lineOutLevel", 100.0, 1.0, false, 0, "%");
    outputsPanel->addSlider ("LINE OUT", "lineOutLevel", 100.0, 1.0, true, 0, "%");
    outputsPanel->addSlider ("HEADPHONES", "headphoneLevel", 100.0, 1.0, false, 0, " %");
    outputsPanel->addSlider ("HEADPHONES", "headphoneLevel", 100.0, 1.0, true, 0, " %");
    outputsPanel->addSlider ("MIC MONITOR", "mic2headphoneSubLevel", 100.0, 1.0, false, 0, " %", 50.0);
    outputsPanel->setControlTooltip ("lineOutLevel", translateText ("Controls the Level of the Line output"));
    outputsPanel->setControlTooltip ("headphoneLevel", translateText ("Controls the level of your headphones"));
    outputsPanel->setControlTooltip (
        "mic2headphoneSubLevel",
        translateText ("Controls the level of your mic in your headphones as a percentage of the overall Mic volume"));

    // Saved copies of these two levels are dropped, because the levels shown come from mixerTree.
    if (UserSettings::isOpen())
    {
        UserSettings::get().removeValue ("headphoneLevel");
        UserSettings::get().removeValue ("mic2headphoneSubLevel");
    }
    for (const auto* level : outputLevels)
    {
        // A level missing from the model counts as full, 255.
        const int value = MixerLevel::read (mixerTree.getProperty (*level, fullLevel));
        setMixerProperty (level->toString(), value, 0);
        // A write of an equal value tells no listener, and setMixerProperty leaves this page out
        // anyway. Sending the message by hand makes all listeners take up the starting level.
        mixerTree.sendPropertyChangeMessage (*level);
        outputsPanel->setControlValue (level->toString(), true, MixerLevel::toPercent (value));
    }
}

void ChannelSettings::fillBleepPanel()
{
    bleepPanel->addSliderListener (this);
    bleepPanel->addSlider ("!@#$?*", bleepLevelId.toString(), 100.0, 1.0, false, 0, "%");
    bleepPanel->setControlTooltip (bleepLevelId.toString(), translateText ("Controls the level of the bleep sound"));
    // The bleep level is kept in the user settings, on a scale of its own, and is turned into
    // percent for the slider.
    const int bleep = UserSettings::isOpen() ? UserSettings::get().getIntValue (bleepSettingKey, defaultBleepLevel)
                                             : defaultBleepLevel;
    bleepPanel->setControlValue (bleepLevelId.toString(), false, MixerLevel::percentFromBleep (bleep));
}

juce::StringArray ChannelSettings::getFaderSourceLevelNames()
{
    return FaderLevelSources::names();
}

// False when the settings are not open; with no product saved, the full model is assumed.
bool ChannelSettings::isMiniLastConnected()
{
    return UserSettings::isOpen()
           && UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, kelva::dice::kProductIdFull)
                  == kelva::dice::kProductIdMini;
}

void ChannelSettings::refreshMixerState()
{
    // A reset forgets the level submix mode would have given back.
    micMonitorBeforeSubmix.reset();
    resetLevels();
    resetRouting();
    resetLinks();
}

// Sets the mix A input levels and the outputs to 255, stored as text. Mix B levels in submixerTree
// are not touched.
void ChannelSettings::resetLevels()
{
    for (const auto* level : inputLevels)
        mixerTree.setProperty (*level, juce::String (fullLevel), nullptr);
    for (const auto* level : outputLevels)
        mixerTree.setProperty (*level, juce::String (fullLevel), nullptr);
    // Comes after the levels: if this ends submix mode, leaveMicMonitorOfSubmixMode finds the
    // monitor at 255. As refreshMixerState has already cleared the remembered level, 255 then
    // stays and no older level returns.
    submixerTree.setProperty (Ids::submixMode, 0, nullptr);
}

void ChannelSettings::resetRouting()
{
    for (const auto* output : resetMixOutputs)
        mixRoutingTree.setProperty (*output, MixValue::mixA, nullptr);
    // A second pass, so that listeners hear about outputs that were on mix A already, and hear it
    // with all four set.
    for (const auto* output : resetMixOutputs)
        mixRoutingTree.sendPropertyChangeMessage (*output);
}

// A link with ratio 1.0 is the starting state of every strip. The link and ratio properties are
// the strip's own, so channelMixer must exist by now.
void ChannelSettings::resetLinks()
{
    for (const auto& strip : channelMixer->getStrips())
    {
        linkingTree.setProperty (strip->getLinkProperty(), true, nullptr);
        linkingTree.setProperty (strip->getRatioProperty(), 1.0, nullptr);
    }
}

// Reached from the toggle button and from a change of the model. It does not lay the page out, so
// callers run resized afterwards.
void ChannelSettings::setSubmixMode (bool on)
{
    // Starts from a known state with mix A alone, because the later showMix (1, false) toggles.
    // From here that toggle adds mix B; from an unknown state it could hide it.
    channelMixer->showMix (0, true);
    if (on)
    {
        for (auto* button : { &mixAButton, &mixBButton })
        {
            button->setVisible (true);
            button->setToggleState (true, juce::dontSendNotification);
        }
        channelMixer->showMix (1, false);
        seedSubmixLevels();
        // An existing choice for the stream is kept; a reset does not set this output.
        if (! mixRoutingTree.hasProperty (Ids::stream))
            mixRoutingTree.setProperty (Ids::stream, "1", nullptr);
        mixAssignment->setVisible (true);
        mixAssignment->setSamplerRowHidden (isMiniLastConnected());
        outputsPanel->setSliderVisible ("mic2headphoneSubLevel", false);
        // The level is remembered just on the way in. A second call with the mode already on would
        // otherwise store the 255 written below in place of the user's level.
        if (! submixMode)
            micMonitorBeforeSubmix = MixerLevel::read (mixerTree[Ids::mic2headphoneSubLevel]);
        setMixerProperty ("mic2headphoneSubLevel", fullLevel, 0);
    }
    else
    {
        mixAButton.setVisible (false);
        mixBButton.setVisible (false);
        mixAssignment->setVisible (false);
        outputsPanel->setSliderVisible ("mic2headphoneSubLevel", true);
        leaveMicMonitorOfSubmixMode();
        // Without submixes there is no choice of mix or route to show, so the outputs all go back
        // to one value and the strips all appear routed.
        for (const auto* output : allMixOutputs)
            mixRoutingTree.setProperty (*output, "1", nullptr);
        for (const char* input : inputNames)
            channelMixer->setInputRouted (input, true);
    }
    // Set after the check of the old value above and before refreshRoutingToggles, which returns
    // at once while this is false.
    submixMode = on;
    channelMixer->setSubmixMode (on);
    if (on)
        refreshRoutingToggles (monitoredOutput());
}

void ChannelSettings::leaveMicMonitorOfSubmixMode()
{
    // Submix mode put MIC MONITOR at full; the user's level comes back unless something else
    // (a device fader, a profile) set a level meanwhile.
    const double stored = mixerTree[Ids::mic2headphoneSubLevel].toString().getDoubleValue();
    int level = (int) stored;
    // If the level was 100 before, submix mode stored 255 and 100 comes back here. If a fader has
    // since set 180, then 180 stays. With nothing remembered, the current level is written again.
    if (micMonitorBeforeSubmix.has_value() && level == fullLevel)
        level = *micMonitorBeforeSubmix;
    micMonitorBeforeSubmix.reset();
    setMixerProperty ("mic2headphoneSubLevel", level, 0);
    outputsPanel->setControlValue ("mic2headphoneSubLevel", false, MixerLevel::toPercent (level));
}

// Gives mix B the levels of mix A on first use: 200 in mixerTree becomes 200 in submixerTree, and
// a missing level becomes 128. The micLevel property stands for all eight, so later calls keep
// what the user has set.
void ChannelSettings::seedSubmixLevels()
{
    if (submixerTree.hasProperty (Ids::micLevel))
        return;
    for (const auto* level : inputLevels)
        submixerTree.setProperty (*level, MixerLevel::read (mixerTree.getProperty (*level, "128")), nullptr);
}

int ChannelSettings::monitoredOutput() const
{
    return (int) monitorTree.getProperty (Ids::monitoredOutput, 0);
}

// Shows the routes to one output on the strips: index 3 reads "micToChat" for the mic. Outside
// submix mode the strips stay as setSubmixMode left them, all routed.
void ChannelSettings::refreshRoutingToggles (int monitorIndex)
{
    if (! submixMode)
        return;
    const char* suffix = routeSuffixOf (monitorIndex);
    for (const char* input : inputNames)
        channelMixer->setInputRouted (input, isRouted (mixerTree, input, suffix));
}

// Stores a level as text and leaves this page out of the notice, while other listeners still hear
// it. The bleep level goes to dspTree whatever the mix; for other names a mix besides 0 and 1
// writes nothing.
void ChannelSettings::setMixerProperty (const juce::String& name, int value, int mix)
{
    if (name == bleepLevelId.toString())
        dspTree.setPropertyExcludingListener (this, Ids::BLEEP_LEVEL, juce::String (value), nullptr);
    else if (mix == 0)
        mixerTree.setPropertyExcludingListener (this, name, juce::String (value), nullptr);
    else if (mix == 1)
        submixerTree.setPropertyExcludingListener (this, name, juce::String (value), nullptr);
}

// Shows a level from the model. An output has a single level, so its mix is ignored; other names
// go to the strips, where an unknown one has no effect.
void ChannelSettings::onLevelChanged (const juce::String& name, int value, int mix)
{
    for (const auto* level : outputLevels)
        if (name == level->toString())
        {
            outputsPanel->setControlValue (name, true, MixerLevel::toPercent (value));
            return;
        }
    channelMixer->setInputLevel (name, value, mix);
}

// Writes both mixes of one input, the moved one first. The other mix is 1 - movedMix, so movedMix
// must be 0 or 1.
void ChannelSettings::writeInputLevels (const juce::Identifier& levelProperty, int movedMix, int movedLevel,
                                        int otherLevel)
{
    writeInputLevel (levelProperty, movedMix, movedLevel);
    writeInputLevel (levelProperty, 1 - movedMix, otherLevel);
}

// The cast to int matters: setProperty compares types too, so the number 128 written over the text
// "128" would be reported as a change.
void ChannelSettings::writeInputLevel (const juce::Identifier& levelProperty, int mix, int level)
{
    auto& tree = mix == 0 ? mixerTree : submixerTree;
    // Each change of the model goes to the device: a level it holds already, even as the text
    // of a profile, is none.
    if (tree.hasProperty (levelProperty) && (int) tree[levelProperty] == level)
        return;
    tree.setPropertyExcludingListener (this, levelProperty, level, nullptr);
}

void ChannelSettings::writeLinkState (const juce::Identifier& linkProperty, bool linked,
                                      const juce::Identifier& ratioProperty, double ratio)
{
    linkingTree.setPropertyExcludingListener (this, linkProperty, linked, nullptr);
    // An unlinked strip keeps its last stored ratio, as the value has a meaning just while the
    // levels are linked.
    if (linked)
        linkingTree.setPropertyExcludingListener (this, ratioProperty, ratio, nullptr);
}

// Trees compare equal when they refer to the same node, so the tests below tell which part of the
// model changed. Changes in linkingTree arrive through its parent submixerTree, with the child
// passed as the tree.
void ChannelSettings::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto name = property.toString();
    if (tree == mixerTree || tree == submixerTree)
    {
        const int mix = tree == mixerTree ? 0 : 1;
        if (name.contains ("Level"))
        {
            onLevelChanged (name, MixerLevel::read (tree[property]), mix);
        }
        else if (tree == submixerTree && property == Ids::submixMode)
        {
            const bool on = (bool) submixerTree.getProperty (Ids::submixMode, false);
            setSubmixMode (on);
            // Set without a notification, since the mode has been switched already and
            // buttonClicked would do it again.
            submixToggle->setToggleState (on, juce::dontSendNotification);
            resized();
        }
    }
    else if (tree == linkingTree)
    {
        for (const auto& strip : channelMixer->getStrips())
        {
            if (property == strip->getLinkProperty())
                channelMixer->setInputLinked (property, (bool) tree[property]);
            else if (property == strip->getRatioProperty())
                channelMixer->setInputRatio ((double) tree[property], property);
        }
    }
    else if (tree == globalTree && name.contains ("Level"))
    {
        // Levels from the global tree have no mix of their own and are shown as mix A.
        onLevelChanged (name, MixerLevel::read (tree[property]), 0);
    }
}

void ChannelSettings::sliderValueChanged (juce::Slider* slider)
{
    // The parameter name is held by the slider's parent. A slider that sits in anything else is
    // not handled here.
    auto* owner = dynamic_cast<SettingsSlider*> (slider->getParentComponent());
    if (owner == nullptr)
        return;
    const auto name = owner->getParameterName();
    const double percent = slider->getValue();
    if (name.contains ("headphoneLevel") || name.contains ("lineOutLevel"))
    {
        const auto level = name.contains ("headphoneLevel") ? Ids::headphoneLevel : Ids::lineOutLevel;
        setMixerProperty (level.toString(), MixerLevel::fromOutputPercent (percent), 0);
        // Also passes the new percentage back to the panel's control of that name.
        outputsPanel->setControlValue (level.toString(), true, percent);
    }
    else if (name.contains ("mic2headphoneSubLevel"))
    {
        setMixerProperty ("mic2headphoneSubLevel", MixerLevel::fromOutputPercent (percent), 0);
    }
    else if (name.contains (bleepLevelId.toString()))
    {
        const int bleep = MixerLevel::bleepFromPercent (percent);
        setMixerProperty (bleepLevelId.toString(), bleep, 0);
        bleepPanel->setControlValue (bleepLevelId.toString(), false, percent);
        // The setting is written just when the converted level differs, so small moves that end on
        // the same level cause no write.
        if (UserSettings::isOpen() && UserSettings::get().getIntValue (bleepSettingKey, defaultBleepLevel) != bleep)
            UserSettings::get().setValue (bleepSettingKey, bleep);
    }
}

void ChannelSettings::buttonClicked (juce::Button* button)
{
    if (button == &mixAButton || button == &mixBButton)
    {
        const int mix = button == &mixAButton ? 0 : 1;
        // The click has already flipped the button. When showMix refuses to hide the last mix, the
        // state is flipped back so that the button matches the strips.
        if (! channelMixer->showMix (mix, false))
            button->setToggleState (! button->getToggleState(), juce::dontSendNotification);
        resized();
    }
    else if (button == submixToggle.get())
    {
        const bool on = submixToggle->getToggleState();
        // This page is left out of the notice and calls setSubmixMode itself, so the switch runs
        // once; other listeners still hear the property.
        submixerTree.setPropertyExcludingListener (this, Ids::submixMode, on, nullptr);
        setSubmixMode (on);
        resized();
    }
}

void ChannelSettings::mouseUp (const juce::MouseEvent& event)
{
    // An exact match of the flags: a right click with Shift or another key held is ignored. JUCE
    // still reports the released button in mouseUp.
    if (event.mods.getRawFlags() != juce::ModifierKeys::rightButtonModifier)
        return;
    const bool onA = event.eventComponent == &mixAButton;
    if (! onA && event.eventComponent != &mixBButton)
        return;
    // Leaves one mix visible, then sets both buttons to match it, whatever their state was before.
    channelMixer->showMix (onA ? 0 : 1, true);
    mixAButton.setToggleState (onA, juce::dontSendNotification);
    mixBButton.setToggleState (! onA, juce::dontSendNotification);
    resized();
}

void ChannelSettings::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    resized();
}

void ChannelSettings::visibilityChanged()
{
    // A fader strip the user picked on the picture (which brought this page up) stays selected.
    const bool faderStripSelected = contextTree[Ids::selectedID].toString().startsWith ("FaderStrip");
    if (isVisible() && deviceImage != nullptr && ! faderStripSelected)
        deviceImage->selectElement ("FaderStrip0");
    // Routes may have changed while the page was hidden, so the strips are brought up to date
    // here.
    refreshRoutingToggles (monitoredOutput());
}

// Places the parts from left to right, with x as the left edge of the next one. The mix assignment
// panel takes up room just while it is visible, so a change of mode needs a new layout.
void ChannelSettings::resized()
{
    const float s = uiScale;
    const int height = scaledLength (287.0f, s);
    int x = 0;
    if (mixAssignment->isVisible())
    {
        mixAssignment->setBounds (16, 0, scaledLength (266.0f, s), height);
        x = scaledLength (282.0f, s) + 40;
    }
    mixAButton.setBounds (x + 16, scaledLength (10.0f, s), scaledLength (30.0f, s), scaledLength (26.0f, s));
    mixBButton.setBounds (x + 16 + scaledLength (44.0f, s), scaledLength (10.0f, s), scaledLength (30.0f, s),
                          scaledLength (26.0f, s));
    // The row width is worked out in the mixer's resized from the current scale, so this has to
    // run before getRowWidth is read.
    channelMixer->resized();
    channelMixer->setBounds (x, 0, channelMixer->getRowWidth(), height);
    x += channelMixer->getRowWidth() + 24;
    // Sits on top of the mixer row near its right end. If the row starts at 0 and is 800 wide, x
    // is now 824; with a scaled width of 90 the toggle covers 694 to 784.
    submixToggle->setBounds (x - scaledLength (90.0f, s) - 40, scaledLength (15.0f, s), scaledLength (90.0f, s),
                             scaledLength (18.0f, s));
    bleepPanel->setBounds (x, 0, bleepPanel->getPreferredWidth(), height);
    x += bleepPanel->getPreferredWidth() + 24;
    outputsPanel->setBounds (x, 0, outputsPanel->getPreferredWidth(), scaledLength (286.0f, s));
    x += outputsPanel->getPreferredWidth();
    viewportComponent.setBounds (0, 0, x, height);
    // Content narrower than the page is centred: 800 in a width of 1000 starts at 100. Wider
    // content gets the full width from 0 and is scrolled.
    const int viewportWidth = juce::jmin (getWidth(), x);
    viewport.setBounds (juce::roundToInt ((getWidth() - viewportWidth) * 0.5), 0, viewportWidth, getHeight());
}
