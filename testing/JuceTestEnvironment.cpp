#include "JuceTestEnvironment.h"

#include "Eventually.h"

#include <thread>

void JuceTestEnvironment::SetUp()
{
    initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

    // Asked at every wait rather than undone in TearDown: another environment of the program
    // may still be running its loop.
    setEventuallyWait ([] (std::chrono::milliseconds time) {
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        if (messageManager != nullptr && messageManager->isThisTheMessageThread())
            messageManager->runDispatchLoopUntil ((int) time.count());
        else
            std::this_thread::sleep_for (time);
    });
}

void JuceTestEnvironment::TearDown()
{
    initialiser.reset();
}
