/*
 * Lets the text editor draw itself, then covers that drawing with a shortened path when the field
 * is unfocused and the text is too wide. Focus changes trigger the repaint that switches between
 * the two views.
 */
#include "FolderPathField.h"

FolderPathField::FolderPathField (const juce::String& name) : juce::TextEditor (name), ownBorder (getBorder())
{}

void FolderPathField::setRightClearance (int pixels)
{
    // Starts from the border saved at construction, so repeated calls replace the clearance
    // instead of adding to it.
    setBorder ({ ownBorder.getTop(), ownBorder.getLeft(), ownBorder.getBottom(), ownBorder.getRight() + pixels });
}

void FolderPathField::paintOverChildren (juce::Graphics& g)
{
    juce::TextEditor::paintOverChildren (g);
    if (hasKeyboardFocus (true))
        return;

    const auto area = getBorder().subtractedFrom (getLocalBounds()).withTrimmedLeft (getLeftIndent());
    const auto font = getFont();
    const auto text = getText();
    if (font.getStringWidthFloat (text) <= (float) area.getWidth())
        return;
    // Drawn over the field's own drawing of the whole path, which runs past the room.
    g.setColour (findColour (backgroundColourId));
    // The fill includes the left indent that the text area leaves out, so no remains of the long
    // text show there.
    g.fillRect (getBorder().subtractedFrom (getLocalBounds()));
    g.setColour (findColour (textColourId));
    g.setFont (font);
    g.drawText (text, area, getJustificationType(), true);
}

void FolderPathField::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusGained (cause);
    repaint();
}

void FolderPathField::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    repaint();
}
