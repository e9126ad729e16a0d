/*
 * Times a colour change of a glow button with the mute buttons' pictures, and the painting of a
 * fader strip and an encoder. The two paint benchmarks hand paintOf a function that builds their
 * component; it is painted again and again into one image made outside the timed loop.
 */
#include "core/ModelTree.h"
#include "ui/deviceview/Encoder.h"
#include "ui/deviceview/FaderStrip.h"
#include "ui/deviceview/GlowButton.h"
#include "ui/deviceview/MutePictures.h"

#include <benchmark/benchmark.h>

// What a colour change and a paint of the device elements cost.
namespace
{
struct Framework
{
    juce::ScopedJuceInitialiser_GUI initialiser;
};

// The largest glow picture of the elements: the mute buttons' mask.
void glowMasksOnColourChange (benchmark::State& state)
{
    // Declared before the model and the button, so it is destroyed after them: JUCE has to be
    // running for as long as a component lives.
    Framework framework;
    juce::ValueTree model { ModelTree::rootType };
    GlowButton mute (nullptr, "mute1", &model);
    mute.setImages (MutePictures::base (false), MutePictures::glow());
    // Alternates the colour, so that no pass sets the one already in use and each brings a real
    // change.
    bool red = false;
    for (auto _ : state)
        mute.setColours ((red = ! red) ? juce::Colours::red : juce::Colours::blue, juce::Colours::darkred);
    state.SetLabel (
        (juce::String (MutePictures::glow().getWidth()) + " x " + juce::String (MutePictures::glow().getHeight()))
            .toStdString());
}

template <typename Make>
void paintOf (benchmark::State& state, Make make)
{
    Framework framework;
    juce::ValueTree model { ModelTree::rootType };
    auto component = make (model);
    juce::Image image (juce::Image::ARGB, component->getWidth(), component->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        component->paintEntireComponent (g, false);
    }
}

void paintFaderStrip (benchmark::State& state)
{
    paintOf (state, [] (juce::ValueTree& model) {
        auto strip = std::make_unique<FaderStrip> ("FaderStrip0", nullptr, &model, "scribble1", "FaderMeter0", "mute1");
        strip->setBufferedToImage (false); // the paint itself, not the cached copy
        return strip;
    });
}

void paintEncoder (benchmark::State& state)
{
    paintOf (state, [] (juce::ValueTree& model) {
        auto encoder = std::make_unique<Encoder> ("reverbEncoder", &model, false);
        // The size has to be set here, because paintOf makes its image from it.
        encoder->setSize (81, 81);
        return encoder;
    });
}
} // namespace

BENCHMARK (glowMasksOnColourChange)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintFaderStrip)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintEncoder)->Unit (benchmark::kMicrosecond);
BENCHMARK_MAIN();
