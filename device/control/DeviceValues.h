#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

// Conversions of model values into what the device takes, free of any state.
namespace DeviceValues
{
// Values computed in floating point go to the device as the nearest integer, halves to even.
int32_t nearest (double value);

uint8_t levelOpcode (int32_t channel, int32_t mix);
// Nearest integer to 24 x log2 (f / 20); frequencies below 1 Hz count as 1 Hz.
int32_t frequencyIndex (double hertz);
// Device gate attenuation of a model attenuation 0..100 (clamped).
int32_t gateAttenuation (int32_t amount);
// Compressor ratio of index 0..14 (clamped).
float compressorRatio (int32_t index);
uint32_t floatBits (float value);
// The device reads effect parameters as 28-bit signed values with the top four bits set.
uint32_t effectParameterWord (int32_t value);
// Device value of a dsp-tree parameter for the Mini (0x80B), from the model's value.
float miniValue (const juce::String& property, const juce::var& value);
// Output level of the reverb and echo for a knob position: -36 when off, else rising with the knob.
double encoderOutputLevel (double knob);
int32_t snapPitchKnob (int32_t knob, int32_t range);
// Light code of a sample pad's state ("Playing", "Recording", "Stopped", anything else).
uint8_t samplePadLight (const juce::String& state);

juce::String muteFunctionName (int32_t index);
int32_t muteFunctionIndex (const juce::String& text);
juce::Identifier levelPropertyForChannel (int32_t channel);
} // namespace DeviceValues
