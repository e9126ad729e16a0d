#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The folder tree of the library's samples and presets pages, drawn with the library's tree
// look. It takes no drops itself, so whatever is dragged over it is offered to its ancestors.
class RAVIXFileTreeComponent : public juce::FileTreeComponent
{
public:
    explicit RAVIXFileTreeComponent (juce::DirectoryContentsList& listToShow);
    ~RAVIXFileTreeComponent() override;

    // Reads the tree's folder again.
    void refresh();

    bool isInterestedInFileDrag (const juce::StringArray&) override { return false; }
    bool isInterestedInDragSource (const SourceDetails&) override { return false; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXFileTreeComponent)
};
