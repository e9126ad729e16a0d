/*
 * Shows the library's message boxes, or hands their text to a replacement function kept in one of
 * two function-local slots. show and warn share the first slot and ask has its own, so the two can
 * be replaced apart. The setters hand back the previous function, which lets a caller put it back
 * afterwards.
 */
#include "LibraryAlerts.h"

#include "core/AppFolders.h"
#include "core/TranslationManager.h"

namespace
{
LibraryAlerts::Handler& alertHandler()
{
    static LibraryAlerts::Handler handler;
    return handler;
}

LibraryAlerts::Question& questionHandler()
{
    static LibraryAlerts::Question handler;
    return handler;
}
} // namespace

void LibraryAlerts::show (const juce::String& title, const juce::String& message, std::function<void()> onClosed)
{
    if (alertHandler())
    {
        alertHandler() (title, message);
        if (onClosed)
            onClosed();
        return;
    }
    // Returns before the box is closed. Without onClosed a null callback is passed, since an empty
    // function must not be called.
    juce::AlertWindow::showMessageBoxAsync (
        juce::MessageBoxIconType::NoIcon, title, message, translateText ("OK"), nullptr,
        onClosed ? juce::ModalCallbackFunction::create ([onClosed] (int) { onClosed(); }) : nullptr);
}

// Gathering is tested first, so a warning joins the gathered ones even when a handler is set.
void LibraryAlerts::warn (const juce::String& title, const juce::String& message)
{
    // At start-up a disk that cannot be written gives one message for everything.
    if (AppFolders::GatheredWarnings::isActive())
        showWarningMessage (title, message);
    else if (alertHandler())
        alertHandler() (title, message);
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message,
                                                translateText ("OK"));
}

LibraryAlerts::Handler LibraryAlerts::setHandler (Handler handler)
{
    return std::exchange (alertHandler(), std::move (handler));
}

bool LibraryAlerts::ask (const juce::String& title, const juce::String& message)
{
    if (questionHandler())
        return questionHandler() (title, message);
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, title, message,
                                               translateText ("OK"), translateText ("CANCEL"));
}

LibraryAlerts::Question LibraryAlerts::setQuestionHandler (Question handler)
{
    return std::exchange (questionHandler(), std::move (handler));
}
