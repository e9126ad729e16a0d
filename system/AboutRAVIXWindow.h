#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The about panel: the device drawing at the left, and at the right a column with the serial
// number, the application version and the firmware, DICE and FPGA versions of the device. The
// host passes "Not Connected" (translated) for what it cannot read.
class AboutRAVIXWindow : public juce::Component
{
public:
    AboutRAVIXWindow (const juce::String& componentName, const juce::String& serialNumber,
                      const juce::String& appVersion, const juce::String& firmwareVersion,
                      const juce::String& diceVersion, const juce::String& fpgaVersion);

    int getNameWidth() const noexcept { return nameWidth; }
    int getValueWidth() const noexcept { return valueWidth; }
    int getColumnWidth() const noexcept { return columnWidth; }
    // The label of that name ("serialNumber", "firmwareNumber", …), or null.
    juce::Label* findLabel (const juce::String& name);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Label serialHeader { "serialHeader" }, serialNumberLabel { "serialNumber" }, appHeader { "appHeader" },
        appVersionLabel { "appVersion" }, hardwareHeader { "hardwareHeader" }, firmwareLabel { "firmwareLabel" },
        diceLabel { "diceLabel" }, fpgaLabel { "fpgaLabel" }, firmwareNumber { "firmwareNumber" },
        diceNumber { "diceNumber" }, fpgaNumber { "fpgaNumber" };
    int nameWidth = 0, valueWidth = 0, columnWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutRAVIXWindow)
};
