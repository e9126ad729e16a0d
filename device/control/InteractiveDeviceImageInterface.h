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
    // Makes "effects1".."effects6" the selected preset button.
    virtual void selectEffectsPreset (const juce::String& presetName) = 0;
    // Makes "sampleBankA".."sampleBankC" the selected bank button.
    virtual void selectSampleBank (const juce::String& bankName) = 0;
};
