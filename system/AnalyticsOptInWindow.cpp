#include "AnalyticsOptInWindow.h"

#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "core/SettingKeys.h"

AnalyticsOptInWindow::AnalyticsOptInWindow (const juce::String& name)
{
    setName (name);
    participateToggle.setButtonText (translateText ("Send anonymous usage data"));
    participateToggle.setToggleState (UserSettings::get().getIntValue (SettingKeys::AnalyticsParticipate, 0) != 0,
                                      juce::dontSendNotification);
    participateToggle.onClick = [this] {
        UserSettings::get().setValue (SettingKeys::AnalyticsParticipate,
                                      participateToggle.getToggleState() ? "1" : "0");
    };
    addAndMakeVisible (participateToggle);

    okButton.setButtonText (translateText ("OK"));
    okButton.onClick = [this] {
        if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
            dialog->exitModalState (1);
    };
    addAndMakeVisible (okButton);
}

void AnalyticsOptInWindow::resized()
{
    auto area = getLocalBounds().reduced (20);
    okButton.setBounds (area.removeFromBottom (36).removeFromRight (110));
    participateToggle.setBounds (area.removeFromBottom (40));
}

void AnalyticsOptInWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff353937));
    g.setColour (juce::Colour (0xffd7d7d7));
    g.setFont (17.0f);
    g.drawFittedText (translateText ("Help us improve Ravix App: may it send anonymous usage data? You can change this "
                                     "later in the system settings."),
                      getLocalBounds().reduced (20).withTrimmedBottom (90), juce::Justification::centred, 4);
}
