/*
 * Binds a two-item area list and a colour picker to the lighting model. A list change points
 * areaTree at the matching child of the model and shows its colour0 in the picker. A picker change
 * writes the colour back to that tree, or, when the globalColour child is bound, also walks over
 * the children of the model. Changes made elsewhere arrive through the ValueTree listener, which
 * updates the picker or enables and disables the controls. The page excludes itself from
 * notifications of its own writes, so they do not come back as updates.
 */
#include "GlobalColourConfig.h"

#include "ColourText.h"
#include "DeviceWriteHold.h"
#include "GlobalColourRules.h"
#include "LightingElement.h"
#include "LightingFont.h"
#include "LightingPanelsComponent.h"

#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"

namespace
{
const juce::Identifier globalColourType { "globalColour" };
const juce::Identifier globalAnimationTreeType { "animationTree" };
const juce::Identifier globalAnimationModeId { "animationMode" };

// Modes 0, 1 and 2 count as rainbow; 3 or -1, for example, does not.
bool isRainbowMode (int storedMode)
{
    return storedMode >= 0 && storedMode <= 2;
}
} // namespace

GlobalColourConfig::GlobalColourConfig (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette* recentColours,
                                        ColourPalette* predefinedColours)
    : buttonsLabel ("buttonsLabel", translateText ("AREAS")),
      buttonList ("buttonList", translateText ("AREA"), true, true, false, false),
      presetColour1 ("presetColour1", translateText ("COLOR"), recentColours, predefinedColours), viewport ("viewport"),
      model (std::move (modelRoot)), areaElementNames { "logoX", "globalColour" },
      ledAnimation (std::make_unique<LedAnimationComponent> (*model))
{
    addAndMakeVisible (viewport);
    // Created up front because a list change binds without creating, and would otherwise find no
    // tree for this area.
    model->getOrCreateChildWithName (globalColourType, nullptr);
    // Listening at the root also delivers property changes from the trees below it, which is how
    // the animation mode is heard.
    model->addListener (this);

    viewportComponent.addAndMakeVisible (buttonList);
    buttonList.addChangeListener (this);
    // Keep the items in the order of areaElementNames, since the selected index picks the tree: 0
    // is logoX, 1 is globalColour.
    buttonList.addItem ("accents", translateText ("Accent"));
    buttonList.addItem ("global", translateText ("Global"));
    buttonList.setTitleTooltip (
        translateText ("Lighting settings that do not relate to any particular section but the device as a whole"));
    buttonList.setItemTooltip ("accents", translateText ("Controls the color of the \"X\" in the Ravix logo and the "
                                                         "\"cheek lights\" that come from inside the device."));
    buttonList.setItemTooltip (
        "global", translateText ("Allows you to set the color of all lighting in the product at once. This can be a "
                                 "good jumping off point when creating a new profile. Note that changing your global "
                                 "lighting will also change the off option to \"Dim Active Color\" for all buttons."));

    viewportComponent.addAndMakeVisible (presetColour1);
    presetColour1.addChangeListener (this);
    presetColour1.setTitleTooltip (translateText ("Sets the \"main\" color of the cough/bleep buttons. This is the "
                                                  "color shown when the buttons are active."));

    viewportComponent.addAndMakeVisible (buttonsLabel);
    buttonsLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    buttonsLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    buttonsLabel.setJustificationType (juce::Justification::centred);

    viewportComponent.addAndMakeVisible (*ledAnimation);

    // False leaves ownership here: viewportComponent is a member, so the viewport must not delete
    // it.
    viewport.setViewedComponent (&viewportComponent, false);
    viewport.setScrollBarThickness (6);
    for (auto* bar : { &viewport.getHorizontalScrollBar(), &viewport.getVerticalScrollBar() })
        bar->setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));

    bindSelectedArea();
}

GlobalColourConfig::~GlobalColourConfig()
{
    // Detach the content while both members still exist.
    viewport.setViewedComponent (nullptr, false);
    model->removeListener (this);
    areaTree.removeListener (this);
    buttonList.removeChangeListener (this);
    presetColour1.removeChangeListener (this);
}

void GlobalColourConfig::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    presetColour1.setInteractiveDeviceImage (image);
}

void GlobalColourConfig::visibilityChanged()
{
    // Acts only when the page is shown and an image has been set; hiding the page leaves the image
    // alone.
    if (isVisible() && deviceImage != nullptr)
    {
        deviceImage->clearSelection();
        deviceImage->showSelectionMask ({});
    }
}

void GlobalColourConfig::bindArea (int index, bool create)
{
    // JUCE keeps listeners on the ValueTree object, so the page is removed before areaTree is
    // reassigned and added again afterwards. Without create, a missing child yields an invalid
    // tree, which writeChosenColour tests for.
    areaTree.removeListener (this);
    const auto name = areaElementNames[index];
    areaTree = create ? model->getOrCreateChildWithName (name, nullptr) : model->getChildWithName (name);
    areaTree.addListener (this);
}

void GlobalColourConfig::bindSelectedArea()
{
    bindArea (buttonList.selectedIndex, true);
}

void GlobalColourConfig::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &buttonList)
    {
        bindArea (buttonList.selectedIndex, false);
        presetColour1.setColour (ColourText::read (LightingElement::value (areaTree, "colour0", "0")), false);
    }
    else if (source == &presetColour1)
    {
        writeChosenColour();
    }
}

void GlobalColourConfig::writeChosenColour()
{
    if (! areaTree.isValid())
        return;
    const auto colourText = ColourText::write (presetColour1.getColour());
    if (areaTree.getType() == globalColourType)
        writeGlobalColour (colourText);
    else
        areaTree.setPropertyExcludingListener (this, LightingElement::property (areaTree, "colour0"), colourText,
                                               nullptr);
}

void GlobalColourConfig::writeGlobalColour (const juce::String& colourText)
{
    // The hold must be a named local: a temporary would end with this statement, while this one
    // lasts until the loop below is done.
    const DeviceWriteHold hold (*this);
    const auto fullSize = UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0)
                          == kelva::dice::kProductIdFull;
    areaTree.setPropertyExcludingListener (this, LightingElement::property (areaTree, "colour0"), colourText, nullptr);

    const auto chosen = presetColour1.getColour();
    for (auto child : *model)
    {
        const auto offStyle = LightingElement::property (child, "offStyle");
        // The hasProperty test keeps children without an off style from gaining one.
        if (child.hasProperty (offStyle))
            child.setPropertyExcludingListener (this, offStyle, "DIMMED", nullptr);
        // Called after the offStyle write, so the rules receive a child that already holds DIMMED.
        // Keys and values are matched by index.
        const auto writes = GlobalColourRules::writesFor (child, fullSize, chosen);
        for (int i = 0; i < writes.size(); ++i)
            child.setPropertyExcludingListener (this, writes.getAllKeys()[i], writes.getAllValues()[i], nullptr);
    }
}

void GlobalColourConfig::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Both model and areaTree carry this listener, so one outside change to the bound tree can
    // arrive twice; the second call just sets the same colour again.
    if (tree == areaTree && property.toString().contains ("colour0"))
    {
        presetColour1.setColour (ColourText::read (tree[property]), false);
    }
    else if (tree.getType() == globalAnimationTreeType && property == globalAnimationModeId)
    {
        // Mode 2 disables the list and the picker, mode 3 enables both.
        const auto enabled = ! isRainbowMode ((int) tree[property]);
        buttonList.setEnabled (enabled);
        presetColour1.setEnabled (enabled);
    }
}

void GlobalColourConfig::resized()
{
    buttonsLabel.setFont (fontWithScaledHeight (16.0f, 0.1f));
    viewportComponent.setBounds (LightingPanelsComponent::scaled ({ 0, 0, 932, 287 }));
    // Needs the content size set just above. If the content is 932 wide, a page of 1000 gets a 932
    // viewport at x 34, while a page of 800 gets 800 at x 0 and scrolls sideways.
    const auto width = juce::jmin (getWidth(), viewportComponent.getWidth());
    viewport.setBounds ((int) ((float) (getWidth() - width) * 0.5f), 0, width, getHeight());

    // Design units before scaling: the left panel spans 0 to 460 and the animation 472 to 932. The
    // list ends at 224 and the picker starts at 236, the same gap of 12.
    const std::pair<juce::Component*, juce::Rectangle<int>> layout[] = { { &buttonsLabel, { 0, 11, 460, 22 } },
                                                                         { &buttonList, { 24, 44, 200, 229 } },
                                                                         { &presetColour1, { 236, 44, 200, 229 } },
                                                                         { ledAnimation.get(), { 472, 0, 460, 287 } } };
    for (const auto& [control, design] : layout)
        control->setBounds (LightingPanelsComponent::scaled (design));
}
