#pragma once

#include "IconThumbnails.h"

#include "ui/widgets/FileSystemWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The scribble-strip icon library: the pictures of the icons folder as a grid of thumbnails,
// ten to a row. A click selects an icon and announces it; a right click offers to delete one.
// It follows changes of the folder made outside the application.
class IconSelector : public juce::ListBox,
                     public juce::ChangeBroadcaster,
                     public juce::ChangeListener,
                     public juce::ListBoxModel,
                     public FileSystemWatcher::Listener
{
public:
    static constexpr int iconsPerRow = 10;

    IconSelector();
    ~IconSelector() override;

    // Points the list at the icons folder when its setting has changed.
    void updateIconFolder();

    // The confirmation of deleting the file at that index; deletes it when confirmed.
    void askToDelete (int index);
    juce::DialogWindow* getConfirmationWindow() const noexcept { return confirmationWindow.getComponent(); }

    // The file index under a point of a row: gaps belong to the cell before them.
    static int indexAt (int row, int x);
    static int columnStep();

    juce::DirectoryContentsList& getFileList() noexcept { return *fileList; }
    const juce::WildcardFileFilter& getFileFilter() const noexcept { return *fileFilter; }
    const IconThumbnails& getThumbnails() const noexcept { return thumbnails; }

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void watchedFolderChanged (const juce::File& folder) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    // The file name of the icon clicked last.
    juce::String selectedIcon { "No Item" };

private:
    juce::File fileAt (int index) const;
    void deleteIcon (const juce::File& file);

    std::unique_ptr<juce::WildcardFileFilter> fileFilter;
    juce::TimeSliceThread thread { "IconSelectorThread" };
    std::unique_ptr<juce::DirectoryContentsList> fileList;
    juce::Component::SafePointer<juce::DialogWindow> confirmationWindow;
    FileSystemWatcher folderWatcher;
    IconThumbnails thumbnails;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconSelector)
};
