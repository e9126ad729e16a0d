/*
 * Shows one folder's files by letting a directory list scan on the component's own thread and
 * report back through change messages. The component is itself the filter of that list, so each
 * scanned file passes through it to the replaceable filter behind. Each change message registers
 * samples where needed and restores the scroll position, and the last one of a reading announces
 * the complete listing. Selection is remembered apart from the view's rows, so it outlives a
 * reading that empties them.
 */
#include "FileBrowserComp.h"

#include "SampleRegistration.h"
#include "ui/lookandfeel/RavixLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

FileBrowserComp::FileBrowserComp (bool multipleSelection, const juce::File& initialFileOrFolder,
                                  const juce::FileFilter* filter, juce::FileBrowserListener* listener,
                                  const juce::String& threadName)
    : juce::FileFilter ({}), thread (threadName), fileFilter (filter)
{
    const auto root = rootFor (initialFileOrFolder);
    fileList = std::make_unique<juce::DirectoryContentsList> (this, thread);
    fileList->addChangeListener (this);
    listView = std::make_unique<juce::FileListComponent> (*fileList);
    listView->setOutlineThickness (0);
    listView->setMultipleSelectionEnabled (multipleSelection);
    setLookAndFeel (RavixLookAndFeel::getInstance());
    addAndMakeVisible (*listView);
    listView->addListener (this);
    // Added before the first setRoot, so this listener also hears of the initial root.
    if (listener != nullptr)
        listeners.add (listener);
    setRoot (root);
    thread.startThread (juce::Thread::Priority::low);
}

juce::File FileBrowserComp::rootFor (const juce::File& initialFileOrFolder)
{
    return initialFileOrFolder.isDirectory() ? initialFileOrFolder : initialFileOrFolder.getParentDirectory();
}

FileBrowserComp::~FileBrowserComp()
{
    // The view refers to the list and the list is scanned by the thread, so they are taken down in
    // that order; the thread gets up to 2000 ms to stop.
    listView->removeListener (this);
    listView.reset();
    fileList->removeChangeListener (this);
    fileList.reset();
    thread.stopThread (2000);
    setLookAndFeel (nullptr);
}

void FileBrowserComp::setRoot (const juce::File& folder)
{
    const bool changed = folder != currentRoot;
    if (changed)
    {
        // Without this reset, the next change message would scroll the new folder to the old
        // folder's position.
        savedViewPosition = {};
        listView->getViewport()->setViewPosition (0, 0);
    }
    currentRoot = folder;
    fileList->setDirectory (folder, false, true);
    if (changed)
    {
        // A listener may delete this component; the checker then ends the round of calls.
        juce::Component::BailOutChecker checker (this);
        listeners.callChecked (checker, [&folder] (juce::FileBrowserListener& l) { l.browserRootChanged (folder); });
    }
}

void FileBrowserComp::refresh()
{
    // Saved before the reading starts, because the list empties and the view loses its place;
    // changeListenerCallback puts it back.
    savedViewPosition = listView->getViewport()->getViewPosition();
    fileList->refresh();
}

void FileBrowserComp::selectFile (const juce::File& file)
{
    // Recorded directly, so the file counts as selected even while the listing has no row for it.
    selectedFiles.clearQuick();
    selectedFiles.add (file);
    listView->setSelectedFile (file);
}

juce::StringArray FileBrowserComp::getFileNames (const juce::String& text) const
{
    juce::StringArray names;
    for (int i = 0; i < fileList->getNumFiles(); ++i)
    {
        const auto name = fileList->getFile (i).getFileName();
        // With ".ravix" as text, "Live.RAVIX" gives "Live", and a name without it stays whole.
        // Empty text counts as not found, since a cut at 0 would leave nothing of the name.
        const auto cut = text.isEmpty() ? -1 : name.indexOfIgnoreCase (text);
        names.add (cut >= 0 ? name.substring (0, cut) : name);
    }
    return names;
}

void FileBrowserComp::setFileFilter (const juce::FileFilter* filter)
{
    fileFilter = filter;
}

bool FileBrowserComp::isFileSuitable (const juce::File& file) const
{
    // Loaded once, so the null check and the call use the same filter even if the message thread
    // swaps it in between.
    const auto* filter = fileFilter.load();
    return filter == nullptr || filter->isFileSuitable (file);
}

void FileBrowserComp::selectionChanged()
{
    const int count = listView->getNumSelectedFiles();
    // An emptied selection keeps the files selected last.
    if (count == 0)
        return;
    selectedFiles.clearQuick();
    for (int i = 0; i < count; ++i)
        selectedFiles.add (listView->getSelectedFile (i));
}

void FileBrowserComp::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [&] (juce::FileBrowserListener& l) { l.fileClicked (file, e); });
}

void FileBrowserComp::fileDoubleClicked (const juce::File& file)
{
    if (file.isDirectory())
    {
        setRoot (file);
        return;
    }
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [&file] (juce::FileBrowserListener& l) { l.fileDoubleClicked (file); });
}

void FileBrowserComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != fileList.get())
        return;
    // Runs for partial listings too, so samples are registered while the folder is still being
    // read.
    if (SampleRegistration::isSamplesFolder (currentRoot))
    {
        juce::Array<juce::File> files;
        for (int i = 0; i < fileList->getNumFiles(); ++i)
            files.add (fileList->getFile (i));
        SampleRegistration::registerFiles (files);
    }
    listView->getViewport()->setViewPosition (savedViewPosition);
    if (! fileList->isStillLoading())
    {
        // Set before the callback, which can then rely on hasCompleteListing().
        listedOnce = true;
        if (onListingComplete)
            onListingComplete();
    }
}

void FileBrowserComp::resized()
{
    listView->setBounds (getLocalBounds());
    listView->setRowHeight (juce::jmax (1, scaledLength (40.0f)));
}
