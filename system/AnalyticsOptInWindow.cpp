/*
 * Shows the analytics policy with a participation switch and a closing button. The constructor
 * sets the texts and the stored choice, resized() sets fonts and positions, and buttonClicked()
 * either stores the switch or ends the dialog. The choice lives in the user settings, so the
 * button has nothing left to save.
 */
#include "AnalyticsOptInWindow.h"

#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "ui/lookandfeel/AnalyticsAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/DialogPanelStyle.h"

AnalyticsOptInWindow::AnalyticsOptInWindow (const juce::String& nameOfComponent) : juce::Component (nameOfComponent)
{
    okButton.setButtonText (translateText ("DONE"));
    DialogPanelStyle::applyButtonColours (okButton);
    addAndMakeVisible (okButton);

    header.setText (translateText ("RAVIX Analytics Policy"), juce::dontSendNotification);
    header.setJustificationType (juce::Justification::centred);
    header.setColour (juce::Label::textColourId, juce::Colour (DialogPanelStyle::bodyTextColour));
    addAndMakeVisible (header);

    message.setText (
        translateText ("In order to improve the development of Ravix and future products we would like to collect "
                       "information on the configuration of Ravix by users. The information collect includes such "
                       "things as what colors are being used, what inputs are assigned to the faders, or how many "
                       "samples are used. No personal or individually identifiable information is collected."),
        juce::dontSendNotification);
    message.setJustificationType (juce::Justification::topLeft);
    message.setColour (juce::Label::textColourId, juce::Colour (DialogPanelStyle::bodyTextColour));
    addAndMakeVisible (message);

    participateToggle.setButtonText (translateText ("I would like to participate in the analytics collection"));
    participateToggle.setLookAndFeel (AnalyticsAdvancedToggleLookAndFeel::getInstance());
    // Without a stored choice the switch starts off, since the fallback is "0". A stored text that
    // is not a number also reads as 0.
    participateToggle.setToggleState (
        UserSettings::get().getValue (SettingKeys::AnalyticsParticipate, "0").getIntValue() != 0,
        juce::dontSendNotification);
    addAndMakeVisible (participateToggle);

    // The listeners come after the initial state is set, so opening the dialog does not write the
    // setting back.
    okButton.addListener (this);
    participateToggle.addListener (this);
}

AnalyticsOptInWindow::~AnalyticsOptInWindow()
{
    // The look-and-feel is a shared instance that the toggle does not own, so it is detached
    // before the toggle is destroyed.
    participateToggle.setLookAndFeel (nullptr);
}

void AnalyticsOptInWindow::buttonClicked (juce::Button* button)
{
    // Only two buttons report here, so whatever is not the closing button is the switch.
    if (button == &okButton)
        DialogPanelStyle::answer (*this, 1);
    else
        UserSettings::get().setValue (SettingKeys::AnalyticsParticipate,
                                      participateToggle.getToggleState() ? "1" : "0");
}

void AnalyticsOptInWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (DialogPanelStyle::panelColour));
    // The width leaves 16 units free on both sides, hence the 32.
    const juce::Rectangle<int> box (scaledLength (16.0f), scaledLength (16.0f), getWidth() - scaledLength (32.0f),
                                    scaledLength (171.0f));
    g.setColour (juce::Colour (DialogPanelStyle::boxColour));
    g.fillRect (box);
    g.setColour (juce::Colour (DialogPanelStyle::frameColour));
    g.drawRect (box, 1);
}

void AnalyticsOptInWindow::resized()
{
    const auto width = getWidth(), height = getHeight();
    // Fonts are set with the bounds because both depend on the interface scale; a new layout then
    // updates the two together.
    header.setFont (fontWithHeight (appBoldFont, scaledPointSize (16.0f), 0.1f));
    header.setBounds (scaledLength (32.0f), scaledLength (40.0f), width - scaledLength (64.0f), scaledLength (19.0f));
    message.setFont (DialogPanelStyle::font (13.0f, 0.05f));
    message.setBounds (scaledLength (32.0f), scaledLength (83.0f), width - scaledLength (64.0f), scaledLength (147.0f));
    // The switch and the button are placed from the bottom edge, the texts from the top, so extra
    // height opens up between them.
    participateToggle.setBounds (scaledLength (100.0f), height - scaledLength (93.0f), width - scaledLength (200.0f),
                                 scaledLength (16.0f));
    // Centred: a width of 600 at a scale of 1 gives x = 225. The button ends 16 units above the
    // bottom edge, as 48 less its height of 32.
    okButton.setBounds ((int) ((float) (width - scaledLength (150.0f)) * 0.5f), height - scaledLength (48.0f),
                        scaledLength (150.0f), scaledLength (32.0f));
}
