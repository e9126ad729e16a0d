#pragma once

#include "core/MainContentServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The main content as a page inside it sees it: the device and the bridge, nothing else.
class ServicesHost : public juce::Component,
                     public MainContentServices
{
public:
    std::shared_ptr<DiceInterface> getDiceInterface() const override { return device; }
    std::shared_ptr<ControlValueChangeListener> getControlBridge() const override { return bridge; }
    std::shared_ptr<PlaybackEngine> getPlaybackEngine() const override { return nullptr; }
    void setSendingSwitch (bool on) override { sending = on; }
    bool isSendingSwitchOn() const override { return sending; }
    void setProfileLoading (bool loading) override { profileLoading = loading; }
    bool isProfileLoading() const override { return profileLoading; }
    juce::ApplicationCommandManager* getCommandManager() const override { return nullptr; }
    juce::Component* getTutorialOwner() override { return this; }

    std::shared_ptr<DiceInterface> device;
    std::shared_ptr<ControlValueChangeListener> bridge;
    bool sending = true, profileLoading = false;
};
