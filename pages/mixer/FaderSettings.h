#pragma once

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/StaticItemListComponent.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The "FADERS" half of the CONFIGURE tab: which level source each of the four channel faders
// controls and what its mute button mutes. Holds no settings of its own; it reads and writes
// the element trees of the faders and their mute buttons, follows the fader strip selected on
// the picture, and on the Mini can lock the faders to the sources printed on the device.
class FaderSettings : public juce::Component,
                      public juce::ChangeListener,
                      public juce::ValueTree::Listener,
                      public InteractiveDeviceImageConsumer,
                      public juce::Button::Listener,
                      public juce::ActionListener
{
public:
    static constexpr int numFaders = 4;
    static constexpr int numSources = 10;

    explicit FaderSettings (juce::ValueTree modelRoot);
    ~FaderSettings() override;

    // The width of the title, which spans the laid-out lists.
    int getContentWidth() const { return faderLabel.getWidth(); }

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void buttonClicked (juce::Button*) override {}
    // "Profile Loaded" puts a locked Mini's faders back on their printed sources.
    void actionListenerCallback (const juce::String& message) override;

    void applyMiniLock();
    void setChannelCaptions (bool locked);
    void bindChannelTrees (const juce::String& faderTreeName, const juce::String& muteTreeName);

    void enableAllMuteOptions();
    void limitMuteOptionsToMuteAll();
    void disableChatMuteOption();

    StaticItemListComponent& getChannelsList() noexcept { return channelsList; }
    StaticItemListComponent& getInputsList() noexcept { return inputsList; }
    StaticItemListComponent& getMuteOptionsList() noexcept { return muteOptionsList; }
    const juce::Label& getTitle() const noexcept { return faderLabel; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void addMuteOptions();
    void addSources();
    void addChannels();
    int currentFader() const noexcept { return channelsList.selectedIndex; }

    void channelChosen();
    void sourceChosen();
    void muteOptionChosen();
    void showSource (int sourceIndex);
    void showMuteFunction (const juce::String& function);
    void applyMutingRule (int sourceIndex);
    void setMuteOptionEnabled (int index, bool enabled);
    // Whether the lock is in force: wanted, and a Mini connected.
    bool isLocked() const;
    void writeLockState (bool announceToPage);

    juce::Label faderLabel;
    StaticItemListComponent channelsList { "channelsList", "CHANNEL", true, true, false, false };
    StaticItemListComponent inputsList { "inputsList", "SOURCE", true, true, false, false };
    StaticItemListComponent muteOptionsList { "muteOptionsList", "MUTE OPTION", true, true, false, false };

    juce::ValueTree root;
    juce::ValueTree faderTree, muteTree, contextTree, mixerTree, globalTree, coughTree;
    bool lockWanted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaderSettings)
};
