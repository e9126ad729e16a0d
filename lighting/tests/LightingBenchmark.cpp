// What the shared wheel picture saves: drawing it once, and building pickers one after another
// (the first draws the picture, the others find it in the image cache). What a scribble-strip
// screen costs: rendering and storing one picture, and a whole channel switch of the fader page.
#include "ChannelStyleTestSupport.h"

#include "lighting/ColourSelectionManager.h"

#include "testing/TemporaryHome.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
// Owned by main, which starts the framework first.
ColourPalette* recentColours = nullptr;
ColourPalette* predefinedColours = nullptr;

std::unique_ptr<ColourSelectionManager> makePicker (int index)
{
    auto picker = std::make_unique<ColourSelectionManager> ("picker" + juce::String (index), "ACTIVE", recentColours,
                                                            predefinedColours);
    picker->setBounds (0, 0, 200, 229);
    return picker;
}

void wheelPicture (benchmark::State& state)
{
    auto picker = makePicker (0);
    auto& wheel = picker->getWheelView().getWheel();
    for (auto _ : state)
        wheel.renderWheelImage();
    state.SetLabel ("179 strokes");
}

void firstPicker (benchmark::State& state)
{
    int index = 0;
    for (auto _ : state)
    {
        auto picker = makePicker (index++);
        state.PauseTiming();
        picker.reset();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();
    }
    state.SetLabel ("draws the picture");
}

void laterPicker (benchmark::State& state)
{
    const auto first = makePicker (0);
    int index = 1;
    for (auto _ : state)
    {
        auto picker = makePicker (index++);
        state.PauseTiming();
        picker.reset();
        state.ResumeTiming();
    }
    state.SetLabel ("finds the picture in the cache");
}

// The fader page bound to its second channel (storing needs a bound channel), in a throw-away
// home: it writes its pictures into the application-data folder.
struct ScribblePage
{
    ScribblePage()
    {
        addChannelElements (*model);
        page.setBounds (0, 0, 2850, 287);
        page.getDisplayNumberToggle().setToggleState (true, juce::dontSendNotification);
        page.getChannelList().selectItem (1, juce::sendNotification);
        page.getIconPanel().dispatchPendingMessages();
    }
    const TemporaryHome home;
    std::shared_ptr<juce::ValueTree> model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    ChannelStyle page { model, recentColours, predefinedColours };
};

void screenPictureRender (benchmark::State& state)
{
    ScribblePage scribble;
    for (auto _ : state)
        scribble.page.renderScribblePicture();
}

void screenPictureStore (benchmark::State& state)
{
    ScribblePage scribble;
    for (auto _ : state)
        scribble.page.storeScribblePicture();
}

// Bind, take over the screen settings, then the icon panel's message renders and stores.
void channelSwitch (benchmark::State& state)
{
    ScribblePage scribble;
    int channel = 0;
    for (auto _ : state)
    {
        scribble.page.getChannelList().selectItem (++channel % 4, juce::sendNotification);
        scribble.page.getIconPanel().dispatchPendingMessages();
    }
    state.SetLabel ("with its picture");
}
} // namespace

BENCHMARK (wheelPicture)->Unit (benchmark::kMillisecond);
BENCHMARK (firstPicker)->Unit (benchmark::kMillisecond);
BENCHMARK (laterPicker)->Unit (benchmark::kMillisecond);
BENCHMARK (screenPictureRender)->Unit (benchmark::kMillisecond);
BENCHMARK (screenPictureStore)->Unit (benchmark::kMillisecond);
BENCHMARK (channelSwitch)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    ColourPalette recent;
    ColourPalette predefined { { juce::Colours::cyan, juce::Colours::red, juce::Colours::yellow, juce::Colours::green,
                                 juce::Colours::blue, juce::Colours::purple, juce::Colours::orange, juce::Colours::pink,
                                 juce::Colours::white, juce::Colours::transparentBlack } };
    recentColours = &recent;
    predefinedColours = &predefined;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
