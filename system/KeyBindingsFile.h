#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// "keyBinds.xml" beside the settings file: the key mappings of the application's commands,
// kept from one run to the next. Message thread only.
class KeyBindingsFile
{
public:
    static juce::File location();

    // Writes the mappings that differ from the defaults (an empty mapping list without a command
    // manager) and deletes "keybindstemp.xml" in the temporary folder. A file that cannot be
    // written leaves the previous one in place; nothing is reported.
    static void save (juce::ApplicationCommandManager* commands);

    // The framework adds each restored binding after a search through those already there, so a
    // file of many thousands would freeze the start; every command with a few keys fits by far.
    static constexpr int maxBindings = 4096;

    // Restores the mappings from the file; a missing, damaged or oversized file leaves the defaults.
    // The framework drops a mapping whose command is not registered yet (the profile commands
    // come once the profile list has been read): such mappings wait here, are applied by
    // applyWaitingMappings once their commands exist, and are written back by save until then.
    static void restore (juce::ApplicationCommandManager& commands);

    // Applies the waiting mappings whose commands are registered now; call it whenever the
    // command list changes.
    static void applyWaitingMappings (juce::ApplicationCommandManager& commands);
};
