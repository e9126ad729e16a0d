#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BrowserComponent;
class PlaybackEngine;
class UpdaterComponent;

// The main window's content. So far it owns the model and the parts the application
// object reaches at start-up, suspend, resume and shutdown; the pages come later.
class MainContentComponent : public juce::Component
{
public:
    MainContentComponent();
    ~MainContentComponent() override;

    // The one main content component of the process (null before the first is built).
    static MainContentComponent* instance;

    std::shared_ptr<juce::ValueTree> getModelRoot() const { return modelRoot; }
    BrowserComponent& getProfileBrowser() { return *profileBrowser; }
    PlaybackEngine* getPlaybackEngine() const { return playbackEngine.get(); }
    UpdaterComponent& getUpdater() { return *updater; }

    void createPlaybackEngine();

    void paint (juce::Graphics& g) override;

private:
    std::shared_ptr<juce::ValueTree> modelRoot;
    std::unique_ptr<BrowserComponent> profileBrowser;
    std::shared_ptr<PlaybackEngine> playbackEngine;
    std::unique_ptr<UpdaterComponent> updater;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
