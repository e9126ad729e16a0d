/*
 * Holds the sampler page's controls together with two separate notions of a bank: the one being
 * edited, bankTree, and the one the selected context names, currentBank. Edits always aim at the
 * first, and reach the pads only when both agree. The fixed name lists tie list rows to children
 * of the model.
 */
#pragma once

#include "ColourSelectionManager.h"
#include "SamplerStyleViewportComponent.h"

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/StaticItemListComponent.h"

#include <functional>
#include <memory>

// The lighting page of the full-size model's sampler: per sample bank the colour of its button
// while selected (also the colour of loaded pads), its look while not selected and the colour of
// an empty pad. The pads follow the bank that the device shows; one user action reaches the
// device as one batch.
class SamplerStyle : public juce::Component,
                     public juce::ValueTree::Listener,
                     public juce::ChangeListener,
                     public juce::Button::Listener,
                     public InteractiveDeviceImageConsumer
{
public:
    using SamplerStyleViewportComponent = ::SamplerStyleViewportComponent;

    SamplerStyle (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette* recentColours,
                  ColourPalette* predefinedColours);
    ~SamplerStyle() override;

    void visibilityChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button*) override;
    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;

    StaticItemListComponent& getBankList() noexcept { return bankList; }
    ColourSelectionManager& getBankColour1() noexcept { return bankColour1; }
    StaticItemListComponent& getBankOffOptions() noexcept { return bankOffOptions; }
    ColourSelectionManager& getBankColour2() noexcept { return bankColour2; }
    ColourSelectionManager& getButtonEmptyColour() noexcept { return buttonEmptyColour; }
    juce::ToggleButton& getApplyToAllToggle() noexcept { return applyToAllToggle; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    SamplerStyleViewportComponent& getViewportComponent() noexcept { return viewportComponent; }
    const juce::ValueTree& getBankTree() const noexcept { return bankTree; }
    // May differ from the type of getBankTree(), as a pick in the list rebinds the tree but does
    // not set this name.
    const juce::String& getCurrentBank() const noexcept { return currentBank; }

private:
    void selectBank();
    void showOffStyle (const juce::String& offStyle, bool announceInactiveColour);

    void writeActiveColour();
    void writeInactiveColour();
    void chooseInactiveOption();
    void writeEmptyColour();
    void copyBoundBankToAll();

    bool boundBankIsCurrent() const;
    void write (juce::ValueTree tree, const juce::String& word, const juce::var& value);
    void writePads (const juce::String& word, const juce::String& text);
    void writeBanks (const std::function<void (juce::ValueTree&)>& writes);

    // Shared ownership keeps the root alive for as long as the page uses it.
    std::shared_ptr<juce::ValueTree> model;
    // A handle to the model's own node, not a copy of its data. It is invalid while the model has
    // no such bank.
    juce::ValueTree bankTree;
    juce::ValueTree selectedContextTree;
    juce::Label bankLabel;
    StaticItemListComponent bankList;
    ColourSelectionManager bankColour1;
    StaticItemListComponent bankOffOptions;
    ColourSelectionManager bankColour2;
    // Starts at the first bank, matching the first row of bankList, until the selected context
    // names another.
    juce::String currentBank { "sampleBankA" };
    ColourSelectionManager buttonEmptyColour;
    juce::Viewport viewport;
    SamplerStyleViewportComponent viewportComponent;
    // Indexed by the row of bankList and also used as child names in the model, so row 2 means
    // "sampleBankC". Names and rows must be reordered together.
    juce::StringArray bankNames { "sampleBankA", "sampleBankB", "sampleBankC" };
    // The children that writePads fills; the clear button receives the same colours as the four
    // pads.
    juce::StringArray padNames { "sampleTopLeft", "sampleTopRight", "sampleBottomLeft", "sampleBottomRight",
                                 "sampleClear" };
    juce::ToggleButton applyToAllToggle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerStyle)
};
