/*
 * Presents an area list, a colour picker and an animation panel inside one scrolling viewport. The
 * list decides which child of the shared model areaTree refers to, and the picker shows and
 * changes the colour held there. Change messages from both controls and property changes from the
 * model meet in this class, which carries each across to the other side.
 */
#pragma once

#include "ColourSelectionManager.h"
#include "GlobalColourConfigViewportComponent.h"
#include "LedAnimationComponent.h"

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/StaticItemListComponent.h"

#include <memory>

// The lighting page of the device as a whole: the accent colour of the logo, or one colour for
// every light of the device at once; its right half holds the LED animation panel.
class GlobalColourConfig : public juce::Component,
                           public juce::ChangeListener,
                           public juce::ValueTree::Listener,
                           public InteractiveDeviceImageConsumer
{
public:
    using GlobalColourConfigViewportComponent = ::GlobalColourConfigViewportComponent;

    GlobalColourConfig (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette* recentColours,
                        ColourPalette* predefinedColours);
    ~GlobalColourConfig() override;

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    // Creates the selected area's tree if the model lacks it; the picker keeps its current colour.
    void bindSelectedArea();

    StaticItemListComponent& getButtonList() noexcept { return buttonList; }
    ColourSelectionManager& getPresetColour1() noexcept { return presetColour1; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    GlobalColourConfigViewportComponent& getViewportComponent() noexcept { return viewportComponent; }
    LedAnimationComponent& getLedAnimation() noexcept { return *ledAnimation; }
    const juce::ValueTree& getAreaTree() const noexcept { return areaTree; }

private:
    void bindArea (int index, bool create);
    void writeChosenColour();
    void writeGlobalColour (const juce::String& colourText);

    juce::Label buttonsLabel;
    StaticItemListComponent buttonList;
    ColourSelectionManager presetColour1;
    juce::Viewport viewport;
    GlobalColourConfigViewportComponent viewportComponent;
    // Must stay declared before ledAnimation, which is constructed from it.
    std::shared_ptr<juce::ValueTree> model;
    // Invalid after a list change to an area that has no child in the model; colour writes are
    // then skipped.
    juce::ValueTree areaTree;
    // Child names by list index, so the order must match the list items.
    juce::StringArray areaElementNames;
    std::unique_ptr<LedAnimationComponent> ledAnimation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalColourConfig)
};
