/*
 * Works out the bridge's single sending flag from three conditions: the sending switch, the hold
 * during a profile load and the bridge's own loading state. Each setter stores or forwards its
 * part and then calls apply(), which computes the flag afresh, so the conditions may change in any
 * order.
 */
#pragma once

#include "core/MainContentServices.h"
#include "device/control/ControlValueChangeListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Holds the bridge the way the main content does during a profile load, and writes down the
// Stream Deck link's flag.
class ProfileLoadHost : public juce::Component,
                        public MainContentServices
{
public:
    explicit ProfileLoadHost (std::shared_ptr<ControlValueChangeListener> controlBridge)
        : bridge (std::move (controlBridge))
    {}

    std::shared_ptr<DiceInterface> getDiceInterface() const override { return {}; }
    std::shared_ptr<ControlValueChangeListener> getControlBridge() const override { return bridge; }
    std::shared_ptr<PlaybackEngine> getPlaybackEngine() const override { return {}; }
    void setSendingSwitch (bool on) override
    {
        switchOn = on;
        apply();
    }
    bool isSendingSwitchOn() const override { return switchOn; }
    void setProfileLoading (bool loading) override
    {
        held = loading;
        // The resets are queued when the hold begins, before apply() turns sending off; releasing
        // the hold queues none.
        if (loading)
            bridge->queueProfileLoadResets();
        apply();
    }
    bool isProfileLoading() const override { return held; }
    void setProfileLoadingFlags (bool loading) override
    {
        streamDeckFlags.add (loading);
        bridge->setProfileLoading (loading);
        apply();
    }
    juce::ApplicationCommandManager* getCommandManager() const override { return nullptr; }
    juce::Component* getTutorialOwner() override { return this; }

    juce::Array<bool> streamDeckFlags;

private:
    // One condition is enough to stop sending. Ending the hold while the bridge still reports
    // loading leaves it off until setProfileLoadingFlags (false) clears that too.
    void apply() { bridge->setSendingEnabled (switchOn && ! held && ! bridge->isProfileLoading()); }

    std::shared_ptr<ControlValueChangeListener> bridge;
    bool switchOn = true, held = false;
};
