/*
 * Two blocking message boxes; the warning opens on whatever thread calls it, while the device
 * alert moves itself to the message thread when it is called elsewhere.
 */
#include "ShellMessageBox.h"

#include "core/TranslationManager.h"

#include <functional>

void ShellMessageBox::showWarning (const juce::String& title, const juce::String& text)
{
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, title, text, translateText ("Ok"));
}

void ShellMessageBox::showDeviceAlert (const juce::String& title, const juce::String& message)
{
    // The captures by reference rely on both branches below finishing the box before this frame
    // ends.
    std::function<void()> show = [&] {
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::NoIcon, title, message, translateText ("OK"));
    };
    auto* messageManager = juce::MessageManager::getInstance();
    if (messageManager->isThisTheMessageThread())
        show();
    else
        messageManager->callFunctionOnMessageThread (
            [] (void* function) -> void* {
                (*static_cast<std::function<void()>*> (function))();
                return nullptr;
            },
            &show);
}
