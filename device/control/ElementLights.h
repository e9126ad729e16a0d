#pragma once

#include "TreeKind.h"

class ModelElements;
class PendingDeviceState;

// The device's lights and colour block as the model's elements have them: the colours of
// each element, the light of each button after its state and off style, and the effect
// blocks that follow the effect switches.
class ElementLights
{
public:
    ElementLights (const ModelElements& model, PendingDeviceState& pending);

    // Colour slot "colour0".."colour2" of an element; other properties change nothing.
    void setElementColour (TreeKind kind, const juce::String& element, const juce::String& property,
                           const juce::String& colour, const juce::String& offStyle);
    void setSamplePadLight (const juce::String& element, const juce::String& state);
    void setButtonState (const juce::String& element, bool on);
    // The button's light after its state in the model.
    void refreshButton (const juce::String& element);

private:
    void followFxSwitch (bool on);
    void followEffectSwitch (const juce::String& element, bool on);

    const ModelElements& model;
    PendingDeviceState& pending;
};
