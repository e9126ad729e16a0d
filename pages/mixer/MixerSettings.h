#pragma once

#include "RoutingProperty.h"
#include "RoutingTable.h"

#include "device/control/InteractiveDeviceImageConsumer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// The ROUTING page: the routing table in a viewport under its title. It writes a clicked cell
// as a route of "mixerTree" and sets the cells back from the model; while an output is
// monitored it shows and edits the user's own headphones routes, kept in "monitorTree". It is
// also the target of the 117 routing commands ("Turn On:Mic:Headphones" ...) that key bindings
// and the Stream Deck link send.
class MixerSettings : public juce::Component,
                      public juce::ValueTree::Listener,
                      public juce::ChangeListener,
                      public InteractiveDeviceImageConsumer,
                      public juce::ApplicationCommandTarget
{
public:
    static constexpr int firstCommandId = 1000;
    static constexpr int commandCount = 117;

    // The page registers its commands with the manager once; none without one.
    MixerSettings (juce::ValueTree modelRoot, juce::ApplicationCommandManager* commandManager);
    ~MixerSettings() override;

    // Binds the routing trees (created when missing) and writes the default routing: the mic
    // to every output, nothing else.
    void updateRoutingFromModel();
    // One route, 8192 or 0; the headphones follow the monitored output's routes.
    void setRouting (MixerInput input, MixerOutput output, int value);
    // One of the user's own headphones routes, kept while another output is monitored.
    void setMonitorHeadphoneRouting (MixerInput input, int value);
    bool isMonitoring();
    void setSubmixMode (bool submixMode);
    bool executeRoutingCommand (const juce::String& name);

    // The command names in id order, from the first id.
    static const juce::StringArray& commandNames();

    juce::ValueTree& getMixerTree() noexcept { return mixerTree; }
    juce::ValueTree& getMonitorTree() noexcept { return monitorTree; }
    RoutingTable& getRoutingTable() noexcept { return table; }
    bool isSubmixShown() const noexcept { return submix; }

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void visibilityChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override {}

    // The component the viewport scrolls: the title and the table on the page's background.
    class MixerSettingsViewportComponent : public juce::Component
    {
    public:
        MixerSettingsViewportComponent() { setName ("viewportComponent"); }
        void setSubmixMode (bool submixMode) { submix = submixMode; }
        void paint (juce::Graphics&) override;

    private:
        bool submix = false;
    };

private:
    void registerRoutingCommands (juce::ApplicationCommandManager& commandManager);
    static std::optional<int> routingActionValue (const juce::String& action);
    static std::optional<MixerInput> routingInputIndex (const juce::String& name);
    static std::optional<MixerOutput> routingOutputIndex (const juce::String& name);
    void bindTree (juce::ValueTree& member, juce::ValueTree tree);

    juce::ValueTree root;
    juce::ValueTree mixerTree, dspTree, monitorTree;
    juce::Label titleLabel { "routingLabel" };
    RoutingTable table;
    MixerSettingsViewportComponent viewportComponent;
    juce::Viewport viewport { "viewport" };
    juce::Array<juce::CommandID> commandIds;
    std::vector<juce::ApplicationCommandInfo> commandInfos;
    bool submix = false;
    bool monitoring = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerSettings)
};
