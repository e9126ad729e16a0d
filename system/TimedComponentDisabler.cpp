/*
 * Switches a list of components off and on together: start disables them, shows this translucent
 * cover and runs the timer, whose callback undoes all three.
 */
#include "TimedComponentDisabler.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

TimedComponentDisabler::TimedComponentDisabler()
{
    message.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (message);
    setVisible (false);
}

void TimedComponentDisabler::addComponent (juce::Component* component)
{
    // Only the pointer is kept, so the component must still exist at each start and when the timer
    // fires.
    components.push_back (component);
}

void TimedComponentDisabler::setMessage (const juce::String& text)
{
    message.setText (text, juce::dontSendNotification);
}

void TimedComponentDisabler::start()
{
    for (auto* component : components)
        component->setEnabled (false);
    setVisible (true);
    startTimer (waitMilliseconds);
}

void TimedComponentDisabler::timerCallback()
{
    for (auto* component : components)
        component->setEnabled (true);
    setVisible (false);
    // A JUCE timer repeats until it is stopped, and one callback is enough here.
    stopTimer();
}

void TimedComponentDisabler::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xbf252927));
}

void TimedComponentDisabler::resized()
{
    message.setBounds (getLocalBounds());
    message.setFont (fontWithHeight (appRegularFont, scaledPointSize (14.0f), 0.05f));
}
