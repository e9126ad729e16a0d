#pragma once

#include "MonitorButton.h"
#include "RoutingProperty.h"
#include "SubmixIcon.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MixerSettings;

// The grid of the ROUTING page: eight inputs (columns) by five outputs (rows). A cell only
// shows a route: its click goes to the page, which writes the model, and the page sets the
// cell back from the model. In submix mode each row also shows the mix its output takes and a
// monitor button that lets the user hear that output in the headphones.
class RoutingTable : public juce::Component,
                     public juce::Button::Listener,
                     public juce::ValueTree::Listener,
                     public juce::ChangeListener
{
public:
    static constexpr int rowCount = 5;
    static constexpr int columnCount = 8;

    RoutingTable (MixerSettings& owner, juce::ValueTree modelRoot);
    ~RoutingTable() override;

    // On exactly for a value of 8192, without notification; the two cells that route nothing
    // ((Chat, Chat Mic), (Samples, Sampler)) are left alone.
    void setRoutingToggle (MixerInput input, MixerOutput output, int value);
    // A click as the user's, delivered later on the message thread.
    void clickRoutingToggle (MixerInput input, MixerOutput output);

    // The cell of a route; null for the pairs that have no working cell.
    juce::ToggleButton* getCell (MixerInput input, MixerOutput output) const;
    // Row order: headphones, stream, line out, chat mic, sampler (the monitor index).
    MonitorButton& getMonitorButton (int monitorIndex) const { return *monitorButtons[(size_t) monitorIndex]; }
    SubmixIcon& getSubmixIcon (MixerOutput output) const;
    bool isSubmixShown() const noexcept { return submix; }
    // The last connected device is the Mini ("lastConnectedProdID").
    static bool isMiniConnected();

    void buttonClicked (juce::Button*) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void createLabels();
    void createButtons();
    void updateMiniLayout();
    // In submix mode only, and the sampler's only while its row is shown.
    void showMonitorButtons();
    void showMix (int row, int mix);
    void paintOutputBand (juce::Graphics& g, const juce::Font& font);
    void paintMonitorHighlight (juce::Graphics& g);
    static int rowOf (MixerOutput output);
    static int columnOf (MixerInput input);
    static bool isWorkingCell (MixerInput input, MixerOutput output);

    MixerSettings& owner;
    juce::ValueTree root;
    juce::ValueTree mixRoutingTree, submixerTree;
    bool submix = false;

    std::array<std::unique_ptr<SubmixIcon>, rowCount> icons;
    std::array<std::unique_ptr<juce::Label>, columnCount> inputLabels;
    std::array<std::unique_ptr<juce::Label>, rowCount> outputLabels;
    std::array<std::unique_ptr<juce::Label>, rowCount> mixLabels;
    std::array<std::array<std::unique_ptr<juce::ToggleButton>, columnCount>, rowCount> cells;
    std::array<std::unique_ptr<MonitorButton>, rowCount> monitorButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingTable)
};
