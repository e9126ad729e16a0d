/*
 * Turns mouse presses on the tray icon into actions on a window held by plain pointer, which must
 * therefore still exist whenever a press is handled. A right press shows a menu and feeds the
 * chosen id to handleMenuChoice; a left press goes straight to the stored window state. Quitting
 * is handed on to the main window or the application, not done here.
 */
#include "RAVIXTrayIconComponent.h"

#include "MainWindow.h"

#include "core/TranslationManager.h"
#include "core/UserSettings.h"

#include "ui/lookandfeel/PopUpMenuLookAndFeel.h"
#include "core/SettingKeys.h"

RAVIXTrayIconComponent::RAVIXTrayIconComponent (juce::DocumentWindow* owner) : window (owner)
{
    addToDesktop (0);
}

void RAVIXTrayIconComponent::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        juce::PopupMenu menu;
        menu.setLookAndFeel (PopUpMenuLookAndFeel::getInstance());
        menu.addItem (resetWindow, translateText ("Reset Window"));
        menu.addItem (show, translateText ("Show"));
        menu.addItem (close, translateText ("Close"));
        // Blocks until the menu is dismissed; a dismissal without a choice gives 0, which ends in
        // the default case.
        handleMenuChoice (menu.show());
    }
    else if (event.mods.isLeftButtonDown())
    {
        restoreWindowFromSettings();
    }
}

void RAVIXTrayIconComponent::handleMenuChoice (int choice)
{
    switch (choice)
    {
        case resetWindow:
            if (auto* peer = window->getPeer(); peer != nullptr && peer->isMinimised())
                peer->setMinimised (false);
            window->setVisible (true);
            window->centreWithSize (1152, 770);
            break;
        case show:
            // Hidden first because setVisible (true) does nothing on a component already marked
            // visible.
            window->setVisible (false);
            window->setVisible (true);
            break;
        case close:
            // A quit the user asks for, as the window's own Exit is: unsaved mic profile changes are asked about.
            if (auto* main = dynamic_cast<MainWindow*> (window))
                main->quitAskingAboutUnsavedChanges();
            else if (auto* application = juce::JUCEApplication::getInstance())
                application->systemRequestedQuit();
            break;
        default:
            break;
    }
}

void RAVIXTrayIconComponent::restoreWindowFromSettings()
{
    window->restoreWindowStateFromString (UserSettings::get().getValue (SettingKeys::mainWindowPos));
    window->setVisible (true);
}
