#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The scrolling content of a lighting style page: the dark panels behind its lists and
// pickers, at fixed design rectangles scaled by the interface scale, whatever its own size.
class LightingPanelsComponent : public juce::Component
{
public:
    static constexpr juce::uint32 panelColour = 0xff2d3230;

    explicit LightingPanelsComponent (std::initializer_list<juce::Rectangle<int>> designPanels);

    // A design rectangle at the interface scale.
    static juce::Rectangle<int> scaled (juce::Rectangle<int> design);

    void paint (juce::Graphics&) override;

private:
    juce::Array<juce::Rectangle<int>> panels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LightingPanelsComponent)
};
