#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The common face of the shell's message panels: the panel colour and the centred message.
class DialogPanelPainter
{
public:
    static void paintMessage (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& message);
};
