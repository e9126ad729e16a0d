#pragma once

#include "MicProfileDialogWindowOwner.h"

// "Overwrite Confirmation": OK writes the current profile's unsaved changes into its file.
class SaveProfileDialogWindowOwner : public MicProfileDialogWindowOwner
{
public:
    using MicProfileDialogWindowOwner::MicProfileDialogWindowOwner;

protected:
    void installDefaultCallback() override;
};
