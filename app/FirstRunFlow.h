#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The dialogs of a first run and of the settings that reopen them: the analytics opt-in, the
// tutorial pages and the analytics set-up they lead to. One of its dialogs is open at a time.
class FirstRunFlow
{
public:
    struct Hooks
    {
        std::function<bool()> isDeviceConnected;
        std::function<void()> showGainSetup;
    };

    // The owner hosts the tutorial panel; dialogs are centred on the desktop as the shell's are.
    FirstRunFlow (juce::Component& owner, Hooks hooks);
    ~FirstRunFlow();

    // The dialogs the settings call for at start-up.
    void start();
    void showAnalyticsOptIn (bool fromSettings);
    void showTutorial();
    void showTutorialContinue();
    void setupAnalytics();
    void shutdownAnalytics();

    // The gain set-up opens on the first connection unless a first-run dialog is open.
    bool isFirstConnectDue() const noexcept { return firstConnectPending && ! analyticsDialogOpen && ! tutorialOpen; }
    void firstConnectDone();
    bool isFirstConnectPending() const noexcept { return firstConnectPending; }
    bool isTutorialOpen() const noexcept { return tutorialOpen; }
    bool isAnalyticsDialogOpen() const noexcept { return analyticsDialogOpen; }
    const juce::String& getOpenTutorialPage() const noexcept { return openTutorialPage; }
    juce::DialogWindow* getOpenDialog() const { return dialog.getComponent(); }

private:
    static bool isParticipating();
    static void stopAnalyticsAtOnce();
    void showTutorialPage (const juce::String& page, std::function<void (int)> onResult);

    juce::Component& owner;
    Hooks hooks;
    bool firstConnectPending = true;
    bool analyticsDialogOpen = false;
    bool tutorialOpen = false;
    juce::Component::SafePointer<juce::DialogWindow> dialog;
    juce::String openTutorialPage;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirstRunFlow)
};
