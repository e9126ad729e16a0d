#pragma once

#include <juce_core/juce_core.h>

// What pages and the control bridge may ask of the device picture that is shown.
class InteractiveDeviceImageInterface
{
public:
    virtual ~InteractiveDeviceImageInterface() = default;

    // Native width of the picture in pixels.
    virtual int getImageWidth() = 0;
    // Turns the drawn encoder ("reverbEncoder" ...) to a knob value.
    virtual void setEncoderValue (const juce::String& encoderName, double value) = 0;
    // Index 0..5 of the preset shown as selected; the Mini's picture answers 0.
    virtual int getSelectedEffectsPreset() = 0;
    // Makes "effects1".."effects6" the selected preset button.
    virtual void selectEffectsPreset (const juce::String& presetName) = 0;
    // Makes "sampleBankA".."sampleBankC" the selected bank button.
    virtual void selectSampleBank (const juce::String& bankName) = 0;
    // Index 0..2 of the bank shown as selected; the Mini's picture answers 0.
    virtual int getSelectedSampleBank() = 0;
    // Deselects everything, then selects the named element ("FaderStrip0".."FaderStrip3",
    // "swearSelectionDummyComponent" ...).
    virtual void selectElement (const juce::String& elementName) = 0;
    virtual void clearSelection() = 0;
    // Shows the selection mask picture of the named element.
    virtual void showSelectionMask (const juce::String& elementName) = 0;
};
