#include "DeleteProfileDialogWindowOwner.h"

#include "MicProfileBrowserComponent.h"

void DeleteProfileDialogWindowOwner::installDefaultCallback()
{
    resultCallback = [this] (int result) {
        // The browser reads its folder again itself and selects once that listing is complete.
        if (auto* browser = getBrowser(); browser != nullptr && result != 0)
            browser->deleteSelectedProfile();
        deleteDialogWindow();
    };
}
