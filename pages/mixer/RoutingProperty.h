#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

// The routing of the device's mixer, as inputs and outputs index it. The numbers are those of
// the routing commands and of the routing table; the model names a route by the input's
// prefix, "To" and the output's suffix ("micToHP"), "8192" when routed and "0" when not.
enum class MixerInput
{
    Mic = 0,
    LineIn = 1,
    System = 2,
    Game = 3,
    Console = 4,
    Chat = 5,
    Samples = 6,
    Music = 7
};

enum class MixerOutput
{
    Stream = 0,
    ChatMic = 1,
    Headphones = 2,
    Sampler = 4,
    LineOut = 5
};

class RoutingProperty
{
public:
    static constexpr int routed = 8192;
    static constexpr int notRouted = 0;

    // Every input and output in the order the headphones copies run over them.
    static const std::array<MixerInput, 8>& inputs();
    static const std::array<MixerOutput, 5>& outputs();

    static std::optional<MixerInput> inputFromIndex (int index);
    static std::optional<MixerOutput> outputFromIndex (int index);

    static juce::String prefix (MixerInput input);
    static juce::String suffix (MixerOutput output);
    static juce::Identifier name (MixerInput input, MixerOutput output);

    // The "monitoredOutput" value of the output; 0 for the headphones themselves.
    static int monitorIndex (MixerOutput output);
    static std::optional<MixerOutput> outputOfMonitorIndex (int monitorIndex);

    // The input and output a route property names; nothing when it names none.
    static std::optional<MixerInput> inputOfProperty (const juce::String& property);
    static std::optional<MixerOutput> outputOfProperty (const juce::String& property);
};
