#pragma once

#include "LookAndFeelSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

// The page and library tab bars: fixed-width icon tabs, the front one coloured
// inside an accent outline that flares into the base line.
class TabButtonBarLookAndFeel : public juce::LookAndFeel_V4,
                                public juce::DeletedAtShutdown,
                                public LookAndFeelSingleton<TabButtonBarLookAndFeel>
{
public:
    TabButtonBarLookAndFeel();

    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;

    // A tab caption's coloured or grey icon (invalid for an unknown caption).
    juce::Image tabIcon (const juce::String& caption, bool coloured);

    // The icons decoded so far, by caption.
    std::map<juce::String, juce::Image> colouredTabIcons;
    std::map<juce::String, juce::Image> greyTabIcons;

private:
    void makeTabTextLayout (const juce::TabBarButton& button, float length, juce::Colour colour,
                            juce::TextLayout& layout);
    juce::Image iconFor (const juce::String& caption, bool front);
};
