#pragma once

#include "ChannelMixer.h"
#include "MixAssignment.h"
#include "MixAssignmentOwner.h"

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "pages/mic/DSPComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

// The MIXER page: in one scrolling row the mix assignment panel (submix mode only), the INPUTS
// row with the A and B view buttons and the "Submixes" switch, the BLEEP and the OUTPUTS panels.
// It reads and writes the model only; the input strips also send their levels themselves.
class ChannelSettings : public juce::Component,
                        public juce::ChangeListener,
                        public juce::Slider::Listener,
                        public juce::ValueTree::Listener,
                        public InteractiveDeviceImageConsumer,
                        public juce::ActionListener,
                        public juce::Button::Listener,
                        public MixAssignmentOwner
{
public:
    explicit ChannelSettings (juce::ValueTree modelRoot);
    ~ChannelSettings() override;

    // Defaults for levels, routing and links, written before a profile load merges its trees.
    void refreshMixerState();
    void setSubmixMode (bool on);
    void refreshRoutingToggles (int monitorIndex) override;
    void setMixerProperty (const juce::String& name, int value, int mix);
    void onLevelChanged (const juce::String& name, int value, int mix);

    // The input strips' writes, unheard by the page itself.
    // The moved mix's level first, then the other's; a level the model holds already is skipped.
    void writeInputLevels (const juce::Identifier& levelProperty, int movedMix, int movedLevel, int otherLevel);
    void writeInputLevel (const juce::Identifier& levelProperty, int mix, int level);
    void writeLinkState (const juce::Identifier& linkProperty, bool linked, const juce::Identifier& ratioProperty,
                         double ratio);

    // The level each fader source position of the device sets, in the device's order.
    static juce::StringArray getFaderSourceLevelNames();
    static bool isMiniLastConnected();

    bool isSubmixMode() const noexcept { return submixMode; }
    ChannelMixer& getChannelMixer() noexcept { return *channelMixer; }
    MixAssignment& getMixAssignment() noexcept { return *mixAssignment; }
    DSPComponent& getOutputsPanel() noexcept { return *outputsPanel; }
    DSPComponent& getBleepPanel() noexcept { return *bleepPanel; }
    juce::TextButton& getViewButton (int mix) noexcept { return mix == 0 ? mixAButton : mixBButton; }
    juce::ToggleButton& getSubmixToggle() noexcept { return *submixToggle; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getViewportContent() noexcept { return viewportComponent; }

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void actionListenerCallback (const juce::String&) override {}
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    class ChannelSettingsViewportComponent : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override {}
    };

    void setUpViewButtons();
    void fillOutputsPanel();
    void fillBleepPanel();
    void seedSubmixLevels();
    void resetLevels();
    void resetRouting();
    void resetLinks();
    void leaveMicMonitorOfSubmixMode();
    int monitoredOutput() const;

    juce::Viewport viewport;
    ChannelSettingsViewportComponent viewportComponent;
    juce::ValueTree root;
    std::unique_ptr<MixAssignment> mixAssignment;
    std::unique_ptr<ChannelMixer> channelMixer;
    std::unique_ptr<DSPComponent> outputsPanel, bleepPanel;
    juce::TextButton mixAButton { "mixAButton" }, mixBButton { "mixBButton" };
    std::unique_ptr<juce::ToggleButton> submixToggle;
    juce::ValueTree mixerTree, globalTree, contextTree, dspTree, coughTree, submixerTree, linkingTree, monitorTree,
        mixRoutingTree, muteTree, faderTree;
    bool submixMode = false;
    // MIC MONITOR as the user left it when submix mode set it to full.
    std::optional<int> micMonitorBeforeSubmix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelSettings)
};
