#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The hidden update component of the main content. So far it only carries the
// test mode that the command line asks for.
class UpdaterComponent : public juce::Component
{
public:
    explicit UpdaterComponent (std::shared_ptr<juce::ValueTree> modelRoot);

    void setTestMode (bool on) { testMode = on; }
    bool isTestMode() const { return testMode; }

private:
    std::shared_ptr<juce::ValueTree> root;
    bool testMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdaterComponent)
};
