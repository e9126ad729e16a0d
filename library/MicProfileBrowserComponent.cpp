/*
 * Lists the mic profiles of a folder and turns double clicks, menu choices and buttons into calls
 * to the profile manager. Questions take one of two ways: dialogOwner holds the dialogs for
 * unsaved changes, rename, delete and save, while openDialog holds the steps of making a new
 * profile, startNewProfile, askSource, askName and createProfile, where an answer leads to the
 * next step. A listing can finish after the call that asked for it, so a callback puts the
 * selection back. Changes in the watched folder and the updateMicProfileBrowser property both set
 * the root again.
 */
#include "MicProfileBrowserComponent.h"

#include "DeleteProfileDialogWindowOwner.h"
#include "LibraryAlerts.h"
#include "LibraryIcons.h"
#include "MicProfileManager.h"
#include "RenameProfileDialogWindowOwner.h"
#include "SaveProfileDialogWindowOwner.h"
#include "UnsavedMicProfileChangesDialogWindowOwner.h"
#include "core/AppFolders.h"
#include "core/Identifiers.h"
#include "core/TranslationManager.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/GlobalDrawableButtonLookAndFeel.h"
#include "ui/lookandfeel/RavixLookAndFeelMicProfiles.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/InputSelectorListTextWindow.h"
#include "ui/panels/RAVIXDialogWindow.h"
#include "ui/panels/RAVIXTriOptionDialogWindow.h"
#include "ui/panels/ShellDialog.h"

namespace
{
const juce::String micProfileExtension (".ravixMicProfile");

struct MicProfileButton
{
    const char* name;
    const char* icon;
    const char* tooltip;
};

// buttonClicked tells the buttons apart by these names, so a name changed here has to be changed
// there too. The tooltips are translated when the buttons are built.
const MicProfileButton micProfileButtons[] {
    { "SaveMicProfile", "baselinesave24px_svg", "Save active mic profile" },
    { "CreateDefaultMicProfile", "baselinenote_add24px_svg", "Create a new mic profile" },
    { "DuplicateMicProfile", "copy_svg", "Copy the active mic profile" },
    { "DeleteMicProfile", "baselinedelete24px_svg", "Delete the selected mic profile" },
};

} // namespace

MicProfileBrowserComponent::MicProfileBrowserComponent (const juce::File& folder, MicProfileManager& profileManager,
                                                        const juce::FileFilter* filter,
                                                        std::shared_ptr<juce::ValueTree> root)
    : FileBrowserComp (false, folder, filter, nullptr, "MicProfileBrowserThread"), manager (profileManager),
      modelRoot (std::move (root))
{
    setName ("micProfileBrowser");
    // The counterpart of selectionChanged, which ignores changes while a listing is read: this
    // callback sets the row again once the files are in.
    onListingComplete = [this] { restoreSelectionAfterListing(); };

    // Kept as a member because a listener belongs to the ValueTree object it was added to; with a
    // temporary handle it would be gone.
    browserUpdateTree = modelRoot->getOrCreateChildWithName (Ids::browserUpdate, nullptr);
    browserUpdateTree.addListener (this);
    // The list is built from the folder of today's setting: an older request is answered.
    browserUpdateTree.setPropertyExcludingListener (this, Ids::updateMicProfileBrowser, 0, nullptr);

    addAndMakeVisible (headerLabel);
    addAndMakeVisible (buttonBar);
    headerLabel.setText (translateText ("MIC PROFILES"), juce::dontSendNotification);
    headerLabel.setJustificationType (juce::Justification::centred);
    headerLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    headerLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xb32d3230));
    buttonBar.setName ("MicProfileButtonBar");
    buttonBar.setBackgroundColour (juce::Colour (0xff252927));

    for (const auto& spec : micProfileButtons)
    {
        auto button = std::make_shared<juce::DrawableButton> (spec.name, juce::DrawableButton::ImageFitted);
        LibraryIcons::setButtonImages (*button, spec.icon);
        button->setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0xff353937));
        button->setLookAndFeel (GlobalDrawableButtonLookAndFeel::getInstance());
        button->setTooltip (translateText (spec.tooltip));
        button->addListener (this);
        buttonBar.addButton (std::move (button));
    }

    for (const int item : { (int) BrowserItemActionMenu::duplicate, (int) BrowserItemActionMenu::rename,
                            (int) BrowserItemActionMenu::remove })
        itemMenu.addItem (item);
    itemMenu.getMenu().addSeparator();
    itemMenu.addItem (BrowserItemActionMenu::openFileLocation);

    auto& list = getListView();
    list.setLookAndFeel (RavixLookAndFeelMicProfiles::getInstance());
    list.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff252927));
    list.getViewport()->setScrollBarThickness (7);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));

    folderWatcher.watchFolder (getRoot());
    folderWatcher.addListener (this);
}

MicProfileBrowserComponent::~MicProfileBrowserComponent()
{
    // Comes first, so that a listing finishing during the teardown no longer calls into this
    // object.
    onListingComplete = nullptr;
    browserUpdateTree.removeListener (this);
    folderWatcher.removeListener (this);
    for (int i = 0; i < buttonBar.getNumButtons(); ++i)
    {
        buttonBar.getButton (i)->removeListener (this);
        buttonBar.getButton (i)->setLookAndFeel (nullptr);
    }
    removeChildComponent (&buttonBar);
    // Dropped by hand while the list and the other members still exist, since the owner was given
    // a pointer to this browser.
    dialogOwner.reset();
    ShellDialog::discard (openDialog.getComponent());
    getListView().setLookAndFeel (nullptr);
}

// An unknown name stops a debug build at the assertion; otherwise the first button, the one that
// saves, is returned, because a reference has to refer to something.
juce::Button& MicProfileBrowserComponent::getButton (const juce::String& name)
{
    for (int i = 0; i < buttonBar.getNumButtons(); ++i)
        if (buttonBar.getButton (i)->getName() == name)
            return *buttonBar.getButton (i);
    jassertfalse;
    return *buttonBar.getButton (0);
}

void MicProfileBrowserComponent::loadPendingProfile()
{
    if (pendingFile == juce::File())
        return;
    // Emptied before the load, so that a further call does not load the same file again.
    const auto file = std::exchange (pendingFile, juce::File());
    manager.loadMicProfile (file);
}

// Upper and lower case are ignored, so "Voice" and "voice" in one folder count as the same
// profile. The manager must have a current profile when this is called.
bool MicProfileBrowserComponent::isCurrentProfile (const juce::File& file) const
{
    return file.getFullPathName().equalsIgnoreCase (manager.getCurrentProfile()->getLocation().getFullPathName());
}

void MicProfileBrowserComponent::selectionChanged()
{
    // While the folder is read again the rows come and go; the selection is put back afterwards.
    if (getFileList().isStillLoading())
        return;
    auto& list = getListView();
    juce::Array<juce::File> selected;
    if (list.getNumSelectedFiles() > 0)
        selected.add (list.getSelectedFile (0));
    setSelectedFiles (selected);
}

void MicProfileBrowserComponent::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        return;
    // The menu answers after this call has returned, when the browser may be gone; the file is
    // therefore captured by value and the browser through a guarded pointer.
    juce::Component::SafePointer<MicProfileBrowserComponent> self (this);
    itemMenu.getMenu().showMenuAsync (juce::PopupMenu::Options(), [self, file] (int item) {
        if (self != nullptr)
            self->handleMenuChoice (item, file);
    });
}

void MicProfileBrowserComponent::handleMenuChoice (int itemId, const juce::File& clicked)
{
    // The right click selected the row; the menu acts on the selection.
    const auto file = getSelectedFiles().isEmpty() ? clicked : getSelectedFiles().getFirst();
    switch (itemId)
    {
        case BrowserItemActionMenu::duplicate:
            duplicate (file);
            break;
        case BrowserItemActionMenu::rename:
            showRenameDialog (file);
            break;
        case BrowserItemActionMenu::remove:
            if (isCurrentProfile (file))
                showCannotDeleteAlert();
            else
                confirmDelete (file);
            break;
        case BrowserItemActionMenu::openFileLocation:
            file.revealToUser();
            break;
        // Includes 0, which the menu gives when it is dismissed without a choice.
        default:
            break;
    }
}

void MicProfileBrowserComponent::fileDoubleClicked (const juce::File& file)
{
    if (manager.getCurrentProfile()->isDirty())
    {
        // Kept for loadPendingProfile. Nothing is loaded yet, as the unsaved changes are still
        // waiting for the user's answer.
        pendingFile = file;
        showUnsavedChangesDialog();
    }
    else
    {
        manager.loadMicProfile (file);
        pendingFile = juce::File();
    }
    repaint();
}

// Delete works on the selected row and refuses the loaded profile. Duplicate and save work on the
// loaded profile whatever is selected, unlike the menu's duplicate, which takes the selection.
// Save does nothing while the profile has no changes.
void MicProfileBrowserComponent::buttonClicked (juce::Button* button)
{
    const auto name = button->getName();
    const bool dirty = manager.getCurrentProfile()->isDirty();
    if (name == "CreateDefaultMicProfile")
    {
        startNewProfile();
    }
    else if (name == "DeleteMicProfile")
    {
        if (getSelectedFiles().isEmpty())
            LibraryAlerts::warn (translateText ("No File Selected"),
                                 translateText ("Please select a profile to delete"));
        else if (isCurrentProfile (getSelectedFiles().getFirst()))
            showCannotDeleteAlert();
        else
            confirmDelete (getSelectedFiles().getFirst());
    }
    else if (name == "DuplicateMicProfile")
    {
        duplicate (manager.getCurrentProfile()->getLocation());
    }
    else if (name == "SaveMicProfile" && dirty)
    {
        confirmSave();
    }
}

// The selection does not move to the copy: the file selected before is selected again after the
// refresh.
void MicProfileBrowserComponent::duplicate (const juce::File& source)
{
    manager.duplicateMicProfile (source);
    refresh();
    repaint();
    if (! getSelectedFiles().isEmpty())
        selectFile (getSelectedFiles().getFirst());
}

// Assigning destroys the previous owner, so one of these dialogs is held at a time. The new owner
// is stored before it shows its dialog, so it lives on after this call returns.
void MicProfileBrowserComponent::replaceDialogOwner (std::unique_ptr<MicProfileDialogWindowOwner> owner)
{
    dialogOwner = std::move (owner);
    dialogOwner->show (false);
}

void MicProfileBrowserComponent::showUnsavedChangesDialog()
{
    const auto name = manager.getCurrentProfile()->getLocation().getFileNameWithoutExtension();
    auto* panel = new RAVIXTriOptionDialogWindow (
        name + translateText (" has unsaved changes. Would you like to save?"), translateText ("Save As"),
        translateText ("Save"), translateText ("Discard"), translateText ("Unsaved Changes"));
    replaceDialogOwner (std::make_unique<UnsavedMicProfileChangesDialogWindowOwner> (manager, panel, this));
}

void MicProfileBrowserComponent::showRenameDialog (const juce::File& file)
{
    auto* panel = new InputSelectorListTextWindow (translateText ("Profile Name"), file.getFileNameWithoutExtension(),
                                                   translateText ("OK"), translateText ("CANCEL"));
    auto owner = std::make_unique<RenameProfileDialogWindowOwner> (manager, panel, this);
    owner->setContentBounds (0, 0, 350, 202);
    replaceDialogOwner (std::move (owner));
}

// The file serves for the question's text only: the owner gets the manager, the panel and this
// browser, but no file.
void MicProfileBrowserComponent::confirmDelete (const juce::File& file)
{
    auto* panel = new RAVIXDialogWindow (translateText ("Are you sure you want to delete ")
                                             + file.getFileNameWithoutExtension() + "?",
                                         true, translateText ("Delete Confirmation"));
    replaceDialogOwner (std::make_unique<DeleteProfileDialogWindowOwner> (manager, panel, this));
}

void MicProfileBrowserComponent::confirmSave()
{
    const auto name = manager.getCurrentProfile()->getLocation().getFileNameWithoutExtension();
    auto* panel = new RAVIXDialogWindow (translateText ("Are you sure you want to overwrite the profile ") + name + "?",
                                         true, translateText ("Overwrite Confirmation"));
    replaceDialogOwner (std::make_unique<SaveProfileDialogWindowOwner> (manager, panel, this));
}

void MicProfileBrowserComponent::showCannotDeleteAlert()
{
    LibraryAlerts::warn (translateText ("File Could Not Be Deleted"),
                         translateText ("You can not delete your currently loaded profile"));
}

// Acts on the selection at the moment of the call. The comparison with the loaded profile is
// therefore made here as well, since selection or profile may have changed after the question was
// put.
void MicProfileBrowserComponent::deleteSelectedProfile()
{
    if (getSelectedFiles().isEmpty())
        return;
    const auto selected = getSelectedFiles().getFirst();
    if (isCurrentProfile (selected))
    {
        showCannotDeleteAlert();
        return;
    }
    // The file below moves into the deleted row; the last row gives way to the one above it.
    const int row = getListView().getSelectedRow();
    // Worked out before the file is deleted, while rows and list still match. Counting rows from 0
    // in a list of five, deleting row 1 picks row 2; deleting row 4 finds no row 5 and picks row
    // 3. A single file leaves fileAfterDeletion empty.
    const int count = getFileList().getNumFiles();
    fileAfterDeletion = juce::File();
    if (juce::isPositiveAndBelow (row + 1, count))
        fileAfterDeletion = getFileList().getFile (row + 1);
    else if (juce::isPositiveAndBelow (row - 1, count))
        fileAfterDeletion = getFileList().getFile (row - 1);
    selected.deleteFile();
    // Cleared so that the next listing does not look for the deleted file; fileAfterDeletion takes
    // its place in restoreSelectionAfterListing.
    setSelectedFiles ({});
    refresh();
}

void MicProfileBrowserComponent::restoreSelectionAfterListing()
{
    // A listing read while files were being written can lack a file that is there (the folder
    // watcher reads it again): a selection is dropped only when its file is gone.
    if (fileAfterDeletion != juce::File())
    {
        // There are three outcomes: a listed file is selected and the request is done; a file gone
        // from the disk ends the request; a file on disk but not listed leaves it waiting for the
        // next listing.
        if (getFileList().contains (fileAfterDeletion))
        {
            selectFile (fileAfterDeletion);
            fileAfterDeletion = juce::File();
        }
        else if (! fileAfterDeletion.existsAsFile())
            fileAfterDeletion = juce::File();
        return;
    }
    if (getSelectedFiles().isEmpty())
        return;
    const auto selected = getSelectedFiles().getFirst();
    if (getFileList().contains (selected))
        getListView().setSelectedFile (selected);
    else if (! selected.existsAsFile())
    {
        getListView().deselectAllFiles();
        setSelectedFiles ({});
    }
}

// First step towards a new profile; without unsaved changes it goes straight to askSource. The
// dialog answers 2 for its first button, here Save, and 3 for its second, Discard. Other answers
// end the matter.
void MicProfileBrowserComponent::startNewProfile()
{
    if (! manager.getCurrentProfile()->isDirty())
    {
        askSource();
        return;
    }
    auto* panel = new RAVIXTriOptionDialogWindow (translateText ("Are you sure you want to overwrite the profile ")
                                                      + manager.getCurrentProfileName() + "?",
                                                  translateText ("Save"), translateText ("Discard"),
                                                  translateText ("Cancel"), translateText ("Overwrite Confirmation"));
    launchDialog (translateText ("Overwrite Confirmation"), panel, [this] (int result) {
        // A save that failed has said so; a new profile would take the place of the changes.
        if (result == 2 && ! MicProfileDialogWindowOwner::saveCurrentProfileIfDirty (manager))
            return;
        if (result == 2 || result == 3)
            askSource();
    });
}

void MicProfileBrowserComponent::askSource()
{
    auto* panel = new RAVIXTriOptionDialogWindow (
        translateText ("Would you like to create the new profile from the Current or Default Configuration?"),
        translateText ("Current"), translateText ("Default"), translateText ("Cancel"),
        translateText ("New Profile Source"));
    // The same numbers mean something else here: 2 is Current and 3 is Default. The number travels
    // on as mode through askName to createProfile.
    launchDialog (translateText ("New Profile Source"), panel, [this] (int result) {
        if (result == 2 || result == 3)
            askName (result, "New MicProfile");
    });
}

void MicProfileBrowserComponent::askName (int mode, const juce::String& initialText)
{
    auto* panel = new InputSelectorListTextWindow (translateText ("Mic Profile Name"), initialText,
                                                   translateText ("OK"), translateText ("CANCEL"));
    // The panel can be gone when the answer comes, so its text is read through a guarded pointer.
    juce::Component::SafePointer<InputSelectorListTextWindow> field (panel);
    launchDialog (translateText ("Profile Name"), panel, [this, field, mode] (int result) {
        if (result != 1 || field == nullptr)
            return;
        // Hidden before createProfile runs, which may open a blocking question or a message of its
        // own.
        if (auto* window = field->getTopLevelComponent())
            window->setVisible (false);
        createProfile (mode, field->getText());
    });
}

// Last step: checks the name, asks before overwriting, writes the file and then has the manager
// load it. mode 3 starts from the defaults, 2 from the current profile. After a failed write
// nothing is loaded, so the current profile stays.
void MicProfileBrowserComponent::createProfile (int mode, const juce::String& name)
{
    // Refused before any file is touched; the question comes again with the typed name.
    if (! MicProfile::isAcceptableName (name))
    {
        // The name again once the message was read: over it, the message's OK could not be reached.
        juce::Component::SafePointer<MicProfileBrowserComponent> self (this);
        LibraryAlerts::show (translateText ("File Could Not Be Renamed"),
                             translateText ("The file could not be renamed as it contains invalid characters"),
                             [self, mode, name] {
            if (self != nullptr)
                self->askName (mode, name);
        });
        return;
    }
    const auto file = getMicProfilesFolder().getChildFile (name + micProfileExtension);
    if (file.existsAsFile()
        && ! LibraryAlerts::ask (
            translateText ("File Already Exists"),
            translateText (" A file with this name already exists would you like to overwrite it?")))
        return;

    // Creating from the defaults says itself why it failed; the current profile's copy does not.
    const bool written = mode == 3 ? manager.createProfileFromDefaults (file) : manager.writeCurrentProfileTo (file);
    if (written)
        manager.loadMicProfile (file);
    else if (mode != 3)
        LibraryAlerts::warn (translateText ("Error Creating Mic Profile File!"),
                             translateText ("An error occurred when creating a mic profile from your current mic "
                                            "profile settings.")
                                 + "\n" + file.getFullPathName());
    refresh();
    repaint();
}

// An answer reaches onResult only while the browser exists, which is why the callers may capture
// this. The previous dialog is discarded before the next is launched, so openDialog stands for one
// at a time.
void MicProfileBrowserComponent::launchDialog (const juce::String& title, juce::Component* panel,
                                               std::function<void (int)> onResult)
{
    panel->setSize (scaledLength (460.0f), scaledLength (186.0f));
    ShellDialog::Style style;
    style.centreAround = getTopLevelComponent();
    style.titleBarHeight = scaledLength (32.0f);
    style.wantsFocus = false;
    ShellDialog::discard (openDialog.getComponent());
    juce::Component::SafePointer<MicProfileBrowserComponent> self (this);
    openDialog = ShellDialog::launch (title, panel, style, [self, onResult] (int result) {
        if (self == nullptr)
            return;
        // Cleared before onResult, because onResult may launch the next dialog and store it here;
        // clearing afterwards would lose hold of that one.
        self->openDialog = nullptr;
        onResult (result);
    });
}

void MicProfileBrowserComponent::watchedFolderChanged (const juce::File& folder)
{
    // Folders watched earlier are not taken off the watcher here, so changes in them can still
    // arrive and are dropped by this comparison.
    if (! folder.getFullPathName().equalsIgnoreCase (getRoot().getFullPathName()))
        return;
    setRoot (folder);
    refresh();
}

// Answers a request to show the folder of today's setting. The flag goes back to 0 without telling
// this listener, so the next request changes the value again and is noticed; left at 1, setting it
// to 1 once more would notify nobody.
void MicProfileBrowserComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != browserUpdateTree || property != Ids::updateMicProfileBrowser
        || ! static_cast<bool> (browserUpdateTree[property]))
        return;
    const auto folder = getMicProfilesFolder();
    if (! folderWatcher.getWatchedFolders().contains (folder))
        folderWatcher.watchFolder (folder);
    setRoot (folder);
    browserUpdateTree.setPropertyExcludingListener (this, property, 0, nullptr);
}

void MicProfileBrowserComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff59b1b6));
    g.drawRect (getLocalBounds(), 1);
}

void MicProfileBrowserComponent::resized()
{
    const int width = getWidth(), height = getHeight();
    const int header = scaledLength (40.0f);
    // A difference of two scaled lengths, so that the bar's top, which is height less scaledLength
    // (4) less bar, comes to exactly height less scaledLength (34).
    const int bar = scaledLength (34.0f) - scaledLength (4.0f);
    headerLabel.setBounds (2, 2, width - 4, header);
    headerLabel.setFont (fontWithHeight (appRegularFont, scaledPointSize (14.0f), 0.1f));
    getListView().setRowHeight (juce::jmax (1, scaledLength (29.0f)));
    // With lengths left unscaled and a height of 600, header is 40 and bar is 30: the list starts
    // at 45, is 600 - 12 - 40 - 30 = 518 high and ends at 563, just above the bar, which runs from
    // 566 to 596.
    getListView().setBounds (4, header + 5, width - 11, height - scaledLength (12.0f) - header - bar);
    buttonBar.setBounds (4, height - scaledLength (4.0f) - bar, width - 8, bar);
}
