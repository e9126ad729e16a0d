#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The component editor's tabs (bar on top, an outline of one pixel round the page). The tab the
// user picks becomes the page mode. Only the page on show is laid out: a hidden page gets the
// page area when it is shown, before it becomes visible, not at every change of size meanwhile.
class RavixTabbedComponent : public juce::TabbedComponent
{
public:
    explicit RavixTabbedComponent (std::shared_ptr<juce::ValueTree> modelRoot);

    void currentTabChanged (int newIndex, const juce::String& newName) override;
    void resized() override;
    void childrenChanged() override;

    // Where a page goes: the whole area below the bar, inside the outline.
    juce::Rectangle<int> pageArea() const;

    // The LIGHTING tab's index in the tab set of the product id.
    static int lightingTabIndex (int productId);
    static int pageModeForTab (int tabIndex, int productId);

private:
    static constexpr int outline = 1;
    std::shared_ptr<juce::ValueTree> model;

    void layOutCurrentPage();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RavixTabbedComponent)
};
