#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The fixed tables that map model properties and element names to what the device
// understands. Written down once here; the bridge and its tests both read them.
class ControlTables
{
public:
    struct Row
    {
        juce::Identifier name;
        int32_t value;
    };

    // Defaults of the dsp-tree parameters, in the units the model holds them, except the
    // full-size equaliser frequencies, which are already frequency indices, and the gate
    // attenuation, already the device's -61.
    static const std::vector<Row>& parameterDefaults();
    // Device effect-parameter index of a property (vendor command 0x801).
    static const std::vector<Row>& deviceParameters();
    // Index of an element within its family (faders, encoders, buttons of one kind).
    static const std::vector<Row>& controlIndices();
    // Mini parameter id plus one (vendor command 0x80B); 0 rows are never sent.
    static const std::vector<Row>& miniParameters();
    // Mixer channel of a level property.
    static const std::vector<Row>& levelChannels();
    static constexpr int32_t kBleepLevelChannel = 11;
    // Index of an element's light in the light-state block (vendor command 0x808).
    static const std::vector<Row>& lightIndices();
    // Fader display modes (vendor command 0x814).
    static const std::vector<Row>& displayCodes();
    // Light codes of the off styles.
    static const std::vector<Row>& offStyleCodes();

    // Lookups; a name that is not in the table gives 0.
    static int32_t parameterDefault (const char* name);
    static int32_t deviceParameterIndex (const char* name);
    static int32_t controlIndex (const char* name);
    static int32_t miniParameterEntry (const char* name);
    static int32_t levelChannel (const char* name);
    static int32_t lightIndex (const char* name);
    static int32_t displayCode (const char* name);
    static int32_t offStyleCode (const char* name);

    // Mixer channel for each position of a fader's source list ("listIndex").
    static const std::vector<int32_t>& faderSourceChannels();
    // Level property of a mixer channel 0..10, null otherwise.
    static juce::Identifier levelPropertyForChannel (int32_t channel);
};
