#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The framework deletes a slider's value box and makes a new label on every change of look,
// colour or box style. These helpers see those boxes from outside the slider.

inline juce::Label* valueBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
            return box;
    return nullptr;
}

// Counts the value boxes one slider has had since it was handed over, the one it had then
// included; keeps counting through the slider's destruction.
class ValueBoxCounter : private juce::ComponentListener
{
public:
    explicit ValueBoxCounter (juce::Slider& watched) : slider (&watched)
    {
        seen = valueBoxOf (watched);
        made = seen != nullptr ? 1 : 0;
        watched.addComponentListener (this);
    }

    ~ValueBoxCounter() override
    {
        if (slider != nullptr)
            slider->removeComponentListener (this);
    }

    int made = 0;

private:
    void componentChildrenChanged (juce::Component&) override
    {
        if (auto* box = valueBoxOf (*slider); box != nullptr && box != seen.getComponent())
        {
            seen = box;
            ++made;
        }
    }

    void componentBeingDeleted (juce::Component& component) override
    {
        component.removeComponentListener (this);
        slider = nullptr;
    }

    juce::Slider* slider;
    juce::Component::SafePointer<juce::Component> seen;
};

// A counter on every slider inside a component; `made` adds them up.
class ValueBoxCounters
{
public:
    explicit ValueBoxCounters (juce::Component& root) { watch (root); }

    int made() const
    {
        int total = 0;
        for (const auto& counter : counters)
            total += counter->made;
        return total;
    }

    int sliders() const { return (int) counters.size(); }

private:
    void watch (juce::Component& component)
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (&component))
            counters.push_back (std::make_unique<ValueBoxCounter> (*slider));
        for (auto* child : component.getChildren())
            watch (*child);
    }

    std::vector<std::unique_ptr<ValueBoxCounter>> counters;
};

// The value boxes the sliders of a page make while the page becomes the current tab of a tab
// component, gives way to another tab and becomes current again: the framework's tabs send a
// look-and-feel change to each page that becomes current. The page keeps its size throughout.
inline int valueBoxesMadeByTabSwitches (juce::Component& page)
{
    constexpr int barDepth = 30;
    juce::TabbedComponent tabs (juce::TabbedButtonBar::TabsAtTop);
    tabs.setOutline (0);
    tabs.setIndent (0);
    tabs.setTabBarDepth (barDepth);
    tabs.setSize (page.getWidth(), page.getHeight() + barDepth);
    tabs.addTab ("PAGE", juce::Colours::black, &page, false);
    tabs.addTab ("OTHER", juce::Colours::black, new juce::Component(), true);
    tabs.setCurrentTabIndex (0);

    ValueBoxCounters counters (page);
    const int before = counters.made();
    tabs.setCurrentTabIndex (1);
    tabs.setCurrentTabIndex (0);
    return counters.made() - before;
}
