/*
 * Renames the selected profile from the name dialog's answer. The callback passes the entered text
 * to rename, refreshes the browser when that returns true, and then closes the dialog whatever
 * came of it. rename settles unchanged names first, asks before an overwrite, and then takes one
 * of two paths: the manager for the current profile, a file move for another.
 */
#include "RenameProfileDialogWindowOwner.h"

#include "LibraryAlerts.h"
#include "MicProfileBrowserComponent.h"
#include "MicProfileManager.h"
#include "core/TranslationManager.h"
#include "ui/panels/InputSelectorListTextWindow.h"

void RenameProfileDialogWindowOwner::installDefaultCallback()
{
    // A result of 0 renames nothing. The dialog goes last, after its text field has been read.
    resultCallback = [this] (int result) {
        auto* field = dynamic_cast<InputSelectorListTextWindow*> (getContent());
        if (auto* browser = getBrowser(); browser != nullptr && field != nullptr && result != 0)
            if (rename (*browser, field->getText()))
                browser->refresh();
        deleteDialogWindow();
    };
}

bool RenameProfileDialogWindowOwner::rename (MicProfileBrowserComponent& browser, const juce::String& newName)
{
    const auto& selectedFiles = browser.getSelectedFiles();
    if (selectedFiles.isEmpty())
        return true;
    const auto selected = selectedFiles.getFirst();
    const auto currentName = manager.getCurrentProfile()->getName();

    // The selected profile's own name is no rename, and nothing to confirm.
    if (newName == selected.getFileNameWithoutExtension() || newName == currentName)
        return true;

    if (browser.getFileNames (".ravixMicProfile").contains (newName))
    {
        // The name dialog is hidden while the question is up; a refusal ends in the callback
        // closing it.
        if (auto* window = getDialogWindow())
            window->setVisible (false);
        if (! LibraryAlerts::ask (
                translateText ("File Already Exists"),
                translateText (" A file with this name already exists would you like to overwrite it?")))
            return false;
    }

    if (browser.isCurrentProfile (selected))
    {
        // The manager reports its own failures.
        if (manager.renameCurrentProfile (newName))
        {
            // Asked for after the rename, so that the time stamp and the selection go to the new
            // file.
            const auto renamed = manager.getCurrentProfile()->getLocation();
            renamed.setLastModificationTime (juce::Time::getCurrentTime());
            browser.selectFile (renamed);
        }
        // True after a failure too, so the browser reads its folder again.
        return true;
    }

    // An empty name would leave a file called only by its extension.
    if (! MicProfile::isAcceptableName (newName))
    {
        LibraryAlerts::warn (translateText ("File Could Not Be Renamed"),
                             translateText ("The file could not be renamed as it contains invalid characters"));
        return false;
    }
    const auto target = selected.getParentDirectory().getChildFile (newName + selected.getFileExtension());
    // moveFileTo replaces an existing target, which is what the question above has cleared.
    if (! selected.moveFileTo (target))
    {
        LibraryAlerts::warn (translateText ("File Could Not Be Renamed"),
                             translateText ("The file could not be renamed. This could be because the file is in "
                                            "use or it is an invalid name."));
        return false;
    }
    target.setLastModificationTime (juce::Time::getCurrentTime());
    browser.selectFile (target);
    return true;
}
