#pragma once

#include "core/MainContentServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Stands where the main content does for a page or window under test: what a test gives it is
// what the component finds among its parents.
class MainContentDouble : public juce::Component,
                          public MainContentServices
{
public:
    std::shared_ptr<DiceInterface> getDiceInterface() const override { return device; }
    std::shared_ptr<ControlValueChangeListener> getControlBridge() const override { return bridge; }
    std::shared_ptr<PlaybackEngine> getPlaybackEngine() const override { return engine; }
    void setSendingSwitch (bool on) override { sending = on; }
    bool isSendingSwitchOn() const override { return sending; }
    void setProfileLoading (bool loading) override { profileLoading = loading; }
    bool isProfileLoading() const override { return profileLoading; }
    juce::ApplicationCommandManager* getCommandManager() const override { return commands; }
    juce::Component* getTutorialOwner() override { return this; }
    bool isDeviceConnected() const override { return connected; }

    std::shared_ptr<DiceInterface> device;
    std::shared_ptr<ControlValueChangeListener> bridge;
    std::shared_ptr<PlaybackEngine> engine;
    juce::ApplicationCommandManager* commands = nullptr;
    bool sending = true, profileLoading = false, connected = false;
};
