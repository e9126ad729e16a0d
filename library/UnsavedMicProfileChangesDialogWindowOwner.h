#pragma once

#include "MicProfileDialogWindowOwner.h"

// "Unsaved Changes": Save As (2), Save (3) or Discard (1) the current profile's changes, then
// open the profile the browser holds pending; closing the dialog (0) drops that profile. At quit
// there is no browser and nothing is opened. A save that fails says so and opens nothing: the
// changes stay, and so does the pending profile; a cancelled Save As does the same, silently.
class UnsavedMicProfileChangesDialogWindowOwner : public MicProfileDialogWindowOwner
{
public:
    using MicProfileDialogWindowOwner::MicProfileDialogWindowOwner;

    // Picks the file a Save As writes, starting in the folder with the file pattern; an empty file
    // when cancelled. Tests answer it; an empty chooser brings back the system's dialog.
    using SaveAsChooser = std::function<juce::File (const juce::File& folder, const juce::String& pattern)>;
    static SaveAsChooser setSaveAsChooser (SaveAsChooser chooser);

    // The last answer left the changes unsaved without discarding them: the question was closed,
    // the Save As cancelled, or a save failed. Whoever waits on the answer (the quit) must not go
    // on as if the changes were kept.
    bool changesLeftUnsaved() const noexcept { return leftUnsaved; }

protected:
    void installDefaultCallback() override;

private:
    void apply (int result);

    bool leftUnsaved = false;
};
