/*
 * Places the fader and cough panels side by side in one scrolled strip and hands page events down
 * to them. Both panels get the device image, action messages go to the fader settings, and the tab
 * becoming visible is passed to the cough settings. The fader panel's content width sets the
 * strip's width, which in turn caps the viewport's.
 */
#include "CoughSwearConfig.h"

#include "ui/lookandfeel/UiScale.h"

CoughSwearConfig::CoughSwearConfig (juce::ValueTree modelRoot)
    : root (modelRoot), coughSettings (modelRoot), faderSettings (modelRoot)
{
    setName ("CoughSwearConfig");
    content.addAndMakeVisible (faderSettings);
    content.addAndMakeVisible (coughSettings);
    addAndMakeVisible (viewport);
    addAndMakeVisible (content);
    setupViewport();
}

CoughSwearConfig::~CoughSwearConfig()
{
    viewport.setViewedComponent (nullptr, false);
}

void CoughSwearConfig::setupViewport()
{
    // Moves content from the page into the viewport; false leaves its ownership here, as content
    // is a member.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarThickness (8);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));
}

void CoughSwearConfig::setDeviceImage (InteractiveDeviceImageInterface* image)
{
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    coughSettings.setInteractiveDeviceImage (image);
    faderSettings.setInteractiveDeviceImage (image);
    faderSettings.resized();
    resized();
}

void CoughSwearConfig::actionListenerCallback (const juce::String& message)
{
    faderSettings.actionListenerCallback (message);
}

void CoughSwearConfig::visibilityChanged()
{
    // JUCE calls this only on the component whose own flag changed, so the nested panel has to be
    // told by hand.
    if (isVisible() && coughSettings.isVisible())
        coughSettings.visibilityChanged();
}

void CoughSwearConfig::resized()
{
    const auto faderWidth = faderSettings.getContentWidth();
    const auto pageHeight = scaledLength (287.0f);
    const auto coughWidth = scaledLength (480.0f);
    content.setBounds (0, 0, coughWidth + 24 + faderWidth, pageHeight);
    faderSettings.setBounds (0, 0, faderWidth, pageHeight);
    coughSettings.setBounds (faderWidth + 24, 0, coughWidth, pageHeight);

    const auto width = juce::jmin (getWidth() - scaledLength (64.0f), content.getWidth());
    // At scale 1 a tab 600 high gives 300 - 143 = 157; one 200 high gives -43, so 24 is used.
    const auto top = juce::jmax (getHeight() / 2 - pageHeight / 2, scaledLength (24.0f));
    viewport.setBounds (getWidth() / 2 - width / 2, top, width, juce::jmax (0, getHeight() - top));
}
