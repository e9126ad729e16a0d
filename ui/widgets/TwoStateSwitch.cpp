/*
 * Runs a two-position button whose knob is moved by the desktop's shared animator. A click flips
 * the state and starts the slide; the knob gets its new caption and fill in
 * changeListenerCallback(), once it is at rest. setSwitchState() gives the knob both at once and
 * moves it only on request. The knob's places are derived from the track, so resized() must work
 * out the track before the places, and the places before it moves the knob.
 */
#include "TwoStateSwitch.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

TwoStateSwitch::SwitchIndicator::SwitchIndicator (const juce::String& nameOfComponent)
    : juce::Component (nameOfComponent), captionFont (fontWithHeight (appBoldFont, scaledPointSize (14.0f), 0.05f))
{
    captionLabel.setJustificationType (juce::Justification::centred);
    captionLabel.setColour (juce::Label::textColourId, textColour);
    captionLabel.setText (captionText, juce::dontSendNotification);
    captionLabel.setFont (captionFont);
    addAndMakeVisible (captionLabel);
    // Every click goes to the switch underneath.
    setInterceptsMouseClicks (false, false);
}

void TwoStateSwitch::SwitchIndicator::setText (const juce::String& text)
{
    captionText = text;
    captionLabel.setText (text, juce::dontSendNotification);
    repaint();
}

void TwoStateSwitch::SwitchIndicator::setColour (juce::Colour colour, int which)
{
    if (which == 0)
        textColour = colour;
    else if (which == 1)
        fillColour = colour;
}

void TwoStateSwitch::SwitchIndicator::setCaptionShown (bool shown)
{
    captionShown = shown;
    captionLabel.setVisible (shown);
}

void TwoStateSwitch::SwitchIndicator::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xff353b39));
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, cornerSize, lineThickness);
    g.setColour (fillColour);
    // The fill lies 2 pixels inside the edge; a knob narrower than 4 pixels gets width 0 instead
    // of a negative one.
    g.fillRoundedRectangle (2.0f, 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f), cornerSize);
}

void TwoStateSwitch::SwitchIndicator::resized()
{
    captionFont = fontWithHeight (appBoldFont, scaledPointSize (14.0f), 0.05f);
    captionLabel.setBounds (getLocalBounds());
    captionLabel.setFont (captionFont);
}

TwoStateSwitch::TwoStateSwitch (const juce::String& nameOfComponent)
    : juce::Button (nameOfComponent), captionFont (fontWithHeight (appRegularFont, scaledPointSize (14.0f), 0.05f)),
      animator (juce::Desktop::getInstance().getAnimator())
{
    addAndMakeVisible (knob);
    animator.addChangeListener (this);
}

TwoStateSwitch::~TwoStateSwitch()
{
    // The animator belongs to the desktop, not to the switch. The listener is removed first, so
    // the change message caused by cancelling does not come back here; false leaves the knob where
    // it is.
    animator.removeChangeListener (this);
    animator.cancelAnimation (&knob, false);
}

juce::Rectangle<int> TwoStateSwitch::trackArea (int width, int height, int margin)
{
    // A 60 by 24 switch with margin 2 has a track of 56 by 20 at (2, 2).
    return { margin, margin, juce::jmax (width - 2 * margin, 0), juce::jmax (height - 2 * margin, 0) };
}

juce::Rectangle<int> TwoStateSwitch::knobPlace (int state, juce::Rectangle<int> track, int margin)
{
    // For a track 56 wide each half is 28: state 1 starts at x = 2 and state 0 at x = 30. An odd
    // width leaves one pixel free on the right.
    const auto half = track.getWidth() / 2;
    return state == 0 ? juce::Rectangle<int> (margin + half, margin, half, track.getHeight())
                      : juce::Rectangle<int> (margin, margin, half, track.getHeight());
}

void TwoStateSwitch::computeKnobPlaces()
{
    knobPlaces[0] = knobPlace (0, track, margin);
    knobPlaces[1] = knobPlace (1, track, margin);
}

void TwoStateSwitch::slideKnobToState()
{
    // The flag true lets a picture of the knob slide in its place, and the speeds 1 and 0 make it
    // slow down to a stop. The knob also ends with the alpha of its state, by default 0.75 for
    // state 0.
    animator.animateComponent (&knob, knobPlaces[state], stateAlphas[state], slideMilliseconds, true, 1.0, 0.0);
}

void TwoStateSwitch::setSwitchState (int newState, bool animate)
{
    // Any other number keeps the state, but the knob is still refreshed from it below. Button
    // listeners are not told.
    if (newState == 0 || newState == 1)
        state = newState;

    knob.setText (captions[state]);
    knob.setColour (stateColours[state], 1);
    computeKnobPlaces();

    if (animate)
        slideKnobToState();

    knob.repaint();
    repaint();
}

void TwoStateSwitch::setSideLabels (const juce::String& leftText, const juce::String& rightText)
{
    for (auto* caption : { &leftCaption, &rightCaption })
    {
        caption->setText (caption == &leftCaption ? leftText : rightText, juce::dontSendNotification);
        caption->setFont (captionFont);
        caption->setJustificationType (juce::Justification::centred);
        caption->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*caption);
    }

    // The side labels now name the states, so the knob drops its own caption. The flag must be set
    // before resized(), which places the labels only when it is true.
    knob.setCaptionShown (false);
    sideLabelsShown = true;
    resized();
}

void TwoStateSwitch::setStateAlpha (int forState, float alpha)
{
    // Takes effect with the next slide; the knob's present alpha is not touched.
    if (forState == 0 || forState == 1)
        stateAlphas[forState] = alpha;
}

void TwoStateSwitch::setLineThicknessAndCornerSize (float thickness, float corner)
{
    lineThickness = thickness;
    cornerSize = corner;
    knob.lineThickness = thickness;
    knob.cornerSize = corner;
    repaint();
}

void TwoStateSwitch::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
    repaint();
}

void TwoStateSwitch::resized()
{
    track = trackArea (getWidth(), getHeight(), margin);

    if (sideLabelsShown)
    {
        // Switches are made before the window's first layout sets the scale.
        captionFont = fontWithHeight (appRegularFont, scaledPointSize (14.0f), 0.05f);
        for (auto* caption : { &leftCaption, &rightCaption })
            caption->setFont (captionFont);
        const auto half = scaledLength (10.0f), size = scaledLength (20.0f);
        // Centres each label in its half: at width 60 with unscaled lengths the left one covers 5
        // to 25, around 15, and the right one 35 to 55, around 45.
        leftCaption.setBounds (getWidth() / 4 - half, getHeight() / 2 - half, size, size);
        rightCaption.setBounds (3 * getWidth() / 4 - half, getHeight() / 2 - half, size, size);
    }

    computeKnobPlaces();
    // A slide under way would end at the place of the old size.
    if (animator.isAnimating (&knob))
        slideKnobToState();
    else
        knob.setBounds (knobPlaces[state]);
}

void TwoStateSwitch::clicked()
{
    // The button calls this before its listeners, so they already read the new state from
    // getSwitchState().
    state = state == 1 ? 0 : 1;
    slideKnobToState();
}

void TwoStateSwitch::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    if (highlighted)
    {
        g.setColour (hoverColour);
        g.drawRect (getLocalBounds(), margin);
    }

    g.setColour (trackColour);
    g.fillRect (track);
    g.setColour (outlineColour);
    g.drawRect (track, (int) lineThickness);
}

void TwoStateSwitch::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The animator also reports changes for other components on the desktop, so the knob itself is
    // checked. Further calls at rest only set the same caption and colour again.
    if (! animator.isAnimating (&knob))
    {
        knob.setText (captions[state]);
        knob.setColour (stateColours[state], 1);
        knob.repaint();
    }
}
