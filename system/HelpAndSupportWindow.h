#pragma once

#include "DriverRepairWizard.h"

#include "ui/widgets/GlobalSettingsDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ShellLauncher;

// The help panel: five buttons that open the maker's web pages in the default browser (the
// community page in place of the chat server for the language "ZH") and "Driver Repair", which
// shows the repair wizard held here as a hidden child.
class HelpAndSupportWindow : public juce::Component,
                             private juce::Button::Listener
{
public:
    static constexpr int numberOfButtons = 6;
    // Where the web pages are, until the maker names its server.
    static constexpr const char* defaultWebLinkBase = "https://links.ravix.invalid";
    static constexpr const char* defaultCommunityPagePath = "/community";

    explicit HelpAndSupportWindow (const juce::String& componentName);
    ~HelpAndSupportWindow() override;

    // Also given to the repair wizard.
    void setShell (std::shared_ptr<ShellLauncher> replacement);

    // In the order youTube, discord, webSupport, registerRavix, ravixManual, driverRepair.
    GlobalSettingsDrawableButton& getButton (int index);
    DriverRepairWizard& getRepairWizard() noexcept { return repairWizard; }
    // The page a link button opens; empty for "Driver Repair".
    juce::String addressFor (const juce::Button& button) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    void setUpLinkButton (GlobalSettingsDrawableButton& button, const char* resourceName);
    static juce::String getWebLinkBase();

    GlobalSettingsDrawableButton youTube { "youTube", juce::DrawableButton::ImageAboveTextLabel },
        discord { "discord", juce::DrawableButton::ImageAboveTextLabel },
        webSupport { "webSupport", juce::DrawableButton::ImageAboveTextLabel },
        registerRavix { "registerRavix", juce::DrawableButton::ImageAboveTextLabel },
        ravixManual { "ravixManual", juce::DrawableButton::ImageAboveTextLabel },
        driverRepair { "driverRepair", juce::DrawableButton::ImageAboveTextLabel };
    DriverRepairWizard repairWizard;
    bool showsCommunityPage = false;
    std::shared_ptr<ShellLauncher> shell;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpAndSupportWindow)
};
