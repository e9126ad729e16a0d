/*
 * Carries out the answer to the unsaved-changes dialog. apply works out two things, whether the
 * changes remain unsaved and whether the pending profile may open, and then has the browser open
 * it, refresh and restore its selection. Save As takes its file from a replaceable chooser, which
 * a function-local static holds.
 */
#include "UnsavedMicProfileChangesDialogWindowOwner.h"

#include "LibraryAlerts.h"
#include "MicProfileBrowserComponent.h"
#include "MicProfileManager.h"
#include "core/AppFolders.h"
#include "core/TranslationManager.h"

namespace
{
UnsavedMicProfileChangesDialogWindowOwner::SaveAsChooser& saveAsChooser()
{
    static UnsavedMicProfileChangesDialogWindowOwner::SaveAsChooser chooser;
    return chooser;
}

juce::File chooseSaveAsFile (const juce::File& folder, const juce::String& pattern)
{
    if (saveAsChooser())
        return saveAsChooser() (folder, pattern);
    juce::FileChooser chooser ("Name Profile", folder, pattern, true);
    // The flag asks before an existing file is overwritten; cancelling yields an empty file.
    return chooser.browseForFileToSave (true) ? chooser.getResult() : juce::File();
}

void warnSaveAsFailed (const juce::File& target)
{
    LibraryAlerts::warn (translateText ("Error Saving Mic Profile!"),
                         translateText ("An error occurred when saving your current mic profile settings.") + "\n"
                             + target.getFullPathName());
}
} // namespace

UnsavedMicProfileChangesDialogWindowOwner::SaveAsChooser UnsavedMicProfileChangesDialogWindowOwner::setSaveAsChooser (
    SaveAsChooser chooser)
{
    // Hands back the previous chooser, so a caller can restore it.
    return std::exchange (saveAsChooser(), std::move (chooser));
}

void UnsavedMicProfileChangesDialogWindowOwner::installDefaultCallback()
{
    resultCallback = [this] (int result) {
        apply (result);
        deleteDialogWindow();
    };
}

void UnsavedMicProfileChangesDialogWindowOwner::apply (int result)
{
    // The browser may be deleted while a file dialog or warning runs its own message loop, so this
    // pointer clears itself and is tested again before use.
    juce::Component::SafePointer<MicProfileBrowserComponent> browser (getBrowser());
    const auto selected = browser != nullptr && ! browser->getSelectedFiles().isEmpty()
                              ? browser->getSelectedFiles().getFirst()
                              : juce::File();
    auto profile = manager.getCurrentProfile();
    bool openPending = false;
    // Starts pessimistic: only a discard or a save that worked clears it, so a cancelled chooser
    // needs no code.
    leftUnsaved = true;

    if (result == 0)
    {
        if (browser != nullptr)
            browser->dropPendingProfile();
    }
    else if (result == 1)
    {
        // Discarding only drops the dirty mark; the values are not reverted here.
        profile->setDirty (false);
        leftUnsaved = false;
        openPending = true;
    }
    else if (result == 2)
    {
        const auto target = chooseSaveAsFile (getMicProfilesFolder(), "*" + profile->getExtension());
        if (target != juce::File())
        {
            leftUnsaved = ! manager.writeCurrentProfileTo (target);
            if (leftUnsaved)
                warnSaveAsFailed (target);
            openPending = ! leftUnsaved;
        }
    }
    else if (result == 3)
    {
        // The profile's own save has said why it failed.
        leftUnsaved = ! saveCurrentProfileIfDirty (manager);
        openPending = ! leftUnsaved;
    }

    if (openPending && browser != nullptr)
        browser->loadPendingProfile();
    if (browser != nullptr)
    {
        browser->refresh();
        if (selected.existsAsFile())
            browser->selectFile (selected);
    }
}
