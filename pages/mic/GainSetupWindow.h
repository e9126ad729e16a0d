#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The "MIC SETUP" panel of the first connection. Its "OK" ends the enclosing dialog with 1.
class GainSetupWindow : public juce::Component
{
public:
    GainSetupWindow (juce::Component* contentComponent, const juce::String& name,
                     std::shared_ptr<juce::ValueTree> modelRoot);

    juce::TextButton& getOkButton() { return okButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    juce::Component* owner;
    std::shared_ptr<juce::ValueTree> root;
    juce::TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainSetupWindow)
};
