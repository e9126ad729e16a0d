#pragma once

#include "FileBrowserComp.h"
#include "MicProfileDialogWindowOwner.h"
#include "ui/widgets/BrowserItemActionMenu.h"
#include "ui/widgets/ButtonBar.h"
#include "ui/widgets/FileSystemWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MicProfileManager;

// The "MIC PROFILES" panel of the mic page: the mic profile files of the folder with a header and
// the save, new, duplicate and delete buttons. A double click loads a profile (asking first about
// unsaved changes), a right click offers duplicate, rename, delete and the file's location. The
// manager does the profile work; the panel decides what to ask and in which order. It reads its
// folder again when the folder changes on disk and when "updateMicProfileBrowser" asks for it.
class MicProfileBrowserComponent : public FileBrowserComp,
                                   public juce::Button::Listener,
                                   public FileSystemWatcher::Listener,
                                   public juce::ValueTree::Listener
{
public:
    MicProfileBrowserComponent (const juce::File& folder, MicProfileManager& manager, const juce::FileFilter* filter,
                                std::shared_ptr<juce::ValueTree> modelRoot);
    ~MicProfileBrowserComponent() override;

    // Used by the unsaved-changes dialog: opens the profile the user double-clicked, or forgets it.
    void loadPendingProfile();
    void dropPendingProfile() { pendingFile = juce::File(); }
    const juce::File& getPendingFile() const noexcept { return pendingFile; }

    // Deletes the selected profile unless it is the loaded one, reads the folder again and then
    // selects the row that took its place (or the new last row).
    void deleteSelectedProfile();
    bool isCurrentProfile (const juce::File& file) const;

    // The right-click menu's choice for a file (the ids of BrowserItemActionMenu).
    void handleMenuChoice (int itemId, const juce::File& file);
    // The "New profile" button's questions: overwrite (when unsaved), source, then name.
    void startNewProfile();

    juce::Label& getHeaderLabel() noexcept { return headerLabel; }
    ButtonBar& getButtonBar() noexcept { return buttonBar; }
    juce::Button& getButton (const juce::String& name);
    MicProfileDialogWindowOwner* getDialogOwner() const noexcept { return dialogOwner.get(); }
    // The browser's own question (overwrite, source or name) that is open, or null.
    juce::DialogWindow* getOpenDialog() const { return openDialog.getComponent(); }

    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent& e) override;
    void fileDoubleClicked (const juce::File& file) override;
    void buttonClicked (juce::Button* button) override;
    void watchedFolderChanged (const juce::File& folder) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void showUnsavedChangesDialog();
    void showRenameDialog (const juce::File& file);
    void confirmDelete (const juce::File& file);
    void confirmSave();
    void showCannotDeleteAlert();
    void duplicate (const juce::File& source);
    void replaceDialogOwner (std::unique_ptr<MicProfileDialogWindowOwner> owner);
    void askSource();
    void askName (int mode, const juce::String& initialText);
    void createProfile (int mode, const juce::String& name);
    void launchDialog (const juce::String& title, juce::Component* panel, std::function<void (int)> onResult);
    void restoreSelectionAfterListing();

    FileSystemWatcher folderWatcher;
    juce::File pendingFile;
    std::unique_ptr<MicProfileDialogWindowOwner> dialogOwner;
    juce::Label headerLabel { "micProfilesHeader" };
    BrowserItemActionMenu itemMenu;
    MicProfileManager& manager;
    ButtonBar buttonBar { 0, 2, 2 };
    juce::ValueTree browserUpdateTree;
    std::shared_ptr<juce::ValueTree> modelRoot;
    juce::Component::SafePointer<juce::DialogWindow> openDialog;
    // The file that takes the deleted row's place, selected once a listing shows it; none when
    // nothing was deleted (the selected file is then selected again).
    juce::File fileAfterDeletion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicProfileBrowserComponent)
};
