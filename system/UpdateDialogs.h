#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How the updater and the other system windows talk to the user and to the application: message
// boxes, questions, the file choices and the quit request. The base class is the production one
// (modal alert windows, a file chooser, the application's normal shutdown); tests answer from a
// script and record what was asked.
class UpdateDialogs
{
public:
    virtual ~UpdateDialogs() = default;

    // A modal message box without icon and with one "OK" button.
    virtual void showMessage (const juce::String& title, const juce::String& message);
    // The same with another text on its one button.
    virtual void showMessageWithButton (const juce::String& title, const juce::String& message,
                                        const juce::String& buttonText);
    // A modal OK/Cancel box without icon; empty button texts take the framework's own. True for OK.
    virtual bool askOkCancel (const juce::String& title, const juce::String& message, const juce::String& okText,
                              const juce::String& cancelText);
    // An update question: the message, the text block below it, the first button (1) and the
    // second (0); closing gives 0. An extra component (the auto-check toggle) is shown inside.
    virtual int askUser (const juce::String& title, const juce::String& message, const juce::String& textBlock,
                         const juce::String& firstButton, const juce::String& secondButton, juce::Component* extra);
    // A message box that does not wait for its answer.
    virtual void showMessageAsync (const juce::String& title, const juce::String& message);
    // A folder chosen by the user, starting at the given one; an empty file when cancelled.
    virtual juce::File chooseDirectory (const juce::String& title, const juce::File& initialFolder);
    // A firmware image chosen by the user, or a file that does not exist when none was chosen.
    virtual juce::File chooseFirmwareFile (const juce::String& title);
    // A file to open, offered from the folder and matching the patterns ("*.png;*.jpg"); a
    // file that does not exist when none was chosen.
    virtual juce::File chooseFileToOpen (const juce::String& title, const juce::File& folder,
                                         const juce::String& patterns);
    // Ends the application through its normal shutdown.
    virtual void requestQuit();
};
