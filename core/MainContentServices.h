#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

class ControlValueChangeListener;
class DiceInterface;
class PlaybackEngine;

namespace juce
{
class ApplicationCommandManager;
class Component;
} // namespace juce

// The one way a page, a window or the Stream Deck link reaches the main content: the device,
// the control bridge, the playback engine, the sending switch and the profile-loading state,
// the command manager and the owner of the tutorial window. The main content implements it;
// a component inside it finds it among its parents, anything else is handed it by its creator.
// The device and the bridge come with shared ownership so that a worker still holding one after
// a reconnection never holds a dangling pointer.
class MainContentServices
{
public:
    virtual ~MainContentServices() = default;

    // Null without a device interface (the driver could not be loaded).
    virtual std::shared_ptr<DiceInterface> getDiceInterface() const = 0;
    virtual std::shared_ptr<ControlValueChangeListener> getControlBridge() const = 0;
    // Null before the engine is made; a reconnection makes a new one.
    virtual std::shared_ptr<PlaybackEngine> getPlaybackEngine() const = 0;

    // Off while several elements are written at once; switching it on sends what piled up.
    virtual void setSendingSwitch (bool on) = 0;
    virtual bool isSendingSwitchOn() const = 0;
    // A profile load's hold on the device: on, nothing is sent; off, what piled up goes at once.
    virtual void setProfileLoading (bool loading) = 0;
    virtual bool isProfileLoading() const = 0;
    // A profile load's flags: the Stream Deck link's, then the bridge's (whose end rebuilds the mutes).
    virtual void setProfileLoadingFlags (bool loading) { juce::ignoreUnused (loading); }
    // Before a profile merges its trees, the mixer and routing pages put their state back.
    virtual void refreshChannelAndRouting() {}
    // The name of the editor's tab in front; empty without an editor.
    virtual juce::String getCurrentEditorTabName() const { return {}; }

    // Null when the application object has none (components built outside the application).
    virtual juce::ApplicationCommandManager* getCommandManager() const = 0;
    virtual juce::Component* getTutorialOwner() = 0;
    // Whether a device is attached and answering; false where there is no device session.
    virtual bool isDeviceConnected() const { return false; }

    // What the SYSTEM page starts; where the main content has none, nothing happens.
    virtual void showTutorialContinue() {}
    virtual void showAnalyticsOptIn (bool fromSettings) { juce::ignoreUnused (fromSettings); }
    virtual void checkForUpdates (bool userRequested) { juce::ignoreUnused (userRequested); }

    // The connected device's identity; empty and zeros without a device.
    virtual juce::String getSerialNumber() { return {}; }
    virtual void getFirmwareVersion (uint32_t& major, uint32_t& minor, uint32_t& patch, uint32_t& build)
    {
        major = minor = patch = build = 0;
    }
    virtual void getDiceVersion (uint32_t& major, uint32_t& minor, uint32_t& patch, uint32_t& build)
    {
        major = minor = patch = build = 0;
    }
    virtual void getFpgaVersion (uint32_t& version) { version = 0; }

    // The main content among the component's parents, or null outside it.
    template <typename ComponentType>
    static MainContentServices* findFor (ComponentType& component)
    {
        return component.template findParentComponentOfClass<MainContentServices>();
    }
};
