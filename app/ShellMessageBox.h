#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The message boxes through which the floors below the shell reach the user: the shell
// installs them as the handlers of the folders' warnings and of the device's alerts.
class ShellMessageBox
{
public:
    // A folder or default-file warning: warning icon and one "Ok" button, modal.
    static void showWarning (const juce::String& title, const juce::String& text);

    // A device alert: no icon and one "OK" button, shown on the message thread; a caller on
    // another thread waits until it was closed.
    static void showDeviceAlert (const juce::String& title, const juce::String& message);
};
