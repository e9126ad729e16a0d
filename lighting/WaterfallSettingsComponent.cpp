/*
 * Offers a three-way choice, down, up or off, through two arrow buttons and an on/off switch. The
 * arrows form a radio group, and the switch decides whether a lit arrow counts. No separate copy
 * of the direction is kept: setDirection() moves the controls and getDirection() works the value
 * out from their states. Clicks end in buttonClicked(), which sends a change message that carries
 * no value, so a listener has to ask getDirection().
 */
#include "WaterfallSettingsComponent.h"

#include "LightingFont.h"
#include "LightingPanelsComponent.h"

namespace
{
constexpr int arrowRadioGroup = 1;
const juce::Colour waterfallLabelColour { 0xffd7d7d7 };
const juce::Colour waterfallDisabledLabelColour { 0x7fd7d7d7 };
const juce::Colour waterfallAccent { 0xff59b1b6 };
const juce::Colour waterfallDisabledCover { 0x7f2d3230 };
} // namespace

WaterfallSettingsComponent::Arrow::Arrow (const juce::String& name, int horizontalMargin, int verticalMargin)
    : RepaintsOnEnablement<juce::Button> (name), marginX (horizontalMargin),
      marginY (verticalMargin), unitPoints { { { 0.33f, 1.0f },
                                               { 0.667f, 1.0f },
                                               { 0.667f, 0.33f },
                                               { 1.0f, 0.33f },
                                               { 0.5f, 0.0f },
                                               { 0.0f, 0.33f },
                                               { 0.33f, 0.33f } } }
{
    setClickingTogglesState (true);
}

// Mirrors the unit shape, so the tip goes from y 0 to 1. The path is built from these points only
// in resized(), hence the call; a second flip would turn the arrow back.
void WaterfallSettingsComponent::Arrow::flipVertically()
{
    for (auto& point : unitPoints)
        point.y = 1.0f - point.y;
    resized();
}

void WaterfallSettingsComponent::Arrow::resized()
{
    const auto area =
        juce::Rectangle<int> (marginX, marginY, getWidth() - 2 * marginX, getHeight() - 2 * marginY).toFloat();
    path.clear();
    for (size_t i = 0; i < unitPoints.size(); ++i)
    {
        points[i] = { area.getX() + unitPoints[i].x * area.getWidth(),
                      area.getY() + unitPoints[i].y * area.getHeight() };
        if (i == 0)
            path.startNewSubPath (points[i]);
        else
            path.lineTo (points[i]);
    }
    path.closeSubPath();
}

bool WaterfallSettingsComponent::Arrow::hitTest (int x, int y)
{
    return path.contains ((float) x, (float) y, 1.0f);
}

void WaterfallSettingsComponent::Arrow::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    g.setColour (juce::Colour (LightingPanelsComponent::panelColour));
    g.fillRect (g.getClipBounds());

    const auto stroke = [&] (juce::Colour colour, float width) {
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    };
    // Drawn first, so that the dark outline covers its middle and the fill its inner half, which
    // leaves a light ring 2 pixels wide outside.
    if (highlighted)
        stroke (waterfallLabelColour, 8.0f);
    stroke (juce::Colour (0xff282828), 4.0f);

    if (getToggleState())
    {
        g.setColour (waterfallAccent);
        g.fillPath (path);
    }
    else
    {
        // The panel colour hides the inner half of the strokes, which would otherwise show through
        // the translucent accent.
        g.setColour (juce::Colour (LightingPanelsComponent::panelColour));
        g.fillPath (path);
        g.setColour (waterfallAccent.withAlpha ((juce::uint8) 134));
        g.fillPath (path);
    }

    if (! isEnabled())
    {
        g.setColour (waterfallDisabledCover);
        g.fillRect (getLocalBounds());
    }
}

WaterfallSettingsComponent::WaterfallSettingsComponent (const juce::String& title, float horizontalGap,
                                                        float verticalGap)
    : gapX (horizontalGap), gapY (verticalGap), label ("UpDownDirectionButtonLabel", title)
{
    label.attachToComponent (this, false);
    label.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (label);
    addAndMakeVisible (onOffSwitch);
    for (auto* arrow : { &upArrow, &downArrow })
    {
        addAndMakeVisible (arrow);
        arrow->setRadioGroupId (arrowRadioGroup);
        arrow->addListener (this);
    }
    onOffSwitch.addListener (this);
    upArrow.setToggleState (true, juce::dontSendNotification);
    downArrow.flipVertically();
}

WaterfallSettingsComponent::~WaterfallSettingsComponent()
{
    onOffSwitch.removeListener (this);
    upArrow.removeListener (this);
    downArrow.removeListener (this);
}

void WaterfallSettingsComponent::setDirection (int direction)
{
    switch (direction)
    {
        case down:
        case up:
            (direction == up ? upArrow : downArrow).setToggleState (true, juce::sendNotification);
            // Needed when the arrow is already lit and only the switch is off: the toggle state
            // then does not change, no click is sent, and buttonClicked() cannot turn the switch
            // on.
            onOffSwitch.setSwitchState (1, true);
            break;
        case off:
            onOffSwitch.setSwitchState (0, true);
            // Cleared silently: with the switch at 0, a click from an arrow would make
            // buttonClicked() turn it on again.
            upArrow.setToggleState (false, juce::dontSendNotification);
            downArrow.setToggleState (false, juce::dontSendNotification);
            break;
        default:
            break;
    }
}

int WaterfallSettingsComponent::getDirection()
{
    if (onOffSwitch.getSwitchState() == 0)
        return off;
    if (upArrow.getToggleState())
        return up;
    // After setDirection (off) neither arrow is lit, so turning the switch on leaves no direction.
    // Down is then lit here, which sends a change message from within this getter; the next call
    // finds it lit and sends none.
    if (! downArrow.getToggleState())
        downArrow.setToggleState (true, juce::sendNotification);
    return down;
}

void WaterfallSettingsComponent::paint (juce::Graphics&)
{
    label.setColour (juce::Label::textColourId, isEnabled() ? waterfallLabelColour : waterfallDisabledLabelColour);
}

void WaterfallSettingsComponent::resized()
{
    // Made before the window's first layout sets the scale.
    label.setFont (fontWithScaledHeight (14.0f, 0.05f));
    const auto width = getWidth(), height = getHeight();
    // Three gaps across: a width of 200 with gapX 10 gives arrows 85 wide. With a height of 240
    // and gapY 10 they are 130 high, and the switch gets 80 from y 150.
    const auto arrowWidth = (int) (((float) width - 3.0f * gapX) * 0.5f);
    const auto arrowHeight = (int) ((float) height * 15.0f / 24.0f - 2.0f * gapY);
    const auto gx = (int) gapX, gy = (int) gapY;
    upArrow.setBounds (gx, gy, arrowWidth, arrowHeight);
    downArrow.setBounds (2 * gx + arrowWidth, gy, arrowWidth, arrowHeight);
    onOffSwitch.setBounds (gx, 2 * gy + arrowHeight, width - 2 * gx, height - arrowHeight - 3 * gy);
}

void WaterfallSettingsComponent::buttonClicked (juce::Button* button)
{
    if (button != &onOffSwitch && onOffSwitch.getSwitchState() == 0)
        onOffSwitch.setSwitchState (1, true);
    sendChangeMessage();
}
