/*
 * Asks for one line of text in a modal dialog and hands it back only when confirmed. askForText()
 * builds the panel, sizes it, wraps it in a dialog window and blocks in the modal loop. A button
 * click or Return in the field ends that loop through DialogPanelStyle::answer(), and the result
 * decides whether the caller's string is overwritten. The panel listens to its own buttons and
 * field, so the keyboard route and the OK button give the same answer.
 */
#include "InputSelectorListTextWindow.h"

#include "DialogPanelStyle.h"
#include "ShellDialog.h"

#include "core/ModelTree.h"
#include "core/TranslationManager.h"
#include "ui/lookandfeel/RAVIXTextEditorLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

InputSelectorListTextWindow::InputSelectorListTextWindow (const juce::String& nameOfComponent,
                                                          const juce::String& initialText, const juce::String& okText,
                                                          const juce::String& cancelText)
    : juce::Component (nameOfComponent)
{
    // The field alone takes the keyboard focus, so typing goes there at once.
    setWantsKeyboardFocus (false);
    okButton.setButtonText (okText);
    cancelButton.setButtonText (cancelText);
    for (auto* button : { &okButton, &cancelButton })
    {
        DialogPanelStyle::applyButtonColours (*button);
        // A click on a button must not take the focus from the field, because Return is only heard
        // there.
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    textField.setLookAndFeel (RAVIXTextEditorLookAndFeel::getInstance());
    // The field owns the filter and deletes it, as the true argument says. It caps the length of
    // what is entered at ModelTree::maxTextLength.
    textField.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (ModelTree::maxTextLength, {}), true);
    // Typing straight after the field gains the focus replaces the initial text as a whole.
    textField.setSelectAllWhenFocused (true);
    // Return and Escape go on to this panel and to the hosting dialog.
    textField.setEscapeAndReturnKeysConsumed (false);
    textField.setColour (juce::TextEditor::backgroundColourId, juce::Colour (DialogPanelStyle::boxColour));
    textField.setColour (juce::TextEditor::textColourId, juce::Colour (DialogPanelStyle::headingTextColour));
    textField.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentWhite);
    textField.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentWhite);
    // The font first: text already in the field keeps the font it was entered with.
    applyFieldFont();
    textField.setText (initialText, false);
    // Key listeners are offered a key before the field handles it itself, so Return reaches
    // keyPressed() below.
    textField.addKeyListener (this);
    addAndMakeVisible (textField);
}

InputSelectorListTextWindow::~InputSelectorListTextWindow()
{
    // The members outlive this body, so the field is detached from the panel and the shared look
    // while all of them still exist.
    textField.removeKeyListener (this);
    textField.setLookAndFeel (nullptr);
}

void InputSelectorListTextWindow::setText (const juce::String& text)
{
    // The false argument keeps the field from sending a change message for text set by code.
    textField.setText (text, false);
}

juce::String InputSelectorListTextWindow::getText() const
{
    return textField.getText();
}

void InputSelectorListTextWindow::buttonClicked (juce::Button* button)
{
    DialogPanelStyle::answer (*this, button == &okButton ? 1 : 0);
}

bool InputSelectorListTextWindow::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only the key code is compared, so Return with a modifier such as Shift confirms too. Escape
    // comes back as false and travels on.
    if (key.getKeyCode() != juce::KeyPress::returnKey)
        return false;
    DialogPanelStyle::answer (*this, 1);
    return true;
}

void InputSelectorListTextWindow::applyFieldFont()
{
    // Called at construction and again from resized(), so the size is worked out anew at each
    // layout.
    textField.setFont (DialogPanelStyle::font (14.0f, 0.05f));
}

void InputSelectorListTextWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (DialogPanelStyle::panelColour));
}

void InputSelectorListTextWindow::resized()
{
    const auto area = getLocalBounds();
    // OK sits at the right with Cancel to its left: at a scale of 1 the offsets 124 and 240 leave
    // 8 units between the 108-wide buttons.
    okButton.setBounds (DialogPanelStyle::bottomButtonBounds (area, 124.0f));
    cancelButton.setBounds (DialogPanelStyle::bottomButtonBounds (area, 240.0f));
    applyFieldFont();
    textField.setIndents (scaledLength (8.0f), scaledLength (15.0f));
    textField.setBounds (scaledLength (16.0f), scaledLength (48.0f), getWidth() - scaledLength (32.0f),
                         scaledLength (50.0f));
}

bool InputSelectorListTextWindow::askForInputName (juce::Component& list, juce::String& text)
{
    return askForText (list, text, translateText ("RENAME"));
}

bool InputSelectorListTextWindow::askForText (juce::Component& owner, juce::String& text, const juce::String& okText,
                                              const juce::String& title, const juce::String& nameOfComponent,
                                              const juce::String& emptyFieldText)
{
    auto* panel = new InputSelectorListTextWindow (nameOfComponent.isNotEmpty() ? nameOfComponent
                                                                                : translateText ("Input Name"),
                                                   text, okText, translateText ("CANCEL"));
    if (emptyFieldText.isNotEmpty())
        panel->getTextField().setTextToShowWhenEmpty (emptyFieldText, juce::Colour (0xff8c8f8e));
    // Setting the size runs resized(), so the panel is laid out before the window is made around
    // it.
    panel->setSize (scaledLength (350.0f), scaledLength (202.0f));

    // A bare frame around the panel; the window stays out of the focus so that its field takes
    // the typing at once.
    ShellDialog::Style style;
    // The top-level component is used so that the dialog centres on the whole window, not on a
    // small list inside it.
    style.centreAround = owner.getTopLevelComponent();
    style.closeButton = false;
    style.wantsFocus = false;
    std::unique_ptr<juce::DialogWindow> dialog (
        ShellDialog::create (title.isNotEmpty() ? title : translateText ("Enter Input Name"), panel, style));
    // Any result but 0 counts as confirmed. On 0 the caller's text stays as it was.
    const auto confirmed = dialog->runModalLoop() != 0;
    if (confirmed)
        text = panel->getText();
    // The window is destroyed on return, so the text is read above and the look is released here
    // first.
    dialog->setLookAndFeel (nullptr);
    return confirmed;
}
