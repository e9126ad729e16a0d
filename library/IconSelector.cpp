/*
 * Shows the pictures of the icons folder as a grid built from list box rows, converting between
 * rows, pixels and file indices by arithmetic. A directory list filled on a background thread
 * supplies the files, and its change message makes the rows be counted and painted again. The
 * folder watcher leads into the same path by asking for a rescan. A click stores a file name and
 * sends a change message, while a deletion goes from the menu through a confirmation to the trash
 * and then to another rescan.
 */
#include "IconSelector.h"

#include "core/AppFolders.h"
#include "core/TranslationManager.h"
#include "core/Trash.h"
#include "ui/lookandfeel/PopUpMenuLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/RAVIXDialogWindow.h"
#include "ui/panels/ShellDialog.h"

namespace
{
constexpr int deleteItemId = 1;

int cellSize()
{
    return scaledLength (60.0f);
}

int iconAreaSize()
{
    return scaledLength (56.0f);
}
} // namespace

IconSelector::IconSelector() : juce::ListBox ("IconSelector", nullptr)
{
    // Takes the folder from the settings, creating and seeding it with the built-in icons
    // (or warning) when it is missing. Icons still being written show up as they arrive: the
    // folder is watched.
    const auto folder = createIconsFolder();

    fileFilter = std::make_unique<juce::WildcardFileFilter> ("*.png;*.jpeg;*.jpg;*.jpe", juce::String(), "Image Files");
    fileList = std::make_unique<juce::DirectoryContentsList> (fileFilter.get(), thread);
    thread.startThread (juce::Thread::Priority::low);
    // Without a usable folder the list stays empty and the grid has no rows. The flags leave out
    // subfolders and take files.
    if (folder.isDirectory())
        fileList->setDirectory (folder, false, true);

    setModel (this);
    setRowHeight (68);
    fileList->addChangeListener (this);

    auto& view = *getViewport();
    view.setScrollBarsShown (true, false, true, true);
    view.setScrollBarThickness (3);
    view.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00ffffff));

    folderWatcher.watchFolder (folder);
    folderWatcher.addListener (this);
}

IconSelector::~IconSelector()
{
    // Goes first because watchedFolderChanged uses fileList, which is reset below.
    folderWatcher.removeListener (this);
    // The dialog's callback holds a plain pointer to this object, so an open confirmation must not
    // outlive it. The safe pointer is null once the window has been deleted.
    if (confirmationWindow != nullptr)
        ShellDialog::discard (confirmationWindow.getComponent());
    setModel (nullptr);
    fileList->removeChangeListener (this);
    // The list scans on the thread, so it is destroyed before the thread is stopped.
    fileList.reset();
    thread.stopThread (2000);
}

void IconSelector::updateIconFolder()
{
    const auto folder = getIconsFolder();
    // Comparing the paths first avoids rescanning a folder that is already shown.
    if (! fileList->getDirectory().getFullPathName().equalsIgnoreCase (folder.getFullPathName()))
        fileList->setDirectory (folder, false, true);
}

int IconSelector::columnStep()
{
    return cellSize() + scaledLength (8.0f);
}

int IconSelector::indexAt (int row, int x)
{
    // With a column step of 68, x = 150 in row 2 gives 20 + 2 = 22. Rounding down sends a negative
    // x to the index before the row's first, where a plain cast could yield the first cell.
    return iconsPerRow * row + (int) std::floor ((double) x / columnStep());
}

juce::File IconSelector::fileAt (int index) const
{
    // A point past the last icon gives an index out of range and so an empty File, which callers
    // have to expect.
    return juce::isPositiveAndBelow (index, fileList->getNumFiles()) ? fileList->getFile (index) : juce::File();
}

int IconSelector::getNumRows()
{
    // Rounds up so that a partly filled row counts: 21 files give (21 + 9) / 10 = 3 rows, and no
    // files give 0.
    return (fileList->getNumFiles() + iconsPerRow - 1) / iconsPerRow;
}

void IconSelector::paintListBoxItem (int row, juce::Graphics& g, int width, int, bool)
{
    const auto cell = cellSize(), iconArea = iconAreaSize(), inset = (cell - iconArea) / 2;
    const auto numFiles = fileList->getNumFiles();
    // Kept at the size of the screen's pixels the cell covers.
    const auto pixelSide = (int) std::ceil ((float) iconArea * g.getInternalContext().getPhysicalPixelScaleFactor());

    for (int index = iconsPerRow * row, x = 0; index < numFiles && x < width; ++index, x += columnStep())
    {
        const auto file = fileList->getFile (index);
        // The selection is matched by name rather than index, so it stays on its icon when files
        // are added or removed.
        if (file.getFileName().equalsIgnoreCase (selectedIcon))
        {
            g.setColour (juce::Colours::white);
            g.drawRect (x - 2, -2, cell + 4, cell + 4, 1);
        }
        g.setColour (juce::Colour (0xff2d3230));
        g.fillRect (x, 0, cell, cell);

        // An unreadable or refused picture leaves the cell empty.
        const auto picture = thumbnails.get (file, pixelSide);
        if (picture.isValid())
            g.drawImage (picture, juce::Rectangle<int> (x + inset, inset, iconArea, iconArea).toFloat(),
                         juce::RectanglePlacement::centred);
    }
}

void IconSelector::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    const auto index = indexAt (row, event.x);

    if (event.mods.isPopupMenu())
    {
        juce::PopupMenu menu;
        menu.setLookAndFeel (PopUpMenuLookAndFeel::getInstance());
        menu.addItem (deleteItemId, "Delete");
        if (menu.show() == deleteItemId)
            askToDelete (index);
        // A right click ends here, leaving the selection unchanged and sending no message.
        return;
    }

    // Clicking beyond the last icon stores an empty name, and the change message is still sent.
    selectedIcon = fileAt (index).getFileName();
    sendChangeMessage();
    repaintRow (row);
}

void IconSelector::askToDelete (int index)
{
    const auto file = fileAt (index);
    auto* panel = new RAVIXDialogWindow (translateText ("Are you sure you want to delete the icon ")
                                             + file.getFileNameWithoutExtension() + ".",
                                         true, translateText ("Delete Confirmation"));
    panel->setSize (scaledLength (450.0f), scaledLength (186.0f));

    ShellDialog::Style style;
    style.centreAround = getTopLevelComponent();
    // The callback holds its own copy of the file instead of the index, so a rescan while the
    // dialog is open can't redirect the deletion to another icon.
    confirmationWindow = ShellDialog::launch (translateText ("Delete Confirmation"), panel, style,
                                              [this, file] (int result) {
        if (result != 0)
            deleteIcon (file);
    });
}

void IconSelector::deleteIcon (const juce::File& file)
{
    if (file.getFileName().equalsIgnoreCase (selectedIcon))
        selectedIcon = "No Icon";

    // A file that is already gone counts as deleted.
    if (file != juce::File() && ! Trash::moveToTrash (file))
        juce::Logger::writeToLog ("Icon could not be moved to the trash: " + file.getFullPathName());

    // Runs even if the move failed, so the grid shows what is really in the folder.
    fileList->refresh();
}

void IconSelector::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Updates the row count; the repaint is still needed because the same number of rows may now
    // hold different files.
    updateContent();
    repaint();
}

void IconSelector::watchedFolderChanged (const juce::File& folder)
{
    if (folder.getFullPathName().equalsIgnoreCase (fileList->getDirectory().getFullPathName()))
    {
        // The rescan picks up changed contents; the call after it moves the list if the setting
        // names another folder by now.
        fileList->refresh();
        updateIconFolder();
    }
}

void IconSelector::resized()
{
    // The nominal 68 equals the column step of 60 + 8, which gives equal gaps in both directions.
    // The minimum of 1 keeps the row height positive at tiny scales.
    setRowHeight (juce::jmax (1, scaledLength (68.0f)));
    getViewport()->setSingleStepSizes (20, getRowHeight());
    getViewport()->setScrollBarThickness (scaledLength (3.0f));
    juce::ListBox::resized();
}

void IconSelector::paint (juce::Graphics& g)
{
    // The constructor sets this colour with zero alpha, so whatever lies behind the list stays
    // visible.
    g.fillAll (findColour (juce::ListBox::backgroundColourId));
}
