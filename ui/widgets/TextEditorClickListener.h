#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's text editor listens to every click on the desktop, only to tell whether a
// click outside it should dismiss a touch keyboard (when "clicks outside dismiss the virtual
// keyboard" is set, which no editor here sets). As a listener of the desktop it has the
// framework fetch the pointer's position from the display ten times a second for as long as the
// editor exists, also while its page is hidden. This takes the editor off the desktop's
// listeners; the editor behaves as before.
void stopListeningToDesktopClicks (juce::TextEditor& editor);
