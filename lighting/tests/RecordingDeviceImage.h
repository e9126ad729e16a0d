/*
 * Stands in for the device picture in page tests. Requests are added to calls in the order they
 * arrive, as the method name, a space and the arguments, while the getters answer with fixed
 * values or public fields and record nothing.
 */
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
    int getSelectedEffectsPreset() override { return selectedEffectsPreset; }
    void selectEffectsPreset (const juce::String& name) override { calls.add ("selectEffectsPreset " + name); }
    void selectSampleBank (const juce::String& name) override { calls.add ("selectSampleBank " + name); }
    juce::String getSampleButtonAt (int, int) override { return "noSample"; }
    int getSelectedSampleBank() override { return selectedSampleBank; }
    void selectElement (const juce::String& name) override { calls.add ("selectElement " + name); }
    void clearSelection() override { calls.add ("clearSelection"); }
    // An empty name still leaves the space, so such a call has to be looked up as
    // "showSelectionMask ".
    void showSelectionMask (const juce::String& name) override { calls.add ("showSelectionMask " + name); }

    juce::StringArray calls;
    // A test can set these two to choose what the picture reports as selected.
    int selectedEffectsPreset = 0;
    int selectedSampleBank = 0;
};
