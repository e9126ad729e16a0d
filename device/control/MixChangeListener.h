#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>

// Follows the mix assignment panel's "mixRoutingTree": which mix the headphones monitor
// and which outputs each of the two mixes feeds. The control bridge hands it each change of
// the model before its flush, which sends what changed (monitored mix and assignment bytes).
class MixChangeListener : public juce::ValueTree::Listener
{
public:
    // Output codes, as the routing columns number the outputs; kNotFed where a mix does not feed one.
    static constexpr uint8_t kNotFed = 0x0E;

    MixChangeListener() = default;

    bool isMonitoredMixChanged() const noexcept { return monitoredMixChanged; }
    void clearMonitoredMixChanged() noexcept { monitoredMixChanged = false; }
    // 0 mix A, 1 mix B.
    uint8_t getMonitoredMix() const noexcept { return monitoredMix; }

    bool isAssignmentChanged() const noexcept { return assignmentChanged; }
    void clearAssignmentChanged() noexcept { assignmentChanged = false; }
    // Bytes 0..3: outputs fed by mix A, 4..7: by mix B; slots chat mic, sampler, stream, line out.
    const std::array<uint8_t, 8>& getAssignment() const noexcept { return assignment; }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

private:
    bool monitoredMixChanged = false;
    bool assignmentChanged = false;
    uint8_t monitoredMix = 0;
    std::array<uint8_t, 8> assignment { 0x04, 0x06, 0x02, 0x08, kNotFed, kNotFed, kNotFed, kNotFed };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixChangeListener)
};
