#pragma once

#include "ColourSelectionManager.h"
#include "EffectStyleViewportComponent.h"

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/StaticItemListComponent.h"

#include <functional>
#include <memory>

// The lighting page of the full-size model's effects area: the six preset buttons, the four
// encoders and the four effect buttons, each section bound to the element chosen in its list.
// It shows the bound elements from the model, follows their changes and writes the user's
// choices into their trees; several elements written by one action leave as one device batch.
class EffectsStyle : public juce::Component,
                     public juce::ChangeListener,
                     public juce::ValueTree::Listener,
                     public juce::Button::Listener,
                     public InteractiveDeviceImageConsumer
{
public:
    using EffectStyleViewportComponent = ::EffectStyleViewportComponent;

    EffectsStyle (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette* recentColours,
                  ColourPalette* predefinedColours);
    ~EffectsStyle() override;

    void visibilityChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void buttonClicked (juce::Button*) override;
    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;

    juce::ToggleButton& getPresetApplyToAll() noexcept { return presetApplyToAll; }
    StaticItemListComponent& getPresetList() noexcept { return presetList; }
    ColourSelectionManager& getPresetColour1() noexcept { return presetColour1; }
    StaticItemListComponent& getPresetOffOption() noexcept { return presetOffOption; }
    ColourSelectionManager& getPresetColour2() noexcept { return presetColour2; }
    juce::ToggleButton& getEncoderApplyToAll() noexcept { return encoderApplyToAll; }
    StaticItemListComponent& getEncoderList() noexcept { return encoderList; }
    ColourSelectionManager& getEncoderColour1() noexcept { return encoderColour1; }
    ColourSelectionManager& getEncoderColour2() noexcept { return encoderColour2; }
    ColourSelectionManager& getEncoderColour3() noexcept { return encoderColour3; }
    juce::ToggleButton& getFxApplyToAll() noexcept { return fxApplyToAll; }
    StaticItemListComponent& getFxList() noexcept { return fxList; }
    ColourSelectionManager& getFxColour1() noexcept { return fxColour1; }
    StaticItemListComponent& getFxOffOption() noexcept { return fxOffOption; }
    ColourSelectionManager& getFxColour2() noexcept { return fxColour2; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    EffectStyleViewportComponent& getViewportComponent() noexcept { return viewportComponent; }
    const juce::ValueTree& getPresetTree() const noexcept { return presetTree; }
    const juce::ValueTree& getEncoderTree() const noexcept { return encoderTree; }
    const juce::ValueTree& getFxTree() const noexcept { return fxTree; }

private:
    // The preset and the effect-button sections work alike: a list, an active picker, an
    // inactive option list, an inactive picker and an "Apply To All" toggle over one bound tree.
    struct ButtonSection
    {
        StaticItemListComponent& list;
        ColourSelectionManager& active;
        StaticItemListComponent& offOption;
        ColourSelectionManager& inactive;
        juce::ToggleButton& applyToAll;
        juce::ValueTree& tree;
        juce::StringArray elementNames;
        bool isPresets;
    };

    void bindSelectedElementTrees();
    void bind (juce::ValueTree& tree, const juce::String& elementName, bool create);
    juce::String presetName() const;

    void selectSection (ButtonSection& section);
    void refresh (ButtonSection& section);
    void refreshEncoders();
    void showChangedProperty (ButtonSection& section, const juce::Identifier& property);

    void writeActiveColour (ButtonSection& section);
    void writeInactiveColour (ButtonSection& section);
    void chooseInactiveOption (ButtonSection& section);
    void writeEncoderColour (bool leftChanged);
    void copyBoundElementToAll (ButtonSection& section);
    void copyBoundEncoderToAll();

    // Applies the writes to the bound tree alone, or with the toggle on to every member of the
    // section that exists, under one device-write hold.
    void writeToTargets (const juce::ValueTree& bound, const juce::StringArray& members, bool toAll,
                         const std::function<void (juce::ValueTree&)>& writes);
    void write (juce::ValueTree& tree, const juce::String& word, const juce::var& value);

    juce::Label presetLabel;
    juce::ToggleButton presetApplyToAll;
    StaticItemListComponent presetList;
    ColourSelectionManager presetColour1;
    StaticItemListComponent presetOffOption;
    ColourSelectionManager presetColour2;
    juce::Label encodersLabel;
    juce::ToggleButton encoderApplyToAll;
    StaticItemListComponent encoderList;
    ColourSelectionManager encoderColour1;
    ColourSelectionManager encoderColour2;
    ColourSelectionManager encoderColour3;
    juce::Label effectsLabel;
    juce::ToggleButton fxApplyToAll;
    StaticItemListComponent fxList;
    ColourSelectionManager fxColour1;
    StaticItemListComponent fxOffOption;
    ColourSelectionManager fxColour2;
    juce::Viewport viewport;
    EffectStyleViewportComponent viewportComponent;
    std::shared_ptr<juce::ValueTree> model;
    juce::ValueTree selectedContextTree;
    juce::ValueTree presetTree;
    juce::ValueTree encoderTree;
    juce::ValueTree fxTree;
    juce::StringArray encoderElementNames;
    juce::StringArray fxElementNames;
    juce::Identifier selectedEffectBankId { "selectedEffectBank" };

    ButtonSection presets { presetList, presetColour1, presetOffOption, presetColour2, presetApplyToAll, presetTree,
                            {},         true };
    ButtonSection effects { fxList, fxColour1, fxOffOption, fxColour2, fxApplyToAll, fxTree, {}, false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsStyle)
};
