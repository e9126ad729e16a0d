#pragma once

#include "SubmixLevels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DiceInterface;

// The link rule of one input strip and its direct level commands (vendor command 0x806). While
// linked, moving one mix moves the other by the stored ratio. On the Mini its timer sends the
// current levels while a slider is dragged.
class SubmixValueListener : public juce::Value::Listener,
                            public juce::Timer,
                            public juce::ChangeListener
{
public:
    using DeviceFinder = std::function<std::shared_ptr<DiceInterface>()>;

    SubmixValueListener (juce::Value& mixA, juce::Value& mixB, juce::Value& link, juce::Value& ratio,
                         juce::Slider& mixASlider, juce::Slider& mixBSlider, uint8_t deviceChannel,
                         DeviceFinder findDevice);
    ~SubmixValueListener() override;

    static double clampRatio (double ratio);
    // NaN gives 0 and also puts the ratio value back into its range.
    double clampLevel (double level);

    // Moves the other mix's slider after a change of the given mix, when linked.
    void applyLinkRule (int movedMix);
    SubmixLevels capture (int movedMix) const;
    int getLastMovedMix() const noexcept { return lastMovedMix; }

    // The input's link flag in the bridge's virtual mixer; bound once, then it follows the link.
    void bindLinkTarget (juce::Value& target);
    bool isLinkTargetBound() const noexcept { return linkTargetBound; }

    // The moved mix's level, then, when linked, the other mix's.
    static void sendLevels (DiceInterface& device, uint8_t deviceChannel, const SubmixLevels& levels);
    static void sendLevel (DiceInterface& device, uint8_t deviceChannel, int mix, double percent);

    void valueChanged (juce::Value& value) override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

private:
    juce::Value& mixALevel;
    juce::Value& mixBLevel;
    juce::Value& linkValue;
    juce::Value& ratioValue;
    juce::Slider& mixASlider;
    juce::Slider& mixBSlider;
    uint8_t channel;
    DeviceFinder findDevice;
    juce::Value linkTarget;
    bool linkTargetBound = false;
    int lastMovedMix = 0;
    // The mix the link rule last moved and the level it gave it.
    std::optional<std::pair<int, double>> partnerEcho;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubmixValueListener)
};
