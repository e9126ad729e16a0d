#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The component editor's tabs (bar on top). The tab the user picks becomes the page mode.
class RavixTabbedComponent : public juce::TabbedComponent
{
public:
    explicit RavixTabbedComponent (std::shared_ptr<juce::ValueTree> modelRoot);

    void currentTabChanged (int newIndex, const juce::String& newName) override;

    // The LIGHTING tab's index in the tab set of the product id.
    static int lightingTabIndex (int productId);
    static int pageModeForTab (int tabIndex, int productId);

private:
    std::shared_ptr<juce::ValueTree> model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RavixTabbedComponent)
};
