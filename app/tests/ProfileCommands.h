#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The id of the library browser's command that loads the named profile; 0 while there is none.
inline juce::CommandID profileCommand (juce::ApplicationCommandManager& commands, const juce::String& name)
{
    for (int i = 0; i < commands.getNumCommands(); ++i)
        if (const auto* info = commands.getCommandForIndex (i))
            if (info->categoryName == "Profile Binds" && info->shortName == name)
                return info->commandID;
    return 0;
}
