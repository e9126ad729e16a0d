#pragma once

#include "device/control/InteractiveDeviceImageInterface.h"

// A device picture that only records what pages ask of it, one line per call.
class RecordingDeviceImage : public InteractiveDeviceImageInterface
{
public:
    int getImageWidth() override { return 1000; }
    void setEncoderValue (const juce::String& name, double value) override
    {
        calls.add ("setEncoderValue " + name + " " + juce::String (value));
    }
    void selectEffectsPreset (const juce::String& name) override { calls.add ("selectEffectsPreset " + name); }
    void selectSampleBank (const juce::String& name) override { calls.add ("selectSampleBank " + name); }
    juce::String getSampleButtonAt (int, int) override { return "noSample"; }
    int getSelectedEffectsPreset() override { return 0; }
    int getSelectedSampleBank() override { return 0; }
    void selectElement (const juce::String& name) override { calls.add ("selectElement " + name); }
    void clearSelection() override { calls.add ("clearSelection"); }
    void showSelectionMask (const juce::String& name) override { calls.add ("showSelectionMask " + name); }

    juce::StringArray calls;
};
