#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>

// The link rule of one input strip: while linked, moving one mix moves the other by the stored
// ratio. The levels reach the device through the model only, one command for each change.
class SubmixValueListener : public juce::Value::Listener,
                            public juce::ChangeListener
{
public:
    SubmixValueListener (juce::Value& mixA, juce::Value& mixB, juce::Value& link, juce::Value& ratio,
                         juce::Slider& mixASlider, juce::Slider& mixBSlider);
    ~SubmixValueListener() override;

    static double clampRatio (double ratio);
    // NaN gives 0 and also puts the ratio value back into its range.
    double clampLevel (double level);

    // Moves the other mix's slider after a change of the given mix, when linked.
    void applyLinkRule (int movedMix);
    int getLastMovedMix() const noexcept { return lastMovedMix; }

    // The input's link flag in the bridge's virtual mixer; bound once, then it follows the link.
    void bindLinkTarget (juce::Value& target);
    bool isLinkTargetBound() const noexcept { return linkTargetBound; }

    void valueChanged (juce::Value& value) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

private:
    juce::Value& mixALevel;
    juce::Value& mixBLevel;
    juce::Value& linkValue;
    juce::Value& ratioValue;
    juce::Slider& mixASlider;
    juce::Slider& mixBSlider;
    juce::Value linkTarget;
    bool linkTargetBound = false;
    int lastMovedMix = 0;
    // The mix the link rule last moved and the level it gave it.
    std::optional<std::pair<int, double>> partnerEcho;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubmixValueListener)
};
