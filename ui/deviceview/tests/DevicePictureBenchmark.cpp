#include "core/ModelTree.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "testing/TemporaryHome.h"
#include "ui/deviceview/RavixInteractiveDeviceImage.h"

#include <benchmark/benchmark.h>

// What building, painting and recolouring the full-size picture cost.
namespace
{
// The framework and a throw-away settings file that says which colour variant to show.
struct PictureBench
{
    PictureBench()
    {
        UserSettings::open();
        setColour ("black");
    }
    ~PictureBench() { UserSettings::close(); }

    static void setColour (const char* colour) { UserSettings::get().setValue (SettingKeys::RavixColor, colour); }

    juce::ScopedJuceInitialiser_GUI initialiser;
    TemporaryHome home;
    juce::ValueTree model { ModelTree::rootType };
};

// Warm: a picture already lives, so every picture it loads is in the image cache. Cold: the
// cache holds nothing when each picture is built.
void buildFullSizePicture (benchmark::State& state)
{
    PictureBench bench;
    const bool cold = state.range (0) != 0;
    std::unique_ptr<RavixInteractiveDeviceImage> living;
    if (! cold)
        living = std::make_unique<RavixInteractiveDeviceImage> (bench.model);
    for (auto _ : state)
    {
        if (cold)
        {
            state.PauseTiming();
            juce::ImageCache::releaseUnusedImages();
            state.ResumeTiming();
        }
        RavixInteractiveDeviceImage picture (bench.model);
        benchmark::DoNotOptimize (&picture);
    }
    state.SetLabel (cold ? "cold cache" : "warm cache");
}

// One frame of the whole picture, drawn through a uniform transform as the host scales it.
void paintFullSizePicture (benchmark::State& state)
{
    PictureBench bench;
    RavixInteractiveDeviceImage picture (bench.model);
    picture.setSize (RavixInteractiveDeviceImage::imageWidth, RavixInteractiveDeviceImage::imageHeight);
    const auto scale = (float) state.range (0);
    juce::Image frame (juce::Image::ARGB, juce::roundToInt (picture.getWidth() * scale),
                       juce::roundToInt (picture.getHeight() * scale), true);
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale (scale));
        picture.paintEntireComponent (g, false);
    }
    state.SetLabel ("scale " + std::to_string (state.range (0)));
}

// Warm: every picture is in the image cache. Cold: the colour variant flips before each run and
// the cache has let go of the other variant's pictures, so each one is decoded again.
void updateImagesOfFullSizePicture (benchmark::State& state)
{
    PictureBench bench;
    RavixInteractiveDeviceImage picture (bench.model);
    picture.setSize (RavixInteractiveDeviceImage::imageWidth, RavixInteractiveDeviceImage::imageHeight);
    const bool cold = state.range (0) != 0;
    bool white = false;
    for (auto _ : state)
    {
        if (cold)
        {
            state.PauseTiming();
            white = ! white;
            PictureBench::setColour (white ? "white" : "black");
            juce::ImageCache::releaseUnusedImages();
            state.ResumeTiming();
        }
        picture.updateImages();
    }
    state.SetLabel (cold ? "cold cache" : "warm cache");
}
} // namespace

BENCHMARK (buildFullSizePicture)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond);
BENCHMARK (paintFullSizePicture)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (updateImagesOfFullSizePicture)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond);
