#pragma once

#include "MicProfileDialogWindowOwner.h"

// "Profile Name": renames the profile selected in the browser to the entered name, asking first
// when another listed profile has that name. The current profile is renamed by the manager.
class RenameProfileDialogWindowOwner : public MicProfileDialogWindowOwner
{
public:
    using MicProfileDialogWindowOwner::MicProfileDialogWindowOwner;

protected:
    void installDefaultCallback() override;

private:
    // False when the rename stopped before the browser was to read its folder again.
    bool rename (MicProfileBrowserComponent& browser, const juce::String& newName);
};
