#pragma once

#include "RAVIXFileTreeComponent.h"
#include "ui/lookandfeel/FileTreeDropTarget.h"

#include <memory>

// A folder tree of one root folder, read on a scanning thread of its own, whose selected files
// are dragged onto other parts of the interface (sample pads, effect slots) as their full paths
// joined by ";". Over the samples folder it tells the sample table where every sample file of
// the tree lies, subfolders included. Message thread only, apart from the scanning.
class FileTreeContainerComp : public juce::Component,
                              public juce::FileBrowserListener,
                              public juce::ChangeListener,
                              public FileTreeDropTarget
{
public:
    FileTreeContainerComp (const juce::File& initialFileOrFolder, const juce::FileFilter* filter,
                           juce::FileBrowserListener* listener);
    ~FileTreeContainerComp() override;

    // Another folder than the shown one (as the file system compares paths) scrolls to the top
    // and tells the listeners; the tree is pointed at the given folder either way.
    void setRoot (const juce::File& folder);
    const juce::File& getRoot() const { return currentRoot; }
    void refresh();

    const juce::Array<juce::File>& getSelectedFiles() const { return selectedFiles; }
    RAVIXFileTreeComponent& getTree() { return *tree; }
    juce::DirectoryContentsList& getFileList() { return *fileList; }

    void addListener (juce::FileBrowserListener* listener) { listeners.add (listener); }
    void removeListener (juce::FileBrowserListener* listener) { listeners.remove (listener); }

    // What a drag of the tree's selection carries: the full paths joined by ";". Empty when
    // nothing is selected or a folder is among the selection, which starts no drag.
    juce::String getDragDescription() const;

    // The tree takes no drops, so no folder lights up as a drop target.
    juce::String getDropTargetFolderPath() const override { return {}; }

    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent& e) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;

private:
    juce::Image dragImage (const juce::StringArray& names) const;
    bool beganOnScrollBar (const juce::MouseEvent& e) const;

    juce::TimeSliceThread thread { "FileTreeContainerComp" };
    std::unique_ptr<juce::DirectoryContentsList> fileList;
    const juce::FileFilter* fileFilter;
    bool dragStarted = false;
    juce::File currentRoot;
    juce::Array<juce::File> selectedFiles;
    std::unique_ptr<RAVIXFileTreeComponent> tree;
    juce::ListenerList<juce::FileBrowserListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileTreeContainerComp)
};
