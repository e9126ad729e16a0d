#pragma once

#include "ui/widgets/ColourPalette.h"
#include "device/control/InteractiveDeviceImageInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ChannelConfig;
class MicProfileManager;
class RavixTabbedComponent;
class RoutingConfig;
class SystemConfig;

// The tabbed pages below the device picture. Builds every page once, shows the full-size
// or the Mini tab set for the connected model, brings the page of the selected element to
// the front, and keeps the recently used colours in a small settings file of its own.
class ComponentEditor : public juce::Component,
                        public juce::ValueTree::Listener,
                        public juce::ActionBroadcaster,
                        public juce::ChangeListener,
                        public juce::ActionListener,
                        public juce::ApplicationCommandTarget
{
public:
    static constexpr int fullTabCount = 8;
    static constexpr int miniTabCount = 6;

    // The routing page registers its commands with the application's command manager. The mic
    // page works with the given mic profile manager, or with one of the editor's own.
    explicit ComponentEditor (std::shared_ptr<juce::ValueTree> modelRoot,
                              std::shared_ptr<MicProfileManager> micProfileManager = {});
    ComponentEditor (std::shared_ptr<juce::ValueTree> modelRoot, juce::ApplicationCommandManager* commandManager,
                     std::shared_ptr<MicProfileManager> micProfileManager = {});
    ~ComponentEditor() override;

    // The tab captions of the set for the product id, untranslated.
    static juce::StringArray tabNamesFor (int productId);
    static juce::File recentColoursFile();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void actionListenerCallback (const juce::String& message) override;

    // The routing commands are the routing page's.
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>&) override {}
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform (const InvocationInfo&) override { return false; }

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image);
    void addSystemActionListener (juce::ActionListener* listener);
    // The level names the mixer page publishes for the fader sources.
    juce::StringArray getPublishedLevelNames() const;
    juce::String getCurrentTabName() const;
    // Puts the default mixer state and routing back before a profile load merges its trees over them.
    void refreshChannelAndRouting();

    RavixTabbedComponent& getTabs() { return *tabs; }
    ColourPalette& getRecentColours() { return recentColours; }
    ColourPalette& getPredefinedColours() { return predefinedColours; }

    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    struct Page
    {
        juce::String name;
        std::shared_ptr<juce::Component> component;
    };

    void buildPages (juce::ApplicationCommandManager* commandManager);
    void buildTabs (int productId);
    void addTab (const Page& page, int index = -1);
    const Page& page (const juce::String& name) const;
    void readRecentColours();
    void writeRecentColours();
    void followSelection();
    void setBrowserSync (const juce::String& value);
    bool showsMiniSet() const;

    std::shared_ptr<juce::ValueTree> model;
    std::shared_ptr<MicProfileManager> micProfiles;
    juce::ValueTree selectionTree, recordNotificationTree, volatileTree, sampleDropTree;
    std::unique_ptr<RavixTabbedComponent> tabs;
    ColourPalette recentColours;
    ColourPalette predefinedColours;
    std::unique_ptr<juce::PropertiesFile> colourFile;
    std::vector<Page> pages;
    ChannelConfig* channelConfig = nullptr;
    SystemConfig* systemConfig = nullptr;
    RoutingConfig* routingConfig = nullptr;
    InteractiveDeviceImageInterface* deviceImage = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentEditor)
};
