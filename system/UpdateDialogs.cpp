/*
 * Wraps JUCE's alert windows and file choosers behind a few plain calls. Most of them block in a
 * modal loop and return the user's answer directly; showMessageAsync and requestQuit return at
 * once. A cancelled chooser comes back as an empty File, so callers must test for that before
 * using the result.
 */
#include "UpdateDialogs.h"

#include "core/TranslationManager.h"

void UpdateDialogs::showMessage (const juce::String& title, const juce::String& message)
{
    showMessageWithButton (title, message, translateText ("OK"));
}

void UpdateDialogs::showMessageWithButton (const juce::String& title, const juce::String& message,
                                           const juce::String& buttonText)
{
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::NoIcon, title, message, buttonText);
}

bool UpdateDialogs::askOkCancel (const juce::String& title, const juce::String& message, const juce::String& okText,
                                 const juce::String& cancelText)
{
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::NoIcon, title, message, okText, cancelText);
}

// Returns 1 for the first button and 0 for the second; JUCE also gives 0 when Escape closes the
// window.
int UpdateDialogs::askUser (const juce::String& title, const juce::String& message, const juce::String& textBlock,
                            const juce::String& firstButton, const juce::String& secondButton, juce::Component* extra)
{
    juce::AlertWindow window (title, message, juce::MessageBoxIconType::NoIcon);
    window.addTextBlock (textBlock);
    window.addButton (firstButton, 1);
    window.addButton (secondButton, 0);
    if (extra != nullptr)
    {
        window.addCustomComponent (extra);
        // The window has just laid the component out, so this shift of 5 right and 8 up has to
        // come after adding it.
        extra->setTopLeftPosition (extra->getX() + 5, extra->getY() - 8);
    }
    const int answer = window.runModalLoop();
    // extra belongs to the caller and is the only custom component here, so the last index is its
    // own. It is taken out before the local window is destroyed.
    if (extra != nullptr)
        window.removeCustomComponent (window.getNumCustomComponents() - 1);
    return answer;
}

void UpdateDialogs::showMessageAsync (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message, translateText ("OK"));
}

juce::File UpdateDialogs::chooseDirectory (const juce::String& title, const juce::File& initialFolder)
{
    juce::FileChooser chooser (title, initialFolder);
    return chooser.browseForDirectory() ? chooser.getResult() : juce::File();
}

juce::File UpdateDialogs::chooseFirmwareFile (const juce::String& title)
{
    return chooseFileToOpen (title, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), "*.bin");
}

juce::File UpdateDialogs::chooseFileToOpen (const juce::String& title, const juce::File& folder,
                                            const juce::String& patterns)
{
    juce::FileChooser chooser (title, folder, patterns);
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
}

void UpdateDialogs::requestQuit()
{
    // Only asks the message loop to end; the code after the call still runs.
    juce::JUCEApplicationBase::quit();
}
