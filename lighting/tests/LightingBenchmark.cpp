// What the shared wheel picture saves: drawing it once, and building pickers one after another
// (the first draws the picture, the others find it in the image cache).
#include "lighting/ColourSelectionManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>
#include <vector>

namespace
{
double millisecondsSince (double start)
{
    return juce::Time::getMillisecondCounterHiRes() - start;
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI framework;
    ColourPalette recent;
    ColourPalette predefined { { juce::Colours::cyan, juce::Colours::red, juce::Colours::yellow, juce::Colours::green,
                                 juce::Colours::blue, juce::Colours::purple, juce::Colours::orange, juce::Colours::pink,
                                 juce::Colours::white, juce::Colours::transparentBlack } };

    std::vector<std::unique_ptr<ColourSelectionManager>> pickers;
    std::vector<double> times;
    for (int i = 0; i < 20; ++i)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        pickers.push_back (
            std::make_unique<ColourSelectionManager> ("picker" + juce::String (i), "ACTIVE", &recent, &predefined));
        pickers.back()->setBounds (0, 0, 200, 229);
        times.push_back (millisecondsSince (start));
    }

    auto& wheel = pickers.front()->getWheelView().getWheel();
    constexpr int rounds = 10;
    const auto drawStart = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < rounds; ++i)
        wheel.renderWheelImage();
    const auto drawing = millisecondsSince (drawStart) / rounds;

    double others = 0.0;
    for (size_t i = 1; i < times.size(); ++i)
        others += times[i];

    std::cout << "wheel picture, 179 strokes:       " << drawing << " ms\n"
              << "first picker (draws the picture): " << times.front() << " ms\n"
              << "later pickers, each (cached):     " << others / (double) (times.size() - 1) << " ms\n";
    pickers.clear();
    return 0;
}
