#pragma once

#include "SubmixSliders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ChannelSettings;

// The INPUTS row of the mixer page: one strip per input, all showing the same mix sliders.
class ChannelMixer : public juce::Component,
                     public juce::Slider::Listener
{
public:
    struct Input
    {
        const char* key;
        const char* levelProperty;
        int deviceChannel;
    };
    // In the row's order, left to right.
    static const std::vector<Input>& inputs();

    explicit ChannelMixer (ChannelSettings& page);
    ~ChannelMixer() override;

    void setSubmixMode (bool on);
    // False when hiding the mix would leave no slider shown; nothing changes then.
    bool showMix (int mix, bool exclusive);
    void setInputRouted (const juce::String& input, bool routed);
    void setInputLevel (const juce::String& property, int level, int mix);
    void setInputRatio (double ratio, const juce::Identifier& property);
    void setInputLinked (const juce::Identifier& property, bool linked);

    int getRowWidth() const noexcept { return rowWidth; }
    ChannelSettings& getPage() noexcept { return page; }
    // By key ("MIC" … "SAMPLES") or level property; null when none matches.
    SubmixSliders* findStrip (const juce::String& keyOrProperty) const;
    const std::vector<std::shared_ptr<SubmixSliders>>& getStrips() const noexcept { return strips; }

    void layoutInputs();
    void sliderValueChanged (juce::Slider*) override {}
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    ChannelSettings& page;
    std::vector<std::shared_ptr<SubmixSliders>> strips;
    juce::Label mixerLabel { "mixerLabel", "INPUTS" };
    int rowWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelMixer)
};
