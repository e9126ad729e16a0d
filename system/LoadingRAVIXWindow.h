#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small window shown while the main window builds its content: the product logo on
// the dark field colour.
class LoadingRAVIXWindow : public juce::Component
{
public:
    LoadingRAVIXWindow();
    void paint (juce::Graphics& g) override;

    int margin = 0;

private:
    std::unique_ptr<juce::Drawable> logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoadingRAVIXWindow)
};
