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

    // Every picker's toggle has an icon of the same size: the copy one of them made serves all.
    // The wheel picture depends on its size only, so a copy of a wheel of the same size is the same.
    static const juce::Identifier wheelSize ("wheelSize");
    if (const auto copy = juce::ImageCache::getFromHashCode (iconImageHashCode);
        copy.isValid() && copy.getBounds() == getLocalBounds()
        && copy.getProperties()->getWithDefault (wheelSize, 0) == juce::var (wheelPicture.getWidth()))
    {
        picture = copy;
        return;
    }
    picture = wheelPicture.rescaled (getWidth(), getHeight(), juce::Graphics::highResamplingQuality);
    picture.getProperties()->set (wheelSize, wheelPicture.getWidth());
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
