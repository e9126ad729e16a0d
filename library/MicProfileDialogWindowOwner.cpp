/*
 * Puts a panel into a modal dialog window and hands the number it closes with to one callback. The
 * panel belongs to this object until a showing gives it to the window, and it is deleted together
 * with that window. Waiting and non-waiting showings both end in the same answer step. Window,
 * panel and parent are held through pointers that turn null once the component is deleted
 * elsewhere.
 */
#include "MicProfileDialogWindowOwner.h"

#include "MicProfileBrowserComponent.h"
#include "MicProfileManager.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/ShellDialog.h"

MicProfileDialogWindowOwner::MicProfileDialogWindowOwner (MicProfileManager& profileManager,
                                                          juce::Component* contentPanel,
                                                          juce::Component* parentComponent)
    : manager (profileManager), parent (parentComponent), ownedContent (contentPanel), content (contentPanel),
      title (contentPanel != nullptr ? contentPanel->getName() : juce::String())
{
    applyContentBounds();
}

MicProfileDialogWindowOwner::~MicProfileDialogWindowOwner()
{
    // An unanswered dialog goes with its owner, and its late answer finds no owner.
    *self = nullptr;
    deleteDialogWindow();
}

void MicProfileDialogWindowOwner::setContentBounds (int x, int y, int width, int height)
{
    contentBounds = { x, y, width, height };
    applyContentBounds();
}

void MicProfileDialogWindowOwner::applyContentBounds()
{
    // The panel may be null from the start or deleted with its window; new bounds are then
    // remembered without being applied.
    if (content == nullptr)
        return;
    const auto scaled = [] (int n) { return scaledLength ((float) n); };
    content->setBounds (scaled (contentBounds.getX()), scaled (contentBounds.getY()), scaled (contentBounds.getWidth()),
                        scaled (contentBounds.getHeight()));
}

int MicProfileDialogWindowOwner::show (bool synchronous)
{
    // Done here and not in the constructor, where a virtual call would not reach the derived
    // class. A callback set before the showing is kept.
    if (! resultCallback)
        installDefaultCallback();

    if (dialogWindow == nullptr)
    {
        // The panel went with the window of an earlier showing.
        if (ownedContent == nullptr)
            return 0;
        ShellDialog::Style style;
        style.centreAround = parent != nullptr ? parent->getTopLevelComponent() : nullptr;
        style.titleBarHeight = scaledLength (32.0f);
        style.wantsFocus = false;
        // Read before the window takes the panel, because being placed in a window can resize it.
        const int width = content->getWidth(), height = content->getHeight();
        dialogWindow = ShellDialog::create (title, ownedContent.release(), style);
        // The taller title bar would otherwise be taken from the panel.
        dialogWindow->setContentComponentSize (width, height);
        dialogWindow->centreAroundComponent (style.centreAround, dialogWindow->getWidth(), dialogWindow->getHeight());
    }

    if (synchronous)
    {
        // The result sits in a local, as the callback may delete the window before it is returned.
        const int result = dialogWindow->runModalLoop();
        answer (result);
        return result;
    }

    // The lambda copies the shared self pointer instead of capturing this, so it can tell that the
    // owner has been destroyed. The last argument lets the window delete itself once dismissed.
    dialogWindow->enterModalState (
        true, juce::ModalCallbackFunction::create ([owner = self, window = dialogWindow] (int result) {
            if (*owner != nullptr && window != nullptr)
                (*owner)->answer (result);
        }),
        true);
    return -1;
}

void MicProfileDialogWindowOwner::answer (int result)
{
    // The callback may replace itself.
    const auto callback = resultCallback;
    if (callback)
        callback (result);
}

MicProfileBrowserComponent* MicProfileDialogWindowOwner::getBrowser() const
{
    // Null both when the parent has been deleted and when it is some other component.
    return dynamic_cast<MicProfileBrowserComponent*> (parent.getComponent());
}

void MicProfileDialogWindowOwner::deleteDialogWindow()
{
    // Deleting null does nothing, so this may run after the window has already deleted itself.
    delete dialogWindow.getComponent();
    dialogWindow = nullptr;
}

bool MicProfileDialogWindowOwner::saveCurrentProfileIfDirty (MicProfileManager& profileManager)
{
    if (! profileManager.getCurrentProfile()->isDirty())
        return true;
    // Called directly so that the save step runs now instead of on the next tick; the dirty flag
    // then tells whether it worked.
    profileManager.getSaveScheduler().timerCallback();
    return ! profileManager.getCurrentProfile()->isDirty();
}
