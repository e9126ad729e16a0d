#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>
#include <functional>

class InteractiveDeviceImageConsumer;
class ModelElements;
class PendingDeviceState;

// The six banks of effect presets ("effects1".."effects6"; each effect element holds one
// preset per bank, "<effect>preset1".."preset6"). Selecting a bank sends its presets; the
// encoders of the selected preset become effect parameters and encoder positions; tap tempo
// sets the selected echo preset's tempo; a bank can be copied onto another.
class EffectPresetBank
{
public:
    EffectPresetBank (const ModelElements& model, PendingDeviceState& pending,
                      const InteractiveDeviceImageConsumer& picture);

    void selectBank (const juce::String& bank);

    // An encoder knob or range of the selected preset: output levels and position.
    void applyEncoderKnob (const juce::ValueTree& preset, const juce::String& encoder, double knob);
    void applyEncoderRange (const juce::ValueTree& preset, const juce::String& encoder, double range);
    void setEncoderPosition (const juce::String& encoder, int32_t position);

    // One tap of the tap-tempo button: the mean of the last three tap rates (45..300 BPM)
    // becomes the selected echo preset's "DELAY_TEMPO". A tap below 45 BPM only restarts
    // the measurement.
    void tapTempo();
    // Copies the effect presets of one bank onto another, name included.
    void copyBank (const juce::String& sourceBank, const juce::String& destinationBank);
    // Milliseconds of the wall clock; tests set their own.
    void setClock (std::function<int64_t()> millisecondClock) { clock = std::move (millisecondClock); }

    // Whether a root child holds effect presets.
    static bool holdsPresets (const juce::String& element);

private:
    const ModelElements& model;
    PendingDeviceState& pending;
    const InteractiveDeviceImageConsumer& picture;

    std::function<int64_t()> clock;
    int64_t lastTapTime = 0;
    std::array<float, 3> tempoRing { 120.0f, 120.0f, 120.0f };
    size_t tempoIndex = 0;
};
