#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The row design the file lists and trees share: selection fill, indented name
// and the check mark of the loaded item. Each look owns one, with its drawings.
class FileRowPainter
{
public:
    FileRowPainter();

    // Parses the drawings every painter copies, so that the first painter only copies them.
    static void parseDrawingsAhead();

    static juce::Font rowFont (bool selected);

    static void paintName (juce::Graphics& g, int width, int height, const juce::Font& font, const juce::String& text);

    void paintCheckMark (juce::Graphics& g, int height) const;

    // Plus or minus drawing of a tree item inside the area.
    void paintPlusMinus (juce::Graphics& g, const juce::Rectangle<float>& area, bool isOpen) const;

private:
    std::unique_ptr<juce::Drawable> checkMark, plus, minus;

    JUCE_DECLARE_NON_COPYABLE (FileRowPainter)
};
