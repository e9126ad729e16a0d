#pragma once

#include "MixAssignmentOwner.h"
#include "MonitorButton.h"
#include "RoutingProperty.h"

#include "ui/widgets/TwoStateSwitch.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <memory>

// The MIX ASSIGNMENT panel of the mixer page: per output a switch between Mix A and Mix B and
// a monitor button that lets the user hear the output in the headphones. Monitoring happens
// in the model: the monitored output's routes and mix are copied onto the headphones, and the
// user's own headphones routes and mix wait in "monitorTree" until the headphones are chosen
// again. The monitored output's button pulses, at 60 frames a second while the panel shows.
class MixAssignment : public juce::Component,
                      private juce::Timer,
                      public juce::ValueTree::Listener,
                      public juce::Button::Listener
{
public:
    static constexpr int rowCount = 5;

    MixAssignment (MixAssignmentOwner& owner, juce::ValueTree modelRoot);
    ~MixAssignment() override;

    void setSamplerRowHidden (bool hidden);

    // Rows in monitor-index order: headphones, stream, line out, chat mic, sampler.
    TwoStateSwitch& getMixSwitch (int row) const { return *mixSwitches[(size_t) row]; }
    MonitorButton& getMonitorButton (int row) const { return *monitorButtons[(size_t) row]; }
    juce::Label& getOutputLabel (int row) const { return *outputLabels[(size_t) row]; }
    // The output monitor button that pulses now; null while the headphones are chosen.
    MonitorButton* getPulsingMonitorButton() const;

    // One frame of the pulse.
    void update();
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button*) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

private:
    // Hears the panel appear and disappear with any of its parents.
    struct ShowingWatcher : juce::ComponentMovementWatcher
    {
        explicit ShowingWatcher (MixAssignment& p) : juce::ComponentMovementWatcher (&p), panel (p) {}
        using juce::ComponentMovementWatcher::componentMovedOrResized;
        using juce::ComponentMovementWatcher::componentVisibilityChanged;
        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override { panel.updatePulseTimer(); }
        void componentVisibilityChanged() override { panel.updatePulseTimer(); }
        MixAssignment& panel;
    };

    void timerCallback() override;
    // The frames run only while a button pulses where it can be seen.
    void updatePulseTimer();
    void refreshMixSwitches();
    void handleMonitorButton (int row);
    void leaveHeadphones();
    void returnToHeadphones();
    void monitorOutput (int row);
    void copyOutputRoutingToHeadphones (MixerOutput output);
    void saveHeadphoneRouting();
    void restoreHeadphoneRouting();
    void copyRoutes (juce::ValueTree& from, MixerOutput fromOutput, juce::ValueTree& to);
    void write (juce::ValueTree& tree, const juce::Identifier& property, const juce::var& value);
    int monitoredOutput() const;
    void paintMonitorHighlight (juce::Graphics& g);

    MixAssignmentOwner& owner;
    juce::ValueTree root;
    juce::ValueTree mixRoutingTree, submixerTree, monitorTree, mixerTree;
    juce::Label title { "mixAssignment", "MIX ASSIGNMENT" };
    std::array<std::unique_ptr<juce::Label>, rowCount> outputLabels;
    std::array<std::unique_ptr<TwoStateSwitch>, rowCount> mixSwitches;
    std::array<std::unique_ptr<MonitorButton>, rowCount> monitorButtons;
    float pulseCounter = 0.0f;
    ShowingWatcher showingWatcher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixAssignment)
};
