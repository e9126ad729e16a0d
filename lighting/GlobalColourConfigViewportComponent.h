#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The panel of the global lighting page; it has no area, and paints nothing, until laid out.
class GlobalColourConfigViewportComponent : public juce::Component
{
public:
    GlobalColourConfigViewportComponent();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<int> panelArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalColourConfigViewportComponent)
};
