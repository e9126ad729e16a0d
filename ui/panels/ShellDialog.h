#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The shell's modal dialogs: framework launch options with the dialog look, no native
// title bar, not resizable, entered modally without blocking. The answer handler runs
// once with the result unless the dialog was deleted before it was answered; the dialog
// deletes itself after its handler.
class ShellDialog
{
public:
    struct Style
    {
        juce::Component* centreAround = nullptr;
        int titleBarHeight = 0;
        juce::Colour background { 0x00000000 };
        bool alwaysOnTop = false;
        bool escapeCloses = true;
        bool wantsFocus = true;
        // Without it the window has no title-bar buttons at all (Escape still closes it when asked).
        bool closeButton = true;
        // A panel the caller keeps (shown again later) is not deleted with the dialog.
        bool ownsPanel = true;
    };

    // Takes ownership of the panel unless the style says otherwise; returns the dialog, open until it is answered.
    static juce::DialogWindow* launch (const juce::String& title, juce::Component* panel, const Style& style,
                                       std::function<void (int)> onResult);
    // The same dialog, not yet modal: the caller runs or enters its modal state and deletes it.
    static juce::DialogWindow* create (const juce::String& title, juce::Component* panel, const Style& style);

    // Deletes a dialog that is still open without running its handler.
    static void discard (juce::DialogWindow* dialog);
};
