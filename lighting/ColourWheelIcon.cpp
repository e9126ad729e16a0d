#include "ColourWheelIcon.h"

#include "ColourWheelContentComponent.h"

ColourWheelIcon::ColourWheelIcon (const juce::String& nameOfComponent)
    : juce::Component (nameOfComponent),
      picture (juce::ImageCache::getFromHashCode (ColourWheelContentComponent::wheelImageHashCode))
{}

void ColourWheelIcon::updateImage()
{
    const auto wheelPicture = juce::ImageCache::getFromHashCode (ColourWheelContentComponent::wheelImageHashCode);
    if (! wheelPicture.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return;

    picture = wheelPicture.rescaled (getWidth(), getHeight(), juce::Graphics::highResamplingQuality);
    juce::ImageCache::addImageToCache (picture, iconImageHashCode);
}

void ColourWheelIcon::paint (juce::Graphics& g)
{
    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat());

    // Covers the rim's soft edge.
    g.setColour (juce::Colour (0xff353937));
    g.drawEllipse (getLocalBounds().toFloat(), 1.0f);
}
