#pragma once

#include "EffectComponent.h"

// The hardtune block: an effect block with a HARDTUNE SOURCE list after its sliders, whose
// chosen key ("ALL", "MUSIC", "GAME", "LINEIN", "SYSTEM") the page writes into the bank.
class HardtuneEffectComponent : public EffectComponent
{
public:
    HardtuneEffectComponent (const juce::String& identifier, const juce::String& title, bool hasToggle, bool hasAmount);
    ~HardtuneEffectComponent() override;

    void refreshFromTree (const juce::ValueTree& bankTree) override;
    int getPreferredWidth() const override;

    StaticItemListComponent& getSourceList() noexcept { return sourceList; }

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::String chosenSourceKey { "ALL" };

private:
    static constexpr int sourceColumnWidth = 200;

    StaticItemListComponent sourceList;
    const juce::StringArray sourceKeys { "ALL", "MUSIC", "GAME", "LINEIN", "SYSTEM" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HardtuneEffectComponent)
};
