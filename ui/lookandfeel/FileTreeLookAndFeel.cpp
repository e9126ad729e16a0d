/*
 * Paints the rows of a file tree in layers: the selection fill, then the drop-target fill, then
 * the name. The drop target isn't stored here; each row paint walks up the component parents to a
 * FileTreeDropTarget and compares its folder path with the row's own. Text and the plus/minus box
 * are left to FileRowPainter.
 */
#include "FileTreeLookAndFeel.h"

#include "FileRowGeometry.h"
#include "FileTreeDropTarget.h"
#include "LookColours.h"
#include "UiScale.h"

juce::String FileTreeLookAndFeel::dropTargetFolderFor (juce::Component* displayComponent)
{
    // Null arrives here when the display passed to drawFileBrowserRow is not a Component, because
    // its dynamic_cast then fails.
    if (displayComponent == nullptr)
        return {};

    // The search starts at the parent, so the display component itself is not considered, and the
    // nearest matching ancestor wins.
    for (auto* ancestor = displayComponent->getParentComponent(); ancestor != nullptr;
         ancestor = ancestor->getParentComponent())
        if (auto* container = dynamic_cast<FileTreeDropTarget*> (ancestor))
            return container->getDropTargetFolderPath();

    return {};
}

void FileTreeLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                                              const juce::String& filename, juce::Image*, const juce::String&,
                                              const juce::String&, bool isDirectory, bool isItemSelected, int,
                                              juce::DirectoryContentsDisplayComponent& display)
{
    if (isItemSelected)
        g.fillAll (LookColours::buttonFace);

    const auto fullPath = file.getFullPathName();
    const auto dropTarget = dropTargetFolderFor (dynamic_cast<juce::Component*> (&display));

    // Painted after the selection fill, so on a selected row the opaque accent covers it.
    if (dropTarget.isNotEmpty() && dropTarget == fullPath)
        g.fillAll (LookColours::accent);

    FileRowPainter::paintName (g, width, height, FileRowPainter::rowFont (isItemSelected),
                               FileRowGeometry::profileRowText (fullPath, filename, width, isDirectory));
}

void FileTreeLookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour,
                                                    bool isOpen, bool)
{
    rowPainter.paintPlusMinus (g, area, isOpen);
}

int FileTreeLookAndFeel::getTreeViewIndentSize (juce::TreeView&)
{
    return scaledLength (24.0f);
}
