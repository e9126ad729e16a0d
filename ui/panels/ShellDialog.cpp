#include "ShellDialog.h"

#include "ui/lookandfeel/DialogWindowLookAndFeel.h"

namespace
{
// The framework's dialog of launch options, given its native window once, when it is set up:
// made on the desktop at once, it would make its native window a second time for its own style
// flags (and a third for one that stays on top).
class ShellDialogWindow : public juce::DialogWindow
{
public:
    ShellDialogWindow (const juce::String& title, const ShellDialog::Style& style)
        : juce::DialogWindow (title, style.background, style.escapeCloses, false,
                              style.centreAround != nullptr
                                  ? juce::Component::getApproximateScaleFactorForComponent (style.centreAround)
                                  : 1.0f)
    {}

    void closeButtonPressed() override { setVisible (false); }
};
} // namespace

juce::DialogWindow* ShellDialog::create (const juce::String& title, juce::Component* panel, const Style& style)
{
    auto* window = new ShellDialogWindow (title, style);
    if (style.ownsPanel)
        window->setContentOwned (panel, true);
    else
        window->setContentNonOwned (panel, true);
    window->centreAroundComponent (style.centreAround, window->getWidth(), window->getHeight());
    window->setResizable (false, false);
    window->setUsingNativeTitleBar (false);

    window->setLookAndFeel (DialogWindowLookAndFeel::getInstance());
    window->setTitleBarHeight (style.titleBarHeight);
    window->setBackgroundColour (style.background);
    window->setAlwaysOnTop (style.alwaysOnTop);
    window->setWantsKeyboardFocus (style.wantsFocus);
    if (! style.closeButton)
        window->setTitleBarButtonsRequired (0, false);
    window->addToDesktop();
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
