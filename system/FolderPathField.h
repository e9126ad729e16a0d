#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The text field of a folder row of Global Settings. Its folder icon lies over the field's right
// end: the text keeps clear of it, and a path too long for the room left is shown shortened with
// an ellipsis while the field is not being edited. The field's text is always the whole path.
class FolderPathField : public juce::TextEditor
{
public:
    explicit FolderPathField (const juce::String& name);

    // The pixels at the right end that the text keeps clear of.
    void setRightClearance (int pixels);

    void paintOverChildren (juce::Graphics&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

private:
    juce::BorderSize<int> ownBorder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderPathField)
};
