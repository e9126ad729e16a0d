/*
 * Draws a JUCE file tree with the shared FileTreeLookAndFeel, detached again on destruction, and
 * lets the directory list reread its folder.
 */
#include "RAVIXFileTreeComponent.h"

#include "ui/lookandfeel/FileTreeLookAndFeel.h"

RAVIXFileTreeComponent::RAVIXFileTreeComponent (juce::DirectoryContentsList& listToShow)
    : juce::FileTreeComponent (listToShow)
{
    setLookAndFeel (FileTreeLookAndFeel::getInstance());
}

RAVIXFileTreeComponent::~RAVIXFileTreeComponent()
{
    setLookAndFeel (nullptr);
}

void RAVIXFileTreeComponent::refresh()
{
    directoryContentsList.refresh();
}
