#pragma once

#include <juce_core/juce_core.h>

// Implemented by the library's file-tree container, so the tree rows can light
// up the folder a drag is aimed at without the looks knowing the library.
class FileTreeDropTarget
{
public:
    virtual ~FileTreeDropTarget() = default;

    // Full path of the folder a drag currently points at; empty when none.
    virtual juce::String getDropTargetFolderPath() const = 0;
};
