#pragma once

#include "MicProfileDialogWindowOwner.h"

// "Delete Confirmation": OK deletes the profile selected in the browser.
class DeleteProfileDialogWindowOwner : public MicProfileDialogWindowOwner
{
public:
    using MicProfileDialogWindowOwner::MicProfileDialogWindowOwner;

protected:
    void installDefaultCallback() override;
};
