#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

// The main window's tray icon: a left click brings the window back where it was stored, a
// right click offers "Reset Window", "Show" and "Close".
class RAVIXTrayIconComponent : public juce::SystemTrayIconComponent
{
public:
    enum MenuItem
    {
        resetWindow = 1,
        show = 2,
        close = 3
    };

    explicit RAVIXTrayIconComponent (juce::DocumentWindow* owner);

    void mouseDown (const juce::MouseEvent& event) override;

    // What a menu choice does (0: nothing chosen).
    void handleMenuChoice (int choice);
    void restoreWindowFromSettings();

private:
    juce::DocumentWindow* window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXTrayIconComponent)
};
