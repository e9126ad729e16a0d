/*
 * Saves the current profile when the answer is not 0, repaints the parent and closes the dialog.
 */
#include "SaveProfileDialogWindowOwner.h"

void SaveProfileDialogWindowOwner::installDefaultCallback()
{
    resultCallback = [this] (int result) {
        if (result != 0)
            saveCurrentProfileIfDirty (manager);
        if (parent != nullptr)
            parent->repaint();
        deleteDialogWindow();
    };
}
