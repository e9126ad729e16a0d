#include "WaveformDisplayBenchmark.h"

#include "sampler/WaveformDisplay.h"

#include <chrono>
#include <cstdio>

namespace
{
double millisecondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

void benchmarkWaveformDisplay (const juce::File& longSample)
{
    auto root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    WaveformDisplay view (root);
    view.setBounds (0, 0, 583, 229);

    const auto loadStart = std::chrono::steady_clock::now();
    view.loadFile (longSample.getFullPathName());
    while (! view.isThumbnailComplete())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    std::printf ("waveform of %.0f s: thumbnail complete after %.1f ms\n", view.getThumbnailSeconds(),
                 millisecondsSince (loadStart));

    view.setRange (10.0f, 90.0f);
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    constexpr int paints = 20;
    const auto paintStart = std::chrono::steady_clock::now();
    for (int i = 0; i < paints; ++i)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
    }
    std::printf ("one paint of the waveform view at 583 x 229: %.2f ms\n", millisecondsSince (paintStart) / paints);
}
