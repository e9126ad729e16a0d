#pragma once

#include "device/control/InteractiveDeviceImageConsumer.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SelectionContainer;

// The transparent layer over a selectable element of the device picture: a click selects the
// element and picks the editor page, a hover marks its corners, a frame resizes it, and the
// sample area's layer takes dropped sample files.
class ComponentOverlayComponent : public juce::Component,
                                  public juce::ComponentListener,
                                  public juce::ChangeListener,
                                  public juce::ComponentBoundsConstrainer,
                                  public juce::DragAndDropTarget,
                                  public juce::FileDragAndDropTarget,
                                  public InteractiveDeviceImageConsumer,
                                  public juce::ChangeBroadcaster,
                                  public juce::SettableTooltipClient
{
public:
    static constexpr int margin = 3;

    ComponentOverlayComponent (juce::Component* element, SelectionContainer& selection, juce::ValueTree& modelRoot);
    ~ComponentOverlayComponent() override;

    juce::Component* getElement() const noexcept { return element.getComponent(); }
    bool isElementSelected() const noexcept { return selected; }
    juce::ResizableBorderComponent& getBorder() noexcept { return border; }
    void fitToTarget();

    // A press on a control of the element (a fader's knob, a mute button) is the control's own,
    // as on the device; the rest of the element selects it.
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    // The frame lies over the whole overlay; only its rim takes the mouse.
    void resized() override { border.setBounds (getLocalBounds()); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;
    void applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    bool isOnElementControl (juce::Point<int> overlayPoint) const;
    bool isSampleArea() const;
    static bool isSampleFileName (const juce::String& text);
    void dropSample (juce::Point<int> overlayPoint, const juce::String& file);
    void changeSelectionByModifiers (juce::ModifierKeys modifiers);

    juce::Component::SafePointer<juce::Component> element;
    juce::ResizableBorderComponent border { this, this };
    SelectionContainer& selectionContainer;
    juce::ValueTree* model;
    juce::ValueTree sampleDropTree;
    bool selected = false;
    bool mouseDownResult = false;
    double squareRatio = 1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentOverlayComponent)
};
