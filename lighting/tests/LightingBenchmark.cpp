// What the shared wheel picture saves: drawing it once, and building pickers one after another
// (the first draws the picture, the others find it in the image cache). What a scribble-strip
// screen costs: rendering and storing one picture, and a whole channel switch of the fader page.
#include "ChannelStyleTestSupport.h"

#include "lighting/ColourSelectionManager.h"

#include "testing/TemporaryHome.h"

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

    // In a throw-away home: the page writes its pictures into the application-data folder.
    const TemporaryHome home;
    auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    addChannelElements (*model);
    ChannelStyle page (model, &recent, &predefined);
    page.setBounds (0, 0, 2850, 287);
    page.getDisplayNumberToggle().setToggleState (true, juce::dontSendNotification);
    page.getIconPanel().dispatchPendingMessages();

    const auto renderStart = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < rounds; ++i)
        page.renderScribblePicture();
    const auto rendering = millisecondsSince (renderStart) / rounds;

    const auto storeStart = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < rounds; ++i)
        page.storeScribblePicture();
    const auto storing = millisecondsSince (storeStart) / rounds;

    // Bind, take over the screen settings, then the icon panel's message renders and stores.
    const auto switchStart = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < rounds; ++i)
    {
        page.getChannelList().selectItem ((i + 1) % 4, juce::sendNotification);
        page.getIconPanel().dispatchPendingMessages();
    }
    const auto switching = millisecondsSince (switchStart) / rounds;

    std::cout << "screen picture, render:           " << rendering << " ms\n"
              << "screen picture, store:            " << storing << " ms\n"
              << "channel switch with its picture:  " << switching << " ms\n";
    return 0;
}
