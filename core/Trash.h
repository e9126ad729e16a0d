#pragma once

#include <juce_core/juce_core.h>

// The desktop's trash (the recycle bin on Windows), where files the user deletes go so that they
// can be brought back.
class Trash
{
public:
    // Moves the file or folder into the trash; true when it is gone from its place (also when it
    // did not exist). False, the file left where it was, when the system offers no trash for it.
    static bool moveToTrash (const juce::File& file);
};
