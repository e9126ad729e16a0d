/*
 * Shows one root folder as a tree and turns drags of its rows into drags of path text. A directory
 * list filled on the scanning thread feeds both the tree and the registration of samples, while
 * the tree's clicks come back through the browser callbacks and are passed on to the outside
 * listeners. Mouse events of the tree's nested parts arrive here too, where dragStarted limits a
 * gesture to one drag attempt. The tree uses the list and the list uses the thread, so they are
 * taken down in that order.
 */
#include "FileTreeContainerComp.h"

#include "FileBrowserComp.h"
#include "SampleRegistration.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/RavixLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

FileTreeContainerComp::FileTreeContainerComp (const juce::File& initialFileOrFolder, const juce::FileFilter* filter,
                                              juce::FileBrowserListener* listener)
    : fileFilter (filter)
{
    const auto root = FileBrowserComp::rootFor (initialFileOrFolder);
    fileList = std::make_unique<juce::DirectoryContentsList> (fileFilter, thread);
    fileList->addChangeListener (this);
    // Runs before the tree exists, which is why setRoot checks it for null, and before the
    // listener is added, so this first root is not announced to it.
    setRoot (root);
    tree = std::make_unique<RAVIXFileTreeComponent> (*fileList);
    tree->setMultiSelectEnabled (true);
    setLookAndFeel (RavixLookAndFeel::getInstance());
    addAndMakeVisible (*tree);
    tree->addListener (this);
    tree->setDefaultOpenness (false);
    if (listener != nullptr)
        listeners.add (listener);
    thread.startThread (juce::Thread::Priority::low);
    // The flag asks for the events of nested children as well; without it, presses on the rows
    // would not reach the mouse methods below.
    tree->addMouseListener (this, true);
    setInterceptsMouseClicks (false, true);
}

FileTreeContainerComp::~FileTreeContainerComp()
{
    tree->removeMouseListener (this);
    tree->removeListener (this);
    tree.reset();
    fileList->removeChangeListener (this);
    fileList.reset();
    // The list has to be gone by now, because it scans on this thread. The wait for the thread to
    // end is limited to 2000 ms.
    thread.stopThread (2000);
    setLookAndFeel (nullptr);
}

void FileTreeContainerComp::setRoot (const juce::File& folder)
{
    // Compared before currentRoot is overwritten, since both the scroll reset and the announcement
    // depend on the old value.
    const bool changed = folder != currentRoot;
    if (changed && tree != nullptr)
        tree->getViewport()->setViewPosition (0, 0);
    currentRoot = folder;
    fileList->setDirectory (folder, true, true);
    if (changed)
    {
        // A listener may delete this component while being told; the checker then ends the round
        // of calls.
        juce::Component::BailOutChecker checker (this);
        listeners.callChecked (checker, [&folder] (juce::FileBrowserListener& l) { l.browserRootChanged (folder); });
    }
}

void FileTreeContainerComp::refresh()
{
    tree->refresh();
}

// Selecting /a/kick.wav and /a/snare.wav gives "/a/kick.wav;/a/snare.wav". One folder in the
// selection discards the paths already gathered.
juce::String FileTreeContainerComp::getDragDescription() const
{
    const int count = tree->getNumSelectedFiles();
    juce::StringArray paths;
    for (int i = 0; i < count; ++i)
    {
        const auto file = tree->getSelectedFile (i);
        if (file.isDirectory())
            return {};
        paths.add (file.getFullPathName());
    }
    return paths.joinIntoString (";");
}

void FileTreeContainerComp::selectionChanged()
{
    const int count = tree->getNumSelectedFiles();
    // Clearing the selection leaves selectedFiles untouched, so getSelectedFiles keeps returning
    // the last selection that was not empty.
    if (count == 0)
        return;
    selectedFiles.clearQuick();
    for (int i = 0; i < count; ++i)
        selectedFiles.add (tree->getSelectedFile (i));
}

void FileTreeContainerComp::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [&] (juce::FileBrowserListener& l) { l.fileClicked (file, e); });
}

void FileTreeContainerComp::fileDoubleClicked (const juce::File& file)
{
    // The tree opens and closes its folders itself.
    if (file.isDirectory())
        return;
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [&file] (juce::FileBrowserListener& l) { l.fileDoubleClicked (file); });
}

void FileTreeContainerComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != fileList.get() || ! SampleRegistration::isSamplesFolder (currentRoot))
        return;

    const juce::WildcardFileFilter sampleFiles ("*.wav;*.mp3", "*", {});
    juce::Array<juce::File> samples;
    // Files directly in the root have already passed the list's own filter and are taken as they
    // are. Those in subfolders come from a fresh recursive search, so the wildcard filter is
    // applied to them here.
    for (int i = 0; i < fileList->getNumFiles(); ++i)
    {
        const auto entry = fileList->getFile (i);
        if (! entry.isDirectory())
        {
            samples.add (entry);
            continue;
        }
        for (const auto& found : entry.findChildFiles (juce::File::findFiles, true, "*"))
            if (sampleFiles.isFileSuitable (found))
                samples.add (found);
    }
    SampleRegistration::registerFiles (samples);
}

bool FileTreeContainerComp::beganOnScrollBar (const juce::MouseEvent& e) const
{
    // The press may land on a part inside a scroll bar, so the parents are searched upwards until
    // the tree itself is reached.
    auto* viewport = tree->getViewport();
    for (auto* c = e.originalComponent; c != nullptr && c != tree.get(); c = c->getParentComponent())
        if (c == &viewport->getVerticalScrollBar() || c == &viewport->getHorizontalScrollBar())
            return true;
    return false;
}

void FileTreeContainerComp::mouseDown (const juce::MouseEvent&)
{
    dragStarted = false;
}

void FileTreeContainerComp::mouseUp (const juce::MouseEvent&)
{
    dragStarted = false;
}

void FileTreeContainerComp::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || dragStarted || beganOnScrollBar (e))
        return;
    // Set before the checks that follow, so a gesture that can't start a drag is not tried again
    // on each movement.
    dragStarted = true;

    const auto description = getDragDescription();
    if (description.isEmpty())
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;

    juce::StringArray names;
    for (int i = 0; i < tree->getNumSelectedFiles(); ++i)
        names.add (tree->getSelectedFile (i).getFileNameWithoutExtension());
    const auto image = dragImage (names);
    // The event may be relative to a row, so it is converted to the tree's coordinates first. The
    // offset then keeps the image's left edge on the tree's left edge and centres it vertically on
    // the pointer: x = 120 with an image 80 high gives (-120, -40).
    const auto position = e.getEventRelativeTo (tree.get()).position;
    const juce::Point<int> offset (-(int) position.x, -image.getHeight() / 2);
    container->startDragging (description, tree.get(), juce::ScaledImage (image), false, &offset);
}

juce::Image FileTreeContainerComp::dragImage (const juce::StringArray& names) const
{
    const int rowHeight = scaledLength (40.0f);
    // An image needs at least one pixel each way, even before the component has a size.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, getWidth()), juce::jmax (1, rowHeight * names.size()), true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xff2d3230).withAlpha (0.7f));
    g.fillAll();
    g.setColour (juce::Colour (0xffd7d7d7));
    g.setFont (fontWithHeight (appRegularFont, 14.0f * 1.3333334f * uiScale, 0.05f));
    // Names end at 70 percent of the width: for a width of 400 and x = 48 the text gets 280 - 48 =
    // 232 pixels.
    const int x = scaledLength (48.0f);
    for (int i = 0; i < names.size(); ++i)
        g.drawFittedText (names[i], x, i * rowHeight, juce::roundToInt (0.7f * (float) getWidth()) - x, rowHeight,
                          juce::Justification::centredLeft, 1);
    return image;
}

void FileTreeContainerComp::resized()
{
    tree->setBounds (getLocalBounds());
    tree->setItemHeight (juce::jmax (1, scaledLength (40.0f)));
}
