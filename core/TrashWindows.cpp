/*
 * Leaves the move and its result to the framework's own function.
 */
#include "Trash.h"

bool Trash::moveToTrash (const juce::File& file)
{
    return file.moveToTrash();
}
