#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MainContentServices;

// Holds device writes while one user action writes several elements, so the bridge sends the
// whole action as one batch when the hold ends. Outside the main content nothing is held.
class DeviceWriteHold
{
public:
    explicit DeviceWriteHold (juce::Component& page);
    ~DeviceWriteHold();

private:
    MainContentServices* services;

    JUCE_DECLARE_NON_COPYABLE (DeviceWriteHold)
};
