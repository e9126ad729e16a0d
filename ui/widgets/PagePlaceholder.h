#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The page of a tab whose content is not there yet: an empty panel showing the page's
// title, so nobody mistakes it for a working page.
class PagePlaceholder : public juce::Component
{
public:
    explicit PagePlaceholder (const juce::String& title);

    const juce::String& getTitle() const noexcept { return title; }

    void paint (juce::Graphics& g) override;

private:
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PagePlaceholder)
};
