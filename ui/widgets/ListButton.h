#pragma once

#include "DragDropToggleButton.h"

// One toggle row of a StaticItemListComponent, with an optional icon at its right end.
class ListButton : public DragDropToggleButton
{
public:
    ListButton (const juce::String& nameOfComponent, juce::Justification justification, float nominalFontSize);

    void setIcon (const juce::Image& image);
    // An icon that is made when the row is first drawn.
    void setIcon (std::function<juce::Image()> makeIcon);
    bool getHasIcon() const noexcept { return hasIcon; }

    // Where the text goes for a row of the given size.
    static juce::Rectangle<int> textArea (int width, int height, juce::Justification justification, bool withIcon);
    static juce::Rectangle<int> iconArea (int width);

    void resized() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    juce::Justification justification;
    juce::Font regularFont, boldFont;
    float nominalFontSize;

private:
    bool hasIcon = false;
    juce::Image icon;
    std::function<juce::Image()> iconMaker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListButton)
};
