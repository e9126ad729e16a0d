#pragma once

#include "ui/widgets/GlobalSettingsDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The mic page's first panel: the "Mic Setup" button that opens the gain set-up dialog.
class MicSetupComponent : public juce::Component,
                          public juce::Button::Listener
{
public:
    MicSetupComponent (const juce::String& componentName, std::shared_ptr<juce::ValueTree> modelRoot);
    ~MicSetupComponent() override;

    // Opens the "MIC SETUP" dialog modally without blocking; while one is open it is brought
    // to the front instead. The dialog and its panel are deleted when it closes.
    void openGainSetup();
    juce::DialogWindow* getOpenDialog() const { return dialog.getComponent(); }
    juce::DrawableButton& getButton() noexcept { return button; }

    void buttonClicked (juce::Button* clicked) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    GlobalSettingsDrawableButton button { "micSetupWizard", juce::DrawableButton::ImageAboveTextLabel };
    std::shared_ptr<juce::ValueTree> root;
    juce::Component::SafePointer<juce::DialogWindow> dialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicSetupComponent)
};
