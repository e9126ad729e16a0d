/*
 * Checks the overlays that lie on top of device picture elements: how clicks change the shared
 * selection, how dragging the frame resizes an element, and which drags the sample area accepts.
 * The first fixture uses three plain components, so selection rules can be tried without a device
 * picture; the drag test builds the full-size picture because it needs real pad positions. Change
 * messages are normally delivered later, so the tests dispatch them by hand where a step depends
 * on them.
 */
#include "ElementTestSupport.h"
#include "testing/ProgramEnvironment.h"
#include "ui/deviceview/ComponentOverlayComponent.h"
#include "ui/deviceview/EditorPageMode.h"
#include "ui/deviceview/RavixInteractiveDeviceImage.h"
#include "ui/widgets/SelectionContainer.h"

#include <array>

namespace
{
const auto& componentOverlayEnvironment = programEnvironment<LookTestEnvironment>();

// The keys the framework reports as held, for code that asks for them outside a mouse event.
class HeldKeys
{
public:
    // Saves the old keys and restores them in the destructor, so a test that returns early from a
    // failed ASSERT leaves no key held for the next one.
    explicit HeldKeys (juce::ModifierKeys keys) : previous (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = keys;
    }
    ~HeldKeys() { juce::ModifierKeys::currentModifiers = previous; }

private:
    juce::ModifierKeys previous;
};

// Three plain elements "a", "b", "c" on a parent, each under its own overlay, sharing one selection.
class ComponentOverlayTest : public ElementTest
{
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        context = root.getOrCreateChildWithName ("selectedContext", nullptr);
        parent.setSize (400, 300);
        for (size_t i = 0; i < elements.size(); ++i)
        {
            auto& e = elements[i];
            const juce::String name = juce::String::charToString ((juce::juce_wchar) ('a' + i));
            e.setName (name);
            e.setComponentID (name);
            parent.addAndMakeVisible (e);
            // The elements start at x = 20, 120 and 220 and are 44 wide, so neighbours and their
            // overlays never overlap.
            e.setBounds (20 + 100 * (int) i, 40, 44, 24);
            overlays[i] = std::make_unique<ComponentOverlayComponent> (&e, selection, root);
            parent.addAndMakeVisible (*overlays[i]);
            overlays[i]->fitToTarget();
        }
    }

    // The overlays go first, while the elements and the selection they were built with still
    // exist.
    void TearDown() override
    {
        for (auto& o : overlays)
            o.reset();
        selection.clear();
        ElementTest::TearDown();
    }

    // Only 'a' to 'c' are valid; the name is turned straight into an array index without a check.
    ComponentOverlayComponent& overlay (char name) { return *overlays[(size_t) (name - 'a')]; }
    juce::Component* elementNamed (char name) { return &elements[(size_t) (name - 'a')]; }

    void select (const juce::String& names)
    {
        selection.selection.deselectAll();
        for (auto c : names)
            selection.selection.addToSelection (elementNamed ((char) c));
        // Delivers the selection's change message now, so its listeners have caught up before the
        // test goes on.
        selection.selection.dispatchPendingMessages();
    }

    // Names come in element order, not in the order of selection: choosing b and then a still
    // gives "ab".
    juce::String selected()
    {
        juce::String names;
        for (auto& e : elements)
            if (selection.selection.isSelected (&e))
                names << e.getName();
        return names;
    }

    // A single click at the overlay's centre. The press position equals the current one and the
    // last argument is false, so the event does not count as a drag.
    static juce::MouseEvent eventOn (ComponentOverlayComponent& target, juce::ModifierKeys mods)
    {
        const auto at = target.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &target, &target, now, at, now, 1, false);
    }

    juce::ValueTree context;
    juce::Component parent;
    std::array<juce::Component, 3> elements;
    SelectionContainer selection;
    std::array<std::unique_ptr<ComponentOverlayComponent>, 3> overlays;
};

TEST_F (ComponentOverlayTest, ClicksChangeTheSelectionByTheirKeysOnPressOrRelease)
{
    using MK = juce::ModifierKeys;
    const int left = MK::leftButtonModifier, right = MK::rightButtonModifier;
    struct Case
    {
        const char* before;
        char clicked;
        int mods;
        const char* afterDown;
        const char* afterUp;
    };
    // Each row gives the selection before, the element clicked, the buttons and keys, then the
    // selection after the press and after the release. Two columns are needed because an
    // unselected element reacts on the press, while a selected one may wait for the release.
    const Case cases[] = {
        { "a", 'b', left, "b", "b" }, // unselected: only it, at once
        { "ab", 'a', left, "ab", "a" }, // selected: only it, on release
        { "a", 'b', left | MK::shiftModifier, "ab", "ab" }, // Shift adds at once
        { "ab", 'a', left | MK::shiftModifier, "ab", "ab" },
        { "a", 'b', left | MK::ctrlModifier, "ab", "ab" }, // Ctrl adds an unselected one at once
        { "ab", 'a', left | MK::ctrlModifier, "ab", "b" }, // and removes a selected one on release
        { "", 'c', left | MK::ctrlModifier, "c", "c" },
        { "ab", 'a', right, "ab", "ab" }, // a right click on a selected one changes nothing
        { "a", 'c', right, "c", "c" },
        { "a", 'b', right | MK::shiftModifier, "ab", "ab" },
    };
    for (const auto& c : cases)
    {
        select (c.before);
        auto& target = overlay (c.clicked);
        const MK downMods (c.mods);
        // The release carries the keys but no button. A left and a right click on a selected
        // element therefore end with the same event, yet the table expects "a" for one and "ab"
        // for the other, so the press has to be remembered.
        const MK upMods (c.mods & ~MK::allMouseButtonModifiers);
        target.mouseDown (eventOn (target, downMods));
        const auto afterDown = selected();
        target.mouseUp (eventOn (target, upMods));
        EXPECT_EQ (afterDown, c.afterDown) << c.before << " + " << c.clicked << " mods " << c.mods;
        EXPECT_EQ (selected(), c.afterUp) << c.before << " + " << c.clicked << " mods " << c.mods;
    }
}

TEST_F (ComponentOverlayTest, PressAnnouncesTheClickBeforeTheSelectionChangesAndTellsItsListeners)
{
    select ("a");
    juce::StringArray seen;
    struct Editor : juce::ValueTree::Listener
    {
        std::function<void (const juce::Identifier&)> onChange;
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& p) override { onChange (p); }
    } editor;
    // Records the selection as it stands at the moment of each property change, which is what
    // proves the order. The function must be set before the listener is added, because calling an
    // empty std::function throws.
    editor.onChange = [&] (const juce::Identifier& p) { seen.add (p.toString() + ":" + selected()); };
    context.addListener (&editor);

    struct Counter : juce::ChangeListener
    {
        int count = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    } counter;
    overlay ('b').addChangeListener (&counter);

    overlay ('b').mouseDown (eventOn (overlay ('b'), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    // The editor lives on this test's stack, so it must leave the tree's listener list before the
    // test ends.
    context.removeListener (&editor);
    EXPECT_EQ (seen, juce::StringArray ("numselected:a")) << "the editor hears the click with the old selection";
    EXPECT_EQ (counter.count, 0) << "the overlay's own message comes later";
    // Runs the overlay's queued change message at once, without a message loop.
    overlay ('b').dispatchPendingMessages();
    EXPECT_EQ (counter.count, 1);
    // The overlay outlives the counter, so the counter has to be taken off its list here.
    overlay ('b').removeChangeListener (&counter);

    // Without "selectedContext" the click still selects and creates no context.
    root.removeChild (context, nullptr);
    overlay ('c').mouseDown (eventOn (overlay ('c'), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_EQ (selected(), "c");
    EXPECT_FALSE (root.getChildWithName ("selectedContext").isValid());
}

TEST_F (ComponentOverlayTest, DraggingTheFrameResizesTheElementAndShiftKeepsItSquare)
{
    SyntheticMouse mouse (parent);
    struct Case
    {
        bool shift;
        juce::Point<int> drag;
    };
    // Shift is tried with a mostly sideways and a mostly downward drag, so a square is expected
    // whichever direction leads. The last case repeats the first drag without Shift for
    // comparison.
    for (const auto& c : { Case { true, { 30, 10 } }, Case { true, { -4, 40 } }, Case { false, { 30, 10 } } })
    {
        auto& b = elements[1];
        // Every case starts from the same bounds, since the drag before it has resized the
        // element. The 44 by 24 element gives an overlay of 50 by 30, with 3 pixels on each side.
        b.setBounds (120, 40, 44, 24);
        overlay ('b').fitToTarget();
        select ("b");
        ASSERT_TRUE (overlay ('b').getBorder().isVisible());
        const auto start = overlay ('b').getBounds();

        // Lives to the end of the loop body, so the keys stay held through press, move and
        // release.
        HeldKeys keys (c.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys());
        auto& border = overlay ('b').getBorder();
        // The last pixel inside the border at the bottom right; width and height themselves would
        // already lie outside it.
        const juce::Point<int> corner (border.getWidth() - 1, border.getHeight() - 1);
        mouse.press (border, corner);
        mouse.moveTo (border, corner + c.drag, true);
        mouse.release (border, corner + c.drag);

        const auto now = overlay ('b').getBounds();
        EXPECT_EQ (now.getPosition(), start.getPosition()) << "the top left stays";
        if (c.shift)
            EXPECT_EQ (now.getWidth(), now.getHeight()) << c.drag.toString();
        else
            EXPECT_EQ (now.getBottomRight(), start.getBottomRight() + c.drag) << "without Shift the corner follows";
        EXPECT_NE (now, start) << c.drag.toString();
        // For the drag of (30, 10) without Shift, the overlay grows from 50 by 30 to 80 by 40 and
        // the element ends at 74 by 34.
        EXPECT_EQ (b.getBounds(), now.reduced (ComponentOverlayComponent::margin))
            << "the element is 6 pixels smaller each way";
    }
}

class OverlayDragTest : public ElementTest
{
protected:
    static juce::DragAndDropTarget::SourceDetails drag (const juce::String& description, juce::Point<int> at)
    {
        return { description, nullptr, at };
    }
};

TEST_F (OverlayDragTest, OnlyTheSampleAreaTakesAnInternalDragOfASampleFile)
{
    RavixInteractiveDeviceImage picture (root);
    auto* area = picture.findOverlayFor (picture.findElement ("sampleSelectionDummyComponent"));
    auto* fader = picture.findOverlayFor (picture.findElement ("FaderStrip0"));
    ASSERT_NE (area, nullptr);
    ASSERT_NE (fader, nullptr);
    struct Case
    {
        const char* description;
        bool onArea;
    };
    // Endings are matched with their case, so "Kick.wav" is taken and "Kick.WAV" is not. A folder
    // in front of the name does no harm.
    const Case cases[] = {
        { "Kick.wav", true },   { "loops/Intro.mp3", true },      { "Kick.WAV", false },
        { "Intro.Mp3", false }, { "Tank.internalPreset", false }, { "", false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (area->isInterestedInDragSource (drag (c.description, {})), c.onArea) << c.description;
        EXPECT_FALSE (fader->isInterestedInDragSource (drag (c.description, {}))) << c.description;
    }

    // A ValueTree is a handle to shared data, so this copy sees what the drop writes into the
    // model.
    auto dropTree = root.getChildWithName ("sampleDropTree");
    PropertyWrites writes (dropTree);
    // The bottom left pad at (470, 450) in the picture; the area starts at (368, 285) and its
    // overlay 3 pixels before that.
    area->itemDropped (drag ("Kick.wav", { 470 - 368 + 3, 450 - 285 + 3 }));
    EXPECT_EQ (writes.names, juce::StringArray ({ "sampleDropTree.buttonName", "sampleDropTree.filename" }));
    EXPECT_EQ (dropTree["buttonName"].toString(), "sampleBottomLeft");
    EXPECT_EQ (dropTree["filename"].toString(), "Kick.wav");

    // Emptied so that the list shows only what the second drop writes.
    writes.names.clear();
    // This is (570, 320) in the picture, or (205, 38) on the overlay. It lies inside the area but
    // on no pad, so the file name of the first drop must survive.
    area->itemDropped (drag ("Snare.wav", { 570 - 368 + 3, 320 - 285 + 3 }));
    EXPECT_TRUE (writes.names.isEmpty()) << "the gap between the pads takes nothing";
    EXPECT_EQ (dropTree["filename"].toString(), "Kick.wav");
}
} // namespace
