/*
 * Builds the main window around its content and decides what closing it does. The constructor puts
 * up a loading window first, styles and sizes the frame, creates the content and the tray icon,
 * then ends the loading window. A press of the close button is mapped from the stored setting to
 * asking, quitting, hiding or nothing; when it asks, the dialog's answer comes back later to
 * handleCloseAnswer, which stores the choice and quits or hides. Both ways of quitting pass the
 * unsaved profile question.
 */
#include "MainWindow.h"

#include "CloseBehaviour.h"
#include "ContentComponent.h"
#include "MainContentComponent.h"
#include "RAVIXTrayIconComponent.h"
#include "RavixControlApplication.h"
#include "ui/panels/ShellDialog.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"

#include "system/LoadingRAVIXWindow.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/panels/RAVIXTriOptionDialogWindow.h"
#include "ui/lookandfeel/RavixLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "core/SettingKeys.h"

MainWindow::MainWindow (const juce::String& name)
    : DocumentWindowWithSnap (name, juce::Colour (0xff000000), juce::DocumentWindow::allButtons, true)
{
    showLoadingWindow();

    if (auto* look = RavixLookAndFeel::getInstance())
    {
        look->applyApplicationColourScheme();
        setLookAndFeel (look);
    }
    sendLookAndFeelChange();

    setUsingNativeTitleBar (false);
    setTitleBarHeight (39);
    setResizeLimits (483, 294, 3840, 2160);
    setResizable (true, true);
    setSize (1152, 770);
    setFullScreen (false);
    setColour (juce::DocumentWindow::textColourId, juce::Colours::black);
    // The title bar and the task bar show the application icon, as the executable does.
    setIcon (LookResources::image (iconResource));

    installSnapHook();

    // The window owns the content and deletes it; mainContent is only a shortcut, valid until
    // clearContentComponent() runs in the destructor. Passing true makes the window follow the
    // content's size, so the centring comes afterwards and uses the size that results.
    mainContent = new MainContentComponent();
    setContentOwned (mainContent, true);
    centreWithSize (getWidth(), getHeight());
    // The window itself holds the focus after it was activated or its frame clicked: the key
    // bindings must work from there too, not only from inside the main content.
    if (auto* commands = RavixControlApplication::getCommandManager())
        addKeyListener (commands->getKeyMappings());

    setVisible (! UserSettings::get().getBoolValue (SettingKeys::minimizeOnStart, false));

    trayIcon = std::make_unique<RAVIXTrayIconComponent> (this);
    trayIcon->setIconImage (LookResources::image (iconResource), LookResources::image (iconResource));
    trayIcon->setIconTooltip (translateText ("Ravix App"));

    // The safe pointer is null when the loading window has already gone.
    if (auto* loading = loadingDialog.getComponent())
        loading->exitModalState (0);
}

MainWindow::~MainWindow()
{
    if (auto* commands = RavixControlApplication::getCommandManager())
        removeKeyListener (commands->getKeyMappings());
    ShellDialog::discard (loadingDialog.getComponent());
    ShellDialog::discard (closeDialog.getComponent());
    trayIcon.reset();
    // Deletes the main content, so mainContent must not be used from here on.
    clearContentComponent();
    setLookAndFeel (nullptr);
}

void MainWindow::showLoadingWindow()
{
    auto* panel = new LoadingRAVIXWindow();
    panel->margin = 20;
    panel->setSize (scaledLength (400.0f), scaledLength (80.0f));
    ShellDialog::Style style;
    style.escapeCloses = false;
    style.background = juce::Colour (0xff1c1c1c);
    ShellDialog::discard (loadingDialog.getComponent());
    loadingDialog = ShellDialog::launch ("RAVIX", panel, style, {});
}

// The window performs no commands itself: they pass on to the main content, which in turn names
// its content component as the next target.
juce::ApplicationCommandTarget* MainWindow::getNextCommandTarget()
{
    return mainContent;
}

// A maximise records the window's top and resets the correction. After the restore, the first call
// with the 39 pixel title bar only arms it and the next call applies it. Without a peer there are
// no restored bounds to read, so all of this is skipped.
void MainWindow::resized()
{
    // The restored window's title bar must stay on the screen after a maximise.
    if (auto* peer = getPeer())
    {
        const auto normal = peer->getNonFullScreenBounds();
        if (isFullScreen())
        {
            // With a maximised top of 0 and restored bounds that start at -20, the test -20 < 0
            // holds and the restored top becomes 0 + 8 = 8; a restored top of 5 is left alone.
            maximisedTop = getY();
            restoreFixDone = false;
            restoreFixArmed = false;
            if (normal.getY() < maximisedTop)
                peer->setNonFullScreenBounds (normal.withY (maximisedTop + 8));
        }
        else if (restoreFixArmed && ! restoreFixDone)
        {
            if (normal.getY() < maximisedTop)
                setTopLeftPosition (getX(), maximisedTop + 8);
            // Set even when no move was needed, so that later resizes by the user do not shift the
            // window until it has been maximised again.
            restoreFixDone = true;
        }
        else if (getTitleBarHeight() == 39)
        {
            restoreFixArmed = true;
        }
    }
    DocumentWindowWithSnap::resized();
}

bool MainWindow::quitAskingAboutUnsavedChanges()
{
    if (! mainContent->getContentComponent().promptUnsavedMicProfile())
        return false;
    if (auto* application = juce::JUCEApplication::getInstance())
        application->systemRequestedQuit();
    return true;
}

void MainWindow::closeButtonPressed()
{
    const auto choice = UserSettings::get().getValue (SettingKeys::exitBehaviour, "first_time");
    switch (CloseBehaviour::actionFor (choice))
    {
        case CloseBehaviour::Action::ask:
        {
            auto* panel = new RAVIXTriOptionDialogWindow (
                translateText ("Would you like to exit the app or minimize it to the tray"), translateText ("Exit"),
                translateText ("Minimize"), translateText ("Cancel"), translateText ("Close App"));
            panel->setSize (scaledLength (566.0f), scaledLength (186.0f));
            ShellDialog::Style style;
            style.centreAround = this;
            style.titleBarHeight = scaledLength (32.0f);
            style.wantsFocus = false;
            // The answer can come after this method has returned, when the window may already be
            // destroyed; the pointer is then null and the answer is dropped.
            juce::Component::SafePointer<MainWindow> self (this);
            closeDialog = ShellDialog::launch (panel->getName(), panel, style, [self] (int result) {
                if (self != nullptr)
                    self->handleCloseAnswer (result);
            });
            break;
        }
        case CloseBehaviour::Action::exit:
            quitAskingAboutUnsavedChanges();
            break;
        case CloseBehaviour::Action::minimise:
            // Only the visibility changes: the window, its content and the tray icon stay alive.
            setVisible (false);
            break;
        case CloseBehaviour::Action::nothing:
            break;
    }
}

void MainWindow::handleCloseAnswer (int result)
{
    auto& settings = UserSettings::get();
    const auto outcome = CloseBehaviour::outcomeFor (result,
                                                     settings.getValue (SettingKeys::exitBehaviour, "first_time"));
    // Hidden first, because the quit below may put up the question about the unsaved mic profile.
    if (auto* dialog = closeDialog.getComponent(); dialog != nullptr && (outcome.quit || outcome.hide))
        dialog->setVisible (false);
    // Stored before the quit is tried, so the choice is kept even when the user then backs out at
    // the unsaved profile question. An empty text leaves the setting as it was.
    if (outcome.remember.isNotEmpty())
        settings.setValue (SettingKeys::exitBehaviour, outcome.remember);
    closeDialog = nullptr;

    if (outcome.quit)
        quitAskingAboutUnsavedChanges();
    else if (outcome.hide)
        setVisible (false);
}
