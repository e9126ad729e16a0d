#include "MainContentComponent.h"

#include "ModelTree.h"

#include <BrowserComponent.h>
#include <PlaybackEngine.h>
#include <UpdaterComponent.h>

MainContentComponent* MainContentComponent::instance = nullptr;

MainContentComponent::MainContentComponent()
    : modelRoot (ModelTree::createRoot()),
      profileBrowser (std::make_unique<BrowserComponent> (modelRoot))
{
    instance = this;
    setSize (1152, 960);
    setName ("mainComp");
    createPlaybackEngine();
    updater = std::make_unique<UpdaterComponent> (modelRoot);
    addChildComponent (*updater);
}

MainContentComponent::~MainContentComponent()
{
    playbackEngine.reset();
    updater.reset();
    profileBrowser.reset();
}

void MainContentComponent::createPlaybackEngine()
{
    playbackEngine = std::make_shared<PlaybackEngine>();
    addAndMakeVisible (*playbackEngine);
    playbackEngine->setRootTree (modelRoot);
}

void MainContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff353937));
}
