/*
 * Fills the page with one colour and centres its title, which is stored as given and translated at
 * each paint.
 */
#include "PagePlaceholder.h"

#include "core/TranslationManager.h"

PagePlaceholder::PagePlaceholder (const juce::String& pageTitle) : title (pageTitle)
{
    setName (pageTitle);
}

void PagePlaceholder::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff353937));
    g.setColour (juce::Colour (0x7fd7d7d7));
    g.setFont (juce::Font (22.0f, juce::Font::bold));
    g.drawText (translateText (title), getLocalBounds().reduced (10), juce::Justification::centred, false);
}
