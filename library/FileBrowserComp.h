#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

// A flat, filtered list of the files of one folder (never its folders), read on a scanning
// thread of its own. Keeps the files selected last, forwards clicks and root changes to its
// listeners, keeps its scroll position across a refresh, and tells the sample table where the
// files lie when it shows the samples folder. Message thread only, apart from the scanning.
class FileBrowserComp : public juce::Component,
                        public juce::FileBrowserListener,
                        public juce::FileFilter,
                        public juce::ChangeListener
{
public:
    // An initial plain file makes its folder the root.
    FileBrowserComp (bool multipleSelection, const juce::File& initialFileOrFolder, const juce::FileFilter* filter,
                     juce::FileBrowserListener* listener, const juce::String& threadName);
    ~FileBrowserComp() override;

    // The folder a library view shows first: the given folder, or the folder of a plain file.
    static juce::File rootFor (const juce::File& initialFileOrFolder);

    // Another folder than the shown one (as the file system compares paths) scrolls to the top
    // and tells the listeners; the list is pointed at the given folder either way.
    void setRoot (const juce::File& folder);
    const juce::File& getRoot() const { return currentRoot; }
    // Keeps the scroll position while the folder is read again.
    void refresh();
    void selectFile (const juce::File& file);
    const juce::Array<juce::File>& getSelectedFiles() const { return selectedFiles; }
    // The listed files' names, each cut before the first occurrence of text (ignoring case).
    juce::StringArray getFileNames (const juce::String& text) const;
    // Takes effect on the next reading of the folder.
    void setFileFilter (const juce::FileFilter* filter);

    // Called on the message thread each time a reading of the folder has finished.
    std::function<void()> onListingComplete;
    // True once the folder was read completely at least once.
    bool hasCompleteListing() const { return listedOnce; }

    void addListener (juce::FileBrowserListener* listener) { listeners.add (listener); }
    void removeListener (juce::FileBrowserListener* listener) { listeners.remove (listener); }

    juce::FileListComponent& getListView() { return *listView; }
    juce::DirectoryContentsList& getFileList() { return *fileList; }

    bool isFileSuitable (const juce::File& file) const override;
    bool isDirectorySuitable (const juce::File&) const override { return false; }

    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent& e) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;

protected:
    void setSelectedFiles (const juce::Array<juce::File>& files) { selectedFiles = files; }

    juce::TimeSliceThread thread;
    juce::File currentRoot;

private:
    std::unique_ptr<juce::DirectoryContentsList> fileList;
    // Read on the scanning thread, which may still be running when the filter is replaced.
    std::atomic<const juce::FileFilter*> fileFilter;
    juce::Array<juce::File> selectedFiles;
    juce::ListenerList<juce::FileBrowserListener> listeners;
    std::unique_ptr<juce::FileListComponent> listView;
    juce::Point<int> savedViewPosition;
    bool listedOnce = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileBrowserComp)
};
