#pragma once

#include "FileBrowserComp.h"

// The profile list: a file list that also takes files dropped from the system. Over the
// samples folder it copies readable audio files in, over the profiles folder it hands profile
// bundles to the library browser's import, elsewhere it copies what its filter accepts.
class DraggableFileBrowserComp : public FileBrowserComp,
                                 public juce::FileDragAndDropTarget
{
public:
    DraggableFileBrowserComp (const juce::File& initialFileOrFolder, const juce::FileFilter* filter,
                              juce::FileBrowserListener* listener);

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // Where a copy of file goes in folder: its own name, or the first free "<name>_<n><ext>".
    static juce::File freeCopyTarget (const juce::File& folder, const juce::File& file);

private:
    const juce::FileFilter* creatorFilter;

    void dropIntoSamples (const juce::File& file);
    void copyIn (const juce::File& file);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableFileBrowserComp)
};
