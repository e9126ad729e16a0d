#pragma once

#include "FileRowPainter.h"
#include "LookAndFeelSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Rows of the library's file tree: the folder a drag is aimed at lights up.
class FileTreeLookAndFeel : public juce::LookAndFeel_V4,
                            public juce::DeletedAtShutdown,
                            public LookAndFeelSingleton<FileTreeLookAndFeel>
{
public:
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                   bool isOpen, bool isMouseOver) override;
    int getTreeViewIndentSize (juce::TreeView&) override;

    // The drop target of the first enclosing container, if any.
    static juce::String dropTargetFolderFor (juce::Component* displayComponent);

private:
    FileRowPainter rowPainter;
};
