#include "MicProfileBrowserComponent.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

MicProfileBrowserComponent::MicProfileBrowserComponent (const juce::File& profilesFolder,
                                                        MicProfileManager& profileManager,
                                                        juce::WildcardFileFilter* fileFilter,
                                                        std::shared_ptr<juce::ValueTree> modelRoot)
    : folder (profilesFolder), manager (profileManager), filter (fileFilter), root (std::move (modelRoot))
{
    setName ("micProfileBrowser");
    titleLabel.setText (translateText ("MIC PROFILES"), juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);
}

void MicProfileBrowserComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2d3230));
}

void MicProfileBrowserComponent::resized()
{
    titleLabel.setFont (fontWithHeight (appRegularFont, scaledPointSize (14.0f), 0.1f));
    titleLabel.setBounds (0, scaledLength (11.0f), getWidth(), scaledLength (22.0f));
}
