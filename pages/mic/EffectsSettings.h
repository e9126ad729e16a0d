#pragma once

#include "EffectComponent.h"
#include "HardtuneEffectComponent.h"

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/StaticItemListComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

// The EFFECTS page: the list of the six effect banks beside a scrolling strip of the seven effect
// blocks, which show and edit the selected bank. It only reads and writes the model; the bridge
// sends the changes, and the device picture shows the active bank.
class EffectsSettings : public juce::Component,
                        public juce::ChangeListener,
                        public juce::Slider::Listener,
                        public juce::ValueTree::Listener,
                        public InteractiveDeviceImageConsumer
{
public:
    // Asked for the name of an unnamed bank before it is saved: true with the name when confirmed.
    using NamePrompt = std::function<bool (juce::String& name)>;
    // Shows the bank's menu and answers the chosen item id, 0 when dismissed.
    using MenuRunner = std::function<int (juce::PopupMenu& menu)>;

    explicit EffectsSettings (std::shared_ptr<juce::ValueTree> modelRoot);
    ~EffectsSettings() override;

    void selectBank (int index);
    int getContentWidth() const;

    void renameBank (int bank, const juce::String& dialogTitle);
    void swapBanks (int draggedBank, int targetBank);
    void saveBankToLibrary (int bank);
    void loadPresetIntoBank (const juce::String& fileText, int bank);
    void applyStylePreset (const juce::var& style, juce::ValueTree bankTree);

    // The whole number after "effects" in a bank name such as "effects3"; 0 unless it is 1 to 6.
    static int bankNumberOf (const juce::String& bankName);

    StaticItemListComponent& getPresetList() noexcept { return presetList; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    EffectComponent& getBlock (const juce::String& group);
    juce::ValueTree getBankTree (const juce::String& group) const;
    juce::DialogWindow* getRenameWindow() const noexcept { return renameWindow; }

    NamePrompt namePrompt;
    MenuRunner menuRunner;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

private:
    juce::ValueTree bankRoot (int bank) const;
    juce::String bankName (int bank) const;
    int activeBank() const;
    bool hardtuneIsOn() const;
    void applyPitchStep (bool hardtuneOn);
    void setItemName (int bank, const juce::String& name);
    void setElementStatesFrom (const std::function<juce::String (const juce::String& group)>& stateText);
    void handlePresetList();
    void handleBlock (EffectComponent& block);
    void showBankMenu (int bank);
    void layOutStrip();
    int listColumnX() const;

    std::shared_ptr<juce::ValueTree> root;
    std::map<juce::String, juce::ValueTree> bankTrees;
    juce::ValueTree selectionContext;
    const juce::StringArray groupNames;
    juce::Component::SafePointer<juce::DialogWindow> renameWindow;
    juce::Label presetLabel { "presetLabel", {} };
    StaticItemListComponent presetList;
    juce::Viewport viewport { "viewport" };
    juce::Component content;
    EffectComponent reverbSettings, pitchSettings, echoSettings, genderSettings, megaphoneSettings, robotSettings;
    HardtuneEffectComponent hardtuneSettings;
    const juce::Identifier bankPropertyId { "selectedEffectBank" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsSettings)
};
