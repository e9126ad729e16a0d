/*
 * Keeps the controls of the animation panel and one subtree of the model in step, in both
 * directions. A user's change comes in through changeListenerCallback or sliderValueChanged and
 * goes out through write, which leaves this component out of the notification. A change made
 * elsewhere arrives in valueTreePropertyChanged and is shown without being written back by the
 * sliders or the list. The stored mode number, looked up in modes(), decides which controls are
 * enabled, and the product id in the user settings decides whether Ripple is offered.
 */
#include "LedAnimationComponent.h"

#include "LightingFont.h"
#include "LightingPanelsComponent.h"

#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "ui/lookandfeel/SettingsFaderLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
// LightingConfig watches the same tree type and mode property under these names, so a renaming has
// to be made in both places.
const juce::Identifier animationTreeType { "animationTree" };
const juce::Identifier animationModeId { "animationMode" };
const juce::Identifier mod1Id { "mod1" };
const juce::Identifier mod2Id { "mod2" };
const juce::Identifier mod3Id { "mod3" };
const juce::Colour animationTextColour { 0xffd7d7d7 };
const juce::Colour animationDisabledTextColour { 0x7fd7d7d7 };
const juce::Colour animationDisabledCover { 0x7f2d3230 };
} // namespace

const std::array<LedAnimationComponent::Mode, LedAnimationComponent::modeCount>& LedAnimationComponent::modes()
{
    // List order differs from the stored numbers: row 1 stores 0, row 2 stores 2 and row 3 stores
    // 1. Convert between them through this table, and keep rippleIndex equal to the position of
    // the Ripple row.
    static const std::array<Mode, modeCount> table { {
        { "None", "None", 5, false, false, false },
        { "RainbowRetro", "Rainbow Retro", 0, true, false, false },
        { "RainbowBright", "Rainbow Bright", 2, true, true, true },
        { "RainbowDark", "Rainbow Dark", 1, true, true, true },
        { "Simple", "Simple", 3, true, false, true },
        { "Ripple", "Ripple", 4, true, true, false },
    } };
    return table;
}

int LedAnimationComponent::positionOfStoredMode (int storedMode)
{
    // A linear search: stored mode 5 gives position 0, and a number that is in no row, such as 9,
    // gives -1.
    for (int i = 0; i < modeCount; ++i)
        if (modes()[(size_t) i].storedMode == storedMode)
            return i;
    return -1;
}

LedAnimationComponent::LedAnimationComponent (juce::ValueTree& modelRoot)
    : model (modelRoot), title ("Title", translateText ("ANIMATIONS")),
      waterfall (translateText ("WATERFALL SETTINGS"), 22.0f, 4.0f),
      modeList ("AnimationModes", translateText ("ANIMATION MODE"), true, true, false, false),
      mod1Label ("mod1Label", translateText ("GRADIENT MOD 1")),
      mod2Label ("mod2Label", translateText ("GRADIENT MOD 2"))
{
    mod1Slider.setName ("gradientMod1");
    UserSettings::get().addChangeListener (this);
    // Creating the child when the model lacks it gives the listener and write a valid tree from
    // the start.
    animationTree = model.getOrCreateChildWithName (animationTreeType, nullptr);
    animationTree.addListener (this);

    addAndMakeVisible (modeList);
    addAndMakeVisible (title);
    addAndMakeVisible (waterfall);

    readProductId();
    // Rows go in by table order, so a selected index can be used directly as an index into
    // modes().
    for (const auto& mode : modes())
        modeList.addItem (mode.itemName, translateText (mode.text));
    if (productId == kelva::dice::kProductIdMini)
        modeList.hideItem (rippleIndex);

    title.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    title.setColour (juce::Label::textColourId, animationTextColour);
    title.setJustificationType (juce::Justification::centred);

    modeList.addChangeListener (this);

    for (auto [slider, label] : { std::pair { &mod1Slider, &mod1Label }, std::pair { &mod2Slider, &mod2Label } })
    {
        addAndMakeVisible (slider);
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setLookAndFeel (SettingsFaderLookAndFeel::getInstance());
        slider->setRange (0.0, 100.0, 1.0);
        slider->setTextBoxStyle (juce::Slider::TextBoxBelow, true, 100, 22);
        slider->addListener (this);
        label->attachToComponent (slider, false);
    }

    waterfall.addChangeListener (this);

    // The range has to be set first, because a slider limits its value to its range. No
    // notification is sent, so opening the panel writes nothing to the model.
    mod1Slider.setValue ((int) animationTree.getProperty (mod1Id, 0), juce::dontSendNotification);
    mod2Slider.setValue ((int) animationTree.getProperty (mod2Id, 0), juce::dontSendNotification);
}

LedAnimationComponent::~LedAnimationComponent()
{
    UserSettings::get().removeChangeListener (this);
    modeList.removeChangeListener (this);
    mod1Slider.removeListener (this);
    mod2Slider.removeListener (this);
    waterfall.removeChangeListener (this);
    animationTree.removeListener (this);
}

void LedAnimationComponent::readProductId()
{
    productId = UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0);
}

void LedAnimationComponent::updateControlsForMode (int storedMode)
{
    readProductId();
    const auto position = positionOfStoredMode (storedMode);
    // A mode number that is in no row leaves the controls enabled or disabled as they were.
    if (position < 0)
        return;
    // Ripple changes the controls only when the last connected device was the full-size one.
    if (position == rippleIndex && productId != kelva::dice::kProductIdFull)
        return;
    const auto& mode = modes()[(size_t) position];
    mod1Slider.setEnabled (mode.usesMod1);
    mod2Slider.setEnabled (mode.usesMod2);
    waterfall.setEnabled (mode.usesWaterfall);
}

void LedAnimationComponent::write (const juce::Identifier& property, const juce::var& value)
{
    // Other listeners of the tree still hear the change, but this component does not, so callers
    // must update their own controls. The null undo manager keeps the change out of any undo
    // history.
    if (animationTree.isValid())
        animationTree.setPropertyExcludingListener (this, property, value, nullptr);
}

void LedAnimationComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A tree listener also hears about changes in subtrees, which are ignored here.
    if (tree != animationTree)
        return;
    if (property == animationModeId)
    {
        // Going through text accepts the mode both as a number and as a string.
        const auto storedMode = tree[property].toString().getIntValue();
        // An unknown mode gives -1, which is raised to 0 and so shows as "None"; stored mode 4
        // gives position 5, Ripple.
        modeList.selectItem (juce::jmax (0, positionOfStoredMode (storedMode)), juce::dontSendNotification);
        updateControlsForMode (storedMode);
    }
    else if (property == mod1Id || property == mod2Id)
    {
        (property == mod1Id ? mod1Slider : mod2Slider).setValue ((int) tree[property], juce::dontSendNotification);
    }
    else if (property == mod3Id)
    {
        waterfall.setDirection ((int) tree[property]);
    }
}

void LedAnimationComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &modeList)
    {
        // An index outside the table, such as -1, must not reach the lookup below.
        if (! juce::isPositiveAndBelow (modeList.selectedIndex, modeCount))
            return;
        const auto storedMode = modes()[(size_t) modeList.selectedIndex].storedMode;
        write (animationModeId, storedMode);
        // Called directly because write keeps the tree's notification from coming back here.
        // Selecting row 3 stores 1 and enables both sliders and the waterfall.
        updateControlsForMode (storedMode);
    }
    else if (source == &waterfall)
    {
        write (mod3Id, waterfall.getDirection());
    }
    else if (source == &UserSettings::get())
    {
        readProductId();
        showModesForProduct();
    }
}

void LedAnimationComponent::showModesForProduct()
{
    if (productId == kelva::dice::kProductIdMini)
        modeList.hideItem (rippleIndex);
    else
        modeList.showAllItems();
}

void LedAnimationComponent::sliderValueChanged (juce::Slider* slider)
{
    // The value is stored as a double and cast to int when read back. Only the two mod sliders
    // register this listener, so any slider but the first is the second.
    write (slider == &mod1Slider ? mod1Id : mod2Id, slider->getValue());
}

void LedAnimationComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (LightingPanelsComponent::panelColour));
    g.fillRect (paintedBounds);
    // Label colours are set on each paint, so they follow the enablement of their sliders without
    // a handler of their own.
    for (auto [slider, label] : { std::pair { &mod1Slider, &mod1Label }, std::pair { &mod2Slider, &mod2Label } })
    {
        const auto enabled = slider->isEnabled();
        if (! enabled)
        {
            g.setColour (animationDisabledCover);
            g.fillRect (slider->getBounds());
        }
        label->setColour (juce::Label::textColourId, enabled ? animationTextColour : animationDisabledTextColour);
    }
}

void LedAnimationComponent::resized()
{
    paintedBounds = getLocalBounds();
    title.setFont (fontWithScaledHeight (16.0f, 0.1f));
    for (auto* label : { &mod1Label, &mod2Label })
        label->setFont (fontWithScaledHeight (14.0f, 0.05f));
    // Sized by the scale, so that a new scale makes the value boxes (and their fonts) anew.
    for (auto* slider : { &mod1Slider, &mod2Slider })
        slider->setTextBoxStyle (juce::Slider::TextBoxBelow, true, scaledLength (100.0f), scaledLength (22.0f));
    title.setBounds (LightingPanelsComponent::scaled ({ 0, 11, 460, 22 }));
    modeList.setBounds (LightingPanelsComponent::scaled ({ 24, 44, 200, 229 }));
    // The labels get no bounds here, as each is attached above its slider and moves with it. The
    // first slider ends at 66 + 44 = 110 and the second starts at 132, which leaves 22 design
    // units for the second label.
    mod1Slider.setBounds (LightingPanelsComponent::scaled ({ 236, 66, 200, 44 }));
    mod2Slider.setBounds (LightingPanelsComponent::scaled ({ 236, 132, 200, 44 }));
    waterfall.setBounds (LightingPanelsComponent::scaled ({ 236, 199, 200, 77 }));
}
