#include "ShellDialog.h"

#include "ui/lookandfeel/DialogWindowLookAndFeel.h"

juce::DialogWindow* ShellDialog::create (const juce::String& title, juce::Component* panel, const Style& style)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    if (style.ownsPanel)
        options.content.setOwned (panel);
    else
        options.content.setNonOwned (panel);
    options.componentToCentreAround = style.centreAround;
    options.escapeKeyTriggersCloseButton = style.escapeCloses;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    auto* window = options.create();
    window->setLookAndFeel (DialogWindowLookAndFeel::getInstance());
    window->setTitleBarHeight (style.titleBarHeight);
    window->setBackgroundColour (style.background);
    window->setAlwaysOnTop (style.alwaysOnTop);
    window->setWantsKeyboardFocus (style.wantsFocus);
    if (! style.closeButton)
        window->setTitleBarButtonsRequired (0, false);
    return window;
}

juce::DialogWindow* ShellDialog::launch (const juce::String& title, juce::Component* panel, const Style& style,
                                         std::function<void (int)> onResult)
{
    auto* window = create (title, panel, style);
    juce::Component::SafePointer<juce::DialogWindow> safeWindow (window);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([safeWindow, onResult] (int result) {
                                 // A dialog deleted unanswered (its owner went first) reports nothing.
                                 if (safeWindow == nullptr)
                                     return;
                                 if (onResult)
                                     onResult (result);
                                 delete safeWindow.getComponent();
                             }));
    return window;
}

void ShellDialog::discard (juce::DialogWindow* dialog)
{
    delete dialog;
}
