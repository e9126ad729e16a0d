#pragma once

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/StaticItemListComponent.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The cough button half of the CONFIGURE tab: whether the cough button mutes while held or
// toggles, and to which outputs it mutes the mic. Both live as list indexes in the cough
// button's element tree "muteChat", which device control takes to the device.
class CoughSwearSettings : public juce::Component,
                           public juce::ChangeListener,
                           public juce::ValueTree::Listener,
                           public InteractiveDeviceImageConsumer
{
public:
    // The frame of the two lists, with the page title.
    class CoughMuteSettingsViewportComponent : public juce::Component
    {
    public:
        CoughMuteSettingsViewportComponent();

        const juce::Label& getTitle() const noexcept { return title; }

        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        juce::Label title;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoughMuteSettingsViewportComponent)
    };

    explicit CoughSwearSettings (juce::ValueTree modelRoot);
    ~CoughSwearSettings() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    // Marks the cough button on the picture.
    void visibilityChanged() override;

    StaticItemListComponent& getBehaviourList() noexcept { return coughMuteToggle; }
    StaticItemListComponent& getMuteOptionList() noexcept { return coughMuteSourceSelection; }
    CoughMuteSettingsViewportComponent& getFrame() noexcept { return viewportComponent; }

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    juce::ValueTree root;
    juce::ValueTree coughTree;
    CoughMuteSettingsViewportComponent viewportComponent;
    StaticItemListComponent coughMuteToggle;
    StaticItemListComponent coughMuteSourceSelection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoughSwearSettings)
};
