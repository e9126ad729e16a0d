/*
 * Assembles a full-size channel fader from a scribble strip, a meter and a mute button at fixed
 * places. The scribble strip comes from a maker held for the whole program, so the maker has to be
 * registered before the first strip is built; later registration does not change existing strips.
 */
#include "FaderStrip.h"

#include "MutePictures.h"

namespace
{
FaderStrip::ScribbleStripMaker& scribbleStripMaker()
{
    // Created on first use, so registration works however early it happens.
    static FaderStrip::ScribbleStripMaker maker;
    return maker;
}
} // namespace

void FaderStrip::registerScribbleStripMaker (ScribbleStripMaker maker)
{
    scribbleStripMaker() = std::move (maker);
}

std::unique_ptr<juce::Component> FaderStrip::createScribbleStrip (juce::Component* owner, const juce::String& name,
                                                                  juce::ValueTree* model)
{
    // An empty maker and a maker that returns null both fall through to the placeholder. The
    // result is never null, and the constructor dereferences it without a check.
    if (const auto& maker = scribbleStripMaker())
        if (auto made = maker (owner, name, model))
            return made;
    // Nobody registered the strips: an empty place that still carries the element's name.
    auto placeholder = std::make_unique<juce::Component> (name);
    placeholder->setComponentID (name);
    return placeholder;
}

FaderStrip::FaderStrip (const juce::String& stripName, juce::Component* owner, juce::ValueTree* model,
                        const juce::String& scribbleName, const juce::String& meterName, const juce::String& muteName)
    : scribbleStrip (createScribbleStrip (owner, scribbleName, model)), meter (meterName, model),
      muteButton (owner, muteName, model)
{
    setName (stripName);
    setComponentID (stripName);
    setBufferedToImage (true);

    addAndMakeVisible (*scribbleStrip);
    addAndMakeVisible (meter);
    addAndMakeVisible (muteButton);
    scribbleStrip->setBounds (2, 0, 64, 39);
    // Replaces the size the meter gave itself; its resized() fits the slider to the new one.
    meter.setBounds (2, 58, 64, 258);
    muteButton.setBounds (0, 350, 68, 41);
    setSize (68, 391);

    meter.getProperties().set ("type", "fadermeter");
    meter.getProperties().set ("fn", "slider");
    scribbleStrip->getProperties().set ("type", "scribble");
    scribbleStrip->getProperties().set ("fn", "scribble");
    updateImages();
    // Makes the button show and store its toggle state; otherwise it would follow only whether it
    // is held down.
    muteButton.setClickingTogglesState (true);
    muteButton.getProperties().set ("type", "mixermute");
    muteButton.getProperties().set ("fn", "button");
}

FaderStrip::~FaderStrip() = default;

void FaderStrip::updateImages()
{
    // Hands over sources, not images, so the pictures are fetched at the next paint. False selects
    // the base picture for this strip; the Mini strip passes true.
    muteButton.setImages (MutePictures::baseSource (false), MutePictures::glowSource());
}
