/*
 * Translates between inputs, outputs, monitor indices and the names of the route properties in the
 * model. Two constant tables drive it: one direction looks a row up by its enum value to build a
 * name, the other searches a property name for a row's text. A value outside the tables gives an
 * empty string, -1 or nullopt instead of an error, so callers have to test for that.
 */
#include "RoutingProperty.h"

namespace
{
struct InputEntry
{
    MixerInput input;
    const char* prefix;
};

struct OutputEntry
{
    MixerOutput output;
    const char* suffix;
    int monitorIndex;
};

// Prefixes in the order a property name is tested against them: "sample" before "music", so
// that "musicToSampler" is not taken for the samples input.
constexpr InputEntry inputEntries[] { { MixerInput::Mic, "mic" },       { MixerInput::LineIn, "lineIn" },
                                      { MixerInput::System, "system" }, { MixerInput::Game, "game" },
                                      { MixerInput::Chat, "chat" },     { MixerInput::Samples, "sample" },
                                      { MixerInput::Music, "music" },   { MixerInput::Console, "console" } };

// The number is the output's monitor index, 0 for the headphones, and does not follow the order of
// the rows here.
constexpr OutputEntry outputEntries[] { { MixerOutput::Stream, "Stream", 1 },
                                        { MixerOutput::ChatMic, "Chat", 3 },
                                        { MixerOutput::Headphones, "HP", 0 },
                                        { MixerOutput::Sampler, "Sampler", 4 },
                                        { MixerOutput::LineOut, "LineOut", 2 } };

const InputEntry* inputEntry (MixerInput input)
{
    for (const auto& entry : inputEntries)
        if (entry.input == input)
            return &entry;
    return nullptr;
}

const OutputEntry* outputEntry (MixerOutput output)
{
    for (const auto& entry : outputEntries)
        if (entry.output == output)
            return &entry;
    return nullptr;
}
} // namespace

const std::array<MixerInput, 8>& RoutingProperty::inputs()
{
    static const std::array<MixerInput, 8> order { MixerInput::Mic,    MixerInput::Chat,    MixerInput::Music,
                                                   MixerInput::Game,   MixerInput::Console, MixerInput::LineIn,
                                                   MixerInput::System, MixerInput::Samples };
    return order;
}

const std::array<MixerOutput, 5>& RoutingProperty::outputs()
{
    // Follows the monitor indices 0 to 4, so a position in this array is also a monitor index.
    static const std::array<MixerOutput, 5> order { MixerOutput::Headphones, MixerOutput::Stream, MixerOutput::LineOut,
                                                    MixerOutput::ChatMic, MixerOutput::Sampler };
    return order;
}

std::optional<MixerInput> RoutingProperty::inputFromIndex (int index)
{
    // A plain cast: it holds as long as the eight MixerInput values run from 0 to 7.
    if (index >= 0 && index <= 7)
        return (MixerInput) index;
    return std::nullopt;
}

std::optional<MixerOutput> RoutingProperty::outputFromIndex (int index)
{
    // Compares with the enumerator's own integer; a monitor index goes to outputOfMonitorIndex()
    // instead.
    for (const auto& entry : outputEntries)
        if ((int) entry.output == index)
            return entry.output;
    return std::nullopt;
}

juce::String RoutingProperty::prefix (MixerInput input)
{
    const auto* entry = inputEntry (input);
    return entry != nullptr ? entry->prefix : "";
}

juce::String RoutingProperty::suffix (MixerOutput output)
{
    const auto* entry = outputEntry (output);
    return entry != nullptr ? entry->suffix : "";
}

juce::Identifier RoutingProperty::name (MixerInput input, MixerOutput output)
{
    // LineIn and ChatMic give "lineInToChat". The parts are not checked here, so an unknown input
    // would give a name that starts with "To".
    return prefix (input) + "To" + suffix (output);
}

int RoutingProperty::monitorIndex (MixerOutput output)
{
    const auto* entry = outputEntry (output);
    return entry != nullptr ? entry->monitorIndex : -1;
}

std::optional<MixerOutput> RoutingProperty::outputOfMonitorIndex (int index)
{
    for (const auto& entry : outputEntries)
        if (entry.monitorIndex == index)
            return entry.output;
    return std::nullopt;
}

std::optional<MixerInput> RoutingProperty::inputOfProperty (const juce::String& property)
{
    // The search is case-sensitive and finds the text anywhere: "musicToChat" holds "Chat" but not
    // "chat", so it goes on to match "music".
    for (const auto& entry : inputEntries)
        if (property.contains (entry.prefix))
            return entry.input;
    return std::nullopt;
}

std::optional<MixerOutput> RoutingProperty::outputOfProperty (const juce::String& property)
{
    // The "To" in front ties the match to the output half, as "ToSampler" does in "gameToSampler".
    for (const auto& entry : outputEntries)
        if (property.contains (juce::String ("To") + entry.suffix))
            return entry.output;
    return std::nullopt;
}
