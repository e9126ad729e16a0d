/*
 * Shows a fixed text in a read-only editor laid over a painted box. The constructor inserts the
 * text once; resized() derives font, scroll bar and editor bounds from the interface scale, and
 * paint() draws the box behind them.
 */
#include "RAVIXScrollableDialogWindow.h"

#include "DialogPanelStyle.h"

#include "ui/lookandfeel/RAVIXTextEditorLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

RAVIXScrollableDialogWindow::RAVIXScrollableDialogWindow (const juce::String& text)
{
    editor.setMultiLine (true, true);
    editor.setReadOnly (true);
    editor.setCaretVisible (false);
    editor.setScrollbarsShown (true);
    editor.setLookAndFeel (RAVIXTextEditorLookAndFeel::getInstance());
    editor.setScrollBarThickness (4);
    editor.setColour (juce::TextEditor::textColourId, juce::Colour (DialogPanelStyle::bodyTextColour));
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setText (text, false);
    addAndMakeVisible (editor);
}

RAVIXScrollableDialogWindow::~RAVIXScrollableDialogWindow()
{
    // The editor does not own its look-and-feel, so it lets go of it before being destroyed.
    editor.setLookAndFeel (nullptr);
}

void RAVIXScrollableDialogWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (DialogPanelStyle::panelColour));
    const juce::Rectangle<int> box (scaledLength (16.0f), scaledLength (16.0f), getWidth() - scaledLength (32.0f),
                                    getHeight() - scaledLength (32.0f));
    g.setColour (juce::Colour (DialogPanelStyle::boxColour));
    g.fillRect (box);
    g.setColour (juce::Colour (DialogPanelStyle::frameColour));
    g.drawRect (box, juce::roundToInt (uiScale));
}

void RAVIXScrollableDialogWindow::resized()
{
    // Text already inserted keeps its own font, which setFont() would not change; doing this at
    // layout also picks up a new scale.
    editor.applyFontToAllText (DialogPanelStyle::font (13.0f, 0.05f));
    editor.setScrollBarThickness (scaledLength (4.0f));
    // At scale 1 a 600 x 400 window puts the editor at x 32 to 584: 16 inside the box on the left,
    // flush with its right edge.
    editor.setBounds (scaledLength (32.0f), scaledLength (32.0f), getWidth() - scaledLength (48.0f),
                      getHeight() - scaledLength (64.0f));
}
