/*
 * Assembles the Mini's channel fader from a meter and a mute button, both bound to the same model,
 * at fixed places and without a scribble strip. The constructor uses updateImages to finish the
 * button's setup.
 */
#include "FaderStripMini.h"

#include "MutePictures.h"

FaderStripMini::FaderStripMini (const juce::String& stripName, juce::Component* owner, juce::ValueTree* model,
                                const juce::String& meterName, const juce::String& muteName)
    : meter (meterName, model), muteButton (owner, muteName, model)
{
    setBufferedToImage (true);
    setName (stripName);
    setComponentID (stripName);
    addAndMakeVisible (meter);
    addAndMakeVisible (muteButton);
    meter.setBounds (2, 0, 64, 258);
    muteButton.setBounds (0, 284, 69, 43);
    setSize (68, 391);
    meter.getProperties().set ("type", "fadermeter");
    meter.getProperties().set ("fn", "slider");
    updateImages();
}

void FaderStripMini::updateImages()
{
    muteButton.setImages (MutePictures::baseSource (true), MutePictures::glowSource());
    // Set here with the pictures, so the constructor depends on updateImages for the toggling too;
    // repeating the call sets the same values again.
    muteButton.setClickingTogglesState (true);
    muteButton.getProperties().set ("type", "mixermute");
    muteButton.getProperties().set ("fn", "button");
}
