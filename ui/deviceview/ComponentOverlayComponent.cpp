/*
 * Keeps a transparent layer, margin wider than its element on each side, and turns mouse input
 * into selection changes, an editor page choice and resizes. The shared selection decides what
 * counts as selected: clicks change it, and its change message returns to changeListenerCallback,
 * which updates the cached flag, the frame and what paint draws. Resizing runs from border through
 * checkBounds to applyBoundsToComponent, because the overlay is its own constrainer. The element
 * is held by a SafePointer and may vanish first, so code that needs its name or bounds tests for
 * null.
 */
#include "ComponentOverlayComponent.h"

#include "EditorPageMode.h"
#include "FaderMeter.h"
#include "core/Identifiers.h"
#include "core/TranslationManager.h"
#include "ui/widgets/SelectionContainer.h"

// The model is kept as a pointer and the selection as a reference, so both objects must outlive
// the overlay.
ComponentOverlayComponent::ComponentOverlayComponent (juce::Component* elementToCover, SelectionContainer& selection,
                                                      juce::ValueTree& modelRoot)
    : element (elementToCover), selectionContainer (selection), model (&modelRoot)
{
    setName ("overlay");
    // The smallest overlay is 2 * 3 + 2 = 8 pixels a side, which leaves the element 2 pixels once
    // applyBoundsToComponent takes the margin off both sides.
    setMinimumSize (2 * margin + 2, 2 * margin + 2);
    setMaximumSize (8192, 8192);

    border.setBorderThickness (juce::BorderSize<int> (margin));
    addChildComponent (border);

    if (elementToCover != nullptr)
        elementToCover->addComponentListener (this);

    // The listener added below reports only later changes, so the present state is read once here.
    selected = selectionContainer.selection.isSelected (elementToCover);
    border.setVisible (selected);
    selectionContainer.selection.addChangeListener (this);

    setTooltip (translateText ("Left click on a component to navigate to the settings for that component.") + "\n"
                + translateText ("Right click on a component to navigate to the lighting options for that component."));
    setRepaintsOnMouseActivity (true);
    border.setRepaintsOnMouseActivity (true);

    // With an invalid model the drop tree stays invalid as well, and dropSample then ignores the
    // drop.
    if (model->isValid())
        sampleDropTree = model->getOrCreateChildWithName (Ids::sampleDropTree, nullptr);
}

ComponentOverlayComponent::~ComponentOverlayComponent()
{
    selectionContainer.selection.removeChangeListener (this);
    if (auto* covered = element.getComponent())
        covered->removeComponentListener (this);
}

void ComponentOverlayComponent::fitToTarget()
{
    // An element at (10, 10) sized 20 by 20 gives an overlay at (7, 7) sized 26 by 26. The bounds
    // are relative to the element's parent, so the overlay's parent needs the same origin.
    if (auto* covered = element.getComponent())
        setBounds (covered->getBounds().expanded (margin));
}

bool ComponentOverlayComponent::hitTest (int x, int y)
{
    // Returning false makes JUCE offer the mouse event to the component underneath, which is how a
    // knob or mute button gets its press.
    return ! isOnElementControl ({ x, y }) && juce::Component::hitTest (x, y);
}

bool ComponentOverlayComponent::isOnElementControl (juce::Point<int> overlayPoint) const
{
    auto* covered = element.getComponent();
    if (covered == nullptr)
        return false;
    for (auto* part : covered->getChildren())
    {
        // The point is converted into each child's own coordinates, so the result holds wherever
        // overlay and element sit in the component tree.
        const auto point = part->getLocalPoint (this, overlayPoint);
        if (! part->isVisible() || ! part->getLocalBounds().contains (point))
            continue;
        // A meter settles the answer alone: a point on it but off its knob returns false and
        // selects the element, without a look at later children.
        if (auto* meter = dynamic_cast<FaderMeter*> (part))
            return meter->isOnKnob (point);
        if (part->getProperties()["type"].toString() == "mixermute")
            return true;
    }
    return false;
}

void ComponentOverlayComponent::mouseDown (const juce::MouseEvent& event)
{
    const bool popupClick = event.mods.isPopupMenu();
    if (popupClick)
        editorPageMode = 0;
    else
        editorPageMode = element != nullptr && element->getName().contains ("FaderStrip") ? 2 : 1;

    // This notifies the tree's listeners at once although numselected keeps its value. The page
    // mode must therefore be set first; the listeners still see the selection from before this
    // click.
    auto context = model->getChildWithName (Ids::selectedContext);
    if (context.isValid())
        context.sendPropertyChangeMessage (Ids::numselected);

    // The framework's rule for selecting on mouse down: a click on a selected element waits
    // for the release, so that a drag of several selected elements keeps them selected.
    if (selectionContainer.selection.isSelected (element.getComponent()))
    {
        // A right click on a selected element leaves the selection alone; other buttons change it
        // in mouseUp.
        mouseDownResult = ! popupClick;
    }
    else
    {
        changeSelectionByModifiers (event.mods);
        // The selection has already changed on the press. A second change on release would undo a
        // Command or Ctrl click, which toggles.
        mouseDownResult = false;
    }

    sendChangeMessage();
}

void ComponentOverlayComponent::mouseUp (const juce::MouseEvent& event)
{
    if (mouseDownResult)
        changeSelectionByModifiers (event.mods);
}

void ComponentOverlayComponent::changeSelectionByModifiers (juce::ModifierKeys modifiers)
{
    auto* covered = element.getComponent();
    if (covered != nullptr)
        selectionContainer.selection.addToSelectionBasedOnModifiers (covered, modifiers);
}

void ComponentOverlayComponent::paint (juce::Graphics& g)
{
    if (selected || ! isMouseOverOrDragging())
        return;

    const int w = getWidth(), h = getHeight();
    // Length of the corner arms: an overlay of 60 by 30 gives min (20, 10, 12) = 10. The two
    // subtractions then cut x 10 to 50 and y 10 to 20 out of the one pixel outline, leaving four L
    // shapes.
    const int d = juce::jmin (w / 3, h / 3, 12);
    juce::RectangleList<int> frame;
    frame.add (0, 0, w, 1);
    frame.add (0, h - 1, w, 1);
    frame.add (0, 0, 1, h);
    frame.add (w - 1, 0, 1, h);
    frame.subtract (juce::Rectangle<int> (d, 0, w - 2 * d, h));
    frame.subtract (juce::Rectangle<int> (0, d, w, h - 2 * d));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 127));
    g.fillRectList (frame);
}

void ComponentOverlayComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The message comes for changes to other elements too, so an unchanged state returns early and
    // saves a repaint.
    const bool nowSelected = selectionContainer.selection.isSelected (element.getComponent());
    if (nowSelected == selected)
        return;
    selected = nowSelected;
    border.setVisible (selected);
    repaint();
}

void ComponentOverlayComponent::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                                             const juce::Rectangle<int>& limits, bool isStretchingTop,
                                             bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    // Set afresh on each call, so pressing or releasing Shift in the middle of a drag takes effect
    // at once; 0.0 means no fixed ratio.
    setFixedAspectRatio (juce::ModifierKeys::getCurrentModifiers().isShiftDown() ? squareRatio : 0.0);
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previous, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);
}

void ComponentOverlayComponent::applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds)
{
    if (component.getBounds() == bounds)
        return;
    component.setBounds (bounds);
    // Reverses the expansion in fitToTarget, so the element keeps its distance of margin inside
    // the overlay.
    if (auto* covered = element.getComponent())
        covered->setBounds (bounds.reduced (margin));
}

bool ComponentOverlayComponent::isSampleArea() const
{
    return element != nullptr && element->getName().contains ("sampleSelectionDummyComponent");
}

bool ComponentOverlayComponent::isSampleFileName (const juce::String& text)
{
    return text.contains (".wav") || text.contains (".mp3");
}

bool ComponentOverlayComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return isSampleArea() && isSampleFileName (details.description.toString());
}

void ComponentOverlayComponent::itemDropped (const SourceDetails& details)
{
    dropSample (details.localPosition, details.description.toString());
}

bool ComponentOverlayComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // filesDropped takes files[0] without a check and relies on this test for exactly one file.
    return isSampleArea() && files.size() == 1 && isSampleFileName (files[0]);
}

void ComponentOverlayComponent::filesDropped (const juce::StringArray& files, int x, int y)
{
    dropSample ({ x, y }, files[0]);
}

void ComponentOverlayComponent::dropSample (juce::Point<int> overlayPoint, const juce::String& file)
{
    if (deviceImage == nullptr || ! sampleDropTree.isValid())
        return;
    // Taking off the margin turns overlay coordinates into element coordinates: a drop at (13, 8)
    // asks for the pad at (10, 5).
    const auto pad = deviceImage->getSampleButtonAt (overlayPoint.x - margin, overlayPoint.y - margin);
    if (pad == "noSample" || pad.isEmpty())
        return;
    // The sampler reads the pad when the file name changes, so the pad goes first.
    sampleDropTree.setProperty (Ids::buttonName, pad, nullptr);
    sampleDropTree.setProperty (Ids::filename, file, nullptr);
}
