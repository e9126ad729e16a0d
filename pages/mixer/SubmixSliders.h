#pragma once

#include "SubmixSendJob.h"
#include "SubmixValueListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class ChannelMixer;

// One input strip of the mixer page: the input's title, a Mix A and a Mix B slider and, in submix
// mode, a link button. A move is written into the model, from which the bridge sends each level
// that changed; the strip's own worker keeps only the latest pending move, so that a drag is not
// held up by a device that answers slowly.
class SubmixSliders : public juce::Component,
                      public juce::Slider::Listener,
                      public juce::ComponentListener,
                      public juce::Button::Listener
{
public:
    SubmixSliders (ChannelMixer& row, const juce::String& key, const juce::String& levelProperty, int deviceChannel);
    ~SubmixSliders() override;

    void setSubmixMode (bool on);
    void showOnly (int mix);
    void toggleMix (int mix);
    void setRouted (bool routed);
    void setLevelFromModel (double percent, int mix);
    void setRatio (double ratio);
    void setLinked (bool linked);
    int getContentWidth() const noexcept { return contentWidth; }

    // A / (B + 0.001) of the two sliders' whole values, 1 when they are equal, within 0.01 to 100.
    double computeRatio() const;

    const juce::String& getKey() const noexcept { return key; }
    const juce::Identifier& getLevelProperty() const noexcept { return levelProperty; }
    const juce::Identifier& getLinkProperty() const noexcept { return linkProperty; }
    const juce::Identifier& getRatioProperty() const noexcept { return ratioProperty; }
    int getDeviceChannel() const noexcept { return channel; }
    juce::Slider& getSlider (int mix) const { return mix == 0 ? *mixASlider : *mixBSlider; }
    juce::DrawableButton& getLinkButton() noexcept { return linkButton; }
    juce::Label& getInputLabel() const noexcept { return *inputLabel; }
    SubmixValueListener& getValueListener() noexcept { return *valueListener; }
    juce::Value& getRatioValue() noexcept { return ratioValue; }
    juce::Value& getLinkValue() noexcept { return linkValue; }
    bool isRouted() const noexcept { return routed; }
    bool isBusy() const noexcept { return busy; }

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void setValueBoxStyle();
    struct MessageThreadStep;

    std::unique_ptr<juce::Slider> makeSlider (const juce::String& name);
    void runSendWorker();
    void carryOutOnMessageThread (const SubmixSendJob& job);
    void carryOut (const SubmixSendJob& job);
    void writeLinkState();
    void bindLinkTarget();

    ChannelMixer& row;
    juce::String key;
    juce::Identifier levelProperty, linkProperty, ratioProperty;
    uint8_t channel;
    std::unique_ptr<juce::Slider> mixASlider, mixBSlider;
    std::unique_ptr<juce::Label> inputLabel;
    juce::DrawableButton linkButton { "linkButton", juce::DrawableButton::ImageFitted };
    juce::Label bottomLabel;
    int contentWidth = 0;
    bool submixMode = false;
    bool linked = true;
    double ratio = 1.0;
    bool routed = true;
    juce::Value mixALevel, mixBLevel;
    juce::Value linkValue { juce::var (true) };
    juce::Value ratioValue { juce::var (1.0) };
    std::unique_ptr<SubmixValueListener> valueListener;

    std::mutex slotLock;
    std::condition_variable slotChanged;
    std::optional<SubmixSendJob> slot;
    std::atomic<bool> stopFlag { false };
    std::atomic<bool> busy { false };
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubmixSliders)
};
