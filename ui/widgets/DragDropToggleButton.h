#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the list rows and the settings buttons share: a toggle that remembers
// right clicks and double clicks for its list, starts the internal ".internalPreset"
// drag, and takes drops whose description contains one of its accepted texts.
class DragDropToggleButton : public juce::Button,
                             public juce::DragAndDropTarget
{
public:
    static constexpr const char* internalDragSuffix = ".internalPreset";

    explicit DragDropToggleButton (const juce::String& nameOfComponent);

    // True when the description contains one of the accepted texts (an empty
    // accepted text matches every description).
    static bool descriptionIsAccepted (const juce::String& description, const juce::StringArray& accepted);

    void setOffColour (juce::Colour colour)
    {
        offColour = colour;
        repaint();
    }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override { juce::Button::paint (g); }

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    juce::Colour onColour { 0xff59b1b6 };
    juce::Colour offColour { 0xff2d3230 };
    bool rightClicked = false;
    bool doubleClicked = false;
    bool acceptsDrops = false;
    bool dragOver = false;
    bool dragEnabled = false;
    juce::StringArray acceptedDescriptions;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragDropToggleButton)
};
