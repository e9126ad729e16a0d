#include "LibraryAlerts.h"

#include "core/TranslationManager.h"

namespace
{
LibraryAlerts::Handler& alertHandler()
{
    static LibraryAlerts::Handler handler;
    return handler;
}
} // namespace

void LibraryAlerts::show (const juce::String& title, const juce::String& message)
{
    if (alertHandler())
        alertHandler() (title, message);
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message, translateText ("OK"));
}

LibraryAlerts::Handler LibraryAlerts::setHandler (Handler handler)
{
    return std::exchange (alertHandler(), std::move (handler));
}
