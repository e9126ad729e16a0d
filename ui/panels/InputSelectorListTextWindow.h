#pragma once

#include "InputSelectorTextWindow_Textbutton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A one-line text entry: OK and the Return key end the hosting dialog with 1, Cancel with 0.
// The field takes any text, also an empty one; checking it is the caller's business.
class InputSelectorListTextWindow : public juce::Component,
                                    private juce::Button::Listener,
                                    public juce::KeyListener
{
public:
    InputSelectorListTextWindow (const juce::String& nameOfComponent, const juce::String& initialText,
                                 const juce::String& okText, const juce::String& cancelText);
    ~InputSelectorListTextWindow() override;

    void setText (const juce::String& text);
    juce::String getText() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::TextButton& getOkButton() { return okButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }
    juce::TextEditor& getTextField() { return textField; }

    // The rename of an editable item list: "Enter Input Name" in a modal loop over the list's
    // window; true with the entered text in text when confirmed.
    static bool askForInputName (juce::Component& list, juce::String& text);
    // The same dialog over the owner's window, its field starting with text, confirmed by okText;
    // the title, the panel's name and the text shown in the empty field may be given.
    static bool askForText (juce::Component& owner, juce::String& text, const juce::String& okText,
                            const juce::String& title = {}, const juce::String& nameOfComponent = {},
                            const juce::String& emptyFieldText = {});

    // Return from the field answers 1 (consumed also outside a dialog); other keys go on.
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

private:
    void buttonClicked (juce::Button* button) override;
    void applyFieldFont();

    InputSelectorTextWindow_Textbutton okButton { "okButton" }, cancelButton { "cancelButton" };
    juce::TextEditor textField { "textField" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputSelectorListTextWindow)
};
