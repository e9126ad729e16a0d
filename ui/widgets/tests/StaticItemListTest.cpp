/*
 * Exercises a row list and the settings buttons through synthetic mouse input, direct calls and
 * pixels read from rendered images. In most list tests a fixed set of rows is filled in first,
 * then an observer is attached, so its arrays hold just the messages the test itself causes. The
 * observer copies the list's public index and flags when a message arrives, which lets a test
 * check the state an owner would see at that moment. Event flags are cleared by hand between
 * steps, in the owner's place. Tests that change the global uiScale put it back to 1.
 */
#include "ui/widgets/SettingsButton.h"
#include "ui/widgets/StaticItemListComponent.h"
#include "WidgetTestSupport.h"
#include "testing/ProgramEnvironment.h"

namespace
{
// Records what the list says at the moment of each change message.
struct ListObserver : juce::ChangeListener
{
    // Registers with the list and unregisters in the destructor, so the observer must be declared
    // after the list: locals are destroyed in reverse order, and the list has to be alive when the
    // listener is removed.
    explicit ListObserver (StaticItemListComponent& l) : list (l) { list.addChangeListener (this); }
    ~ListObserver() override { list.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        // Both values are copied at message time, because a later click or a reset by the test
        // would overwrite them in the list.
        indexes.add (list.selectedIndex);
        flags.add ((int) list.eventFlags);
        if (clearFlags)
            list.eventFlags = 0;
    }

    StaticItemListComponent& list;
    juce::Array<int> indexes, flags;
    bool clearFlags = false;
};

// A window that is also the drag-and-drop container the rows look for.
struct DragWindow : juce::Component,
                    juce::DragAndDropContainer
{};

// Names and texts restart at 0 on each call while the rows are appended. Filling 3 and then 7
// gives 10 rows, with "Row 0" at both index 0 and index 3.
void fill (StaticItemListComponent& list, int rows)
{
    for (int i = 0; i < rows; ++i)
        list.addItem ("item" + juce::String (i), "Row " + juce::String (i));
}
} // namespace

const auto& staticItemListEnvironment = programEnvironment<LookTestEnvironment>();

class StaticItemListTest : public WidgetTest
{};

TEST_F (StaticItemListTest, FirstRowOfARadioListGoesOnAnnouncedOnlyWhenAsked)
{
    // The third constructor argument decides whether switching on the first row of a radio list is
    // announced. The observer is attached before the rows are added here, as that message is sent
    // during filling.
    for (const bool notify : { true, false })
    {
        StaticItemListComponent list ("name", "Title", notify, true, false, false);
        ListObserver observer (list);
        fill (list, 3);

        EXPECT_TRUE (list.getItem (0)->getToggleState());
        EXPECT_FALSE (list.getItem (1)->getToggleState());
        // With notify on, three added rows still give one message: the first row goes on, and the
        // two after it change no selection.
        EXPECT_EQ (observer.indexes.size(), notify ? 1 : 0) << notify;
        EXPECT_EQ (list.getName(), juce::String());
        EXPECT_EQ (list.getItem (1)->getName(), "item1");
        EXPECT_EQ (list.getItem (1)->getButtonText(), "Row 1");
    }
}

TEST_F (StaticItemListTest, ClicksSelectRadioRowsAndSetEventBits)
{
    // The rows look for a drag-and-drop container among their parents, so the list sits in a
    // DragWindow even though this test drags nothing.
    DragWindow window;
    window.setSize (300, 400);
    StaticItemListComponent list ("name", "Title", false, true, false, false);
    fill (list, 3);
    list.setBounds (0, 0, 300, 400);
    window.addAndMakeVisible (list);
    ListObserver observer (list);
    SyntheticMouse mouse (window);

    // An off row: the previous one goes off, one change message at the clicked index.
    mouse.clickCentre (*list.getItem (2));
    EXPECT_TRUE (list.getItem (2)->getToggleState());
    EXPECT_FALSE (list.getItem (0)->getToggleState());
    EXPECT_EQ (observer.indexes, juce::Array<int> ({ 2 }));

    // The row already on stays on and reports again.
    mouse.clickCentre (*list.getItem (2));
    EXPECT_TRUE (list.getItem (2)->getToggleState());
    EXPECT_EQ (observer.indexes, juce::Array<int> ({ 2, 2 }));
    EXPECT_EQ (observer.flags.getLast(), 0);

    // A right click selects too and sets bit 0.
    mouse.clickCentre (*list.getItem (1), true);
    EXPECT_TRUE (list.getItem (1)->getToggleState());
    EXPECT_EQ (observer.indexes.getLast(), 1);
    EXPECT_EQ (observer.flags.getLast(), (int) StaticItemListComponent::rightClickBit);
    // Plays the owner's part. The next check expects the first press of the double click to report
    // 0, so the right-click bit must be gone before it.
    list.eventFlags = 0;

    // The second press of a double click sets bit 1.
    mouse.doubleClickCentre (*list.getItem (0));
    // A double click reports twice, once per press, so the last two entries are compared. The size
    // is asserted first because the index below is computed as size minus 2.
    ASSERT_GE (observer.flags.size(), 2);
    EXPECT_EQ (observer.flags[observer.flags.size() - 2], 0);
    EXPECT_EQ (observer.flags.getLast(), (int) StaticItemListComponent::doubleClickBit);
}

TEST_F (StaticItemListTest, RowsOfAPlainListToggleAndEveryClickReports)
{
    juce::Component window;
    window.setSize (300, 400);
    // The fourth argument is false, so this is no radio list: no row goes on by itself and rows do
    // not switch each other off.
    StaticItemListComponent list ("name", "Title", true, false, false, false);
    fill (list, 2);
    list.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (list);
    ListObserver observer (list);
    SyntheticMouse mouse (window);

    EXPECT_FALSE (list.getItem (0)->getToggleState());
    mouse.clickCentre (*list.getItem (1));
    mouse.clickCentre (*list.getItem (0));
    // Row 1 goes on, row 0 goes on beside it, then row 1 goes off again. The third message shows
    // that switching a row off is reported too.
    mouse.clickCentre (*list.getItem (1));
    EXPECT_FALSE (list.getItem (1)->getToggleState());
    EXPECT_TRUE (list.getItem (0)->getToggleState());
    EXPECT_EQ (observer.indexes, juce::Array<int> ({ 1, 0, 1 }));
}

TEST_F (StaticItemListTest, SelectAndDeselectByIndexIgnoreIndexesOutsideTheRows)
{
    StaticItemListComponent list ("name", "Title", false, true, false, false);
    fill (list, 3);
    // Brings the list to 10 rows, indexes 0 to 9, which makes 10 the first index past the end in
    // the loop below.
    fill (list, 7); // enough rows to scroll
    list.setSize (200, 150);
    ListObserver observer (list);

    list.selectItem (2, juce::sendNotification);
    EXPECT_EQ (list.selectedIndex, 2);
    EXPECT_EQ (observer.indexes, juce::Array<int> ({ 2 }));
    // Selecting scrolls the row to the top of the viewport. At scale 1, row 2 starts at 90 and the
    // content is 10 * 45 - 8 = 442 high in a viewport of 93, so there is enough content below it
    // to scroll that far.
    EXPECT_EQ (list.getViewport().getViewPositionY(), list.getItem (2)->getY());

    // Without notification the selection still moves and the old radio row still goes off; only
    // the message is left out.
    list.selectItem (1, juce::dontSendNotification);
    EXPECT_EQ (observer.indexes.size(), 1);
    EXPECT_TRUE (list.getItem (1)->getToggleState());
    EXPECT_FALSE (list.getItem (2)->getToggleState());

    // Covers one below the first index, one past the last, and far past the end. Each call must
    // leave selection, rows and message count alone.
    for (int bad : { -1, 10, 100 })
    {
        list.selectItem (bad, juce::sendNotification);
        list.deselectItem (bad);
        list.hideItem (bad);
        list.setItemText (bad, "x");
        EXPECT_EQ (list.getItem (bad), nullptr);
    }
    EXPECT_EQ (list.selectedIndex, 1);
    EXPECT_EQ (observer.indexes.size(), 1);

    // Deselecting the on row leaves a radio list with no row on, and sends no message.
    list.deselectItem (1);
    EXPECT_FALSE (list.getItem (1)->getToggleState());
    EXPECT_EQ (observer.indexes.size(), 1);
}

TEST_F (StaticItemListTest, DragStartsWithTheInternalDescriptionAndDropsReachTheList)
{
    DragWindow window;
    window.setSize (300, 400);
    // The last argument lets the list take drops. The list near the end of this test passes false
    // for contrast.
    StaticItemListComponent list ("name", "Title", false, true, false, true);
    fill (list, 3);
    list.setAcceptedDropDescriptions ({ ".internalPreset" });
    list.addItem ("late", "Late row"); // rows added later copy the accepted texts
    list.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (list);
    ListObserver observer (list);
    SyntheticMouse mouse (window);

    auto& source = *list.getItem (1);
    auto& target = *list.getItem (3);

    // A plain click on a row that could take its own drag is only a click.
    mouse.clickCentre (source);
    // The press may have begun a drag that ends asynchronously, so this waits for it, at most 50 *
    // 20 ms, before the next press starts another.
    for (int i = 0; i < 50 && window.isDragAndDropActive(); ++i)
        settle (20);
    EXPECT_EQ (observer.flags, juce::Array<int> ({ 0 }));
    EXPECT_EQ (list.selectedIndex, 1);

    mouse.press (source, source.getLocalBounds().getCentre());
    // Everything below needs a running drag, so the test stops here if the press did not start
    // one.
    ASSERT_TRUE (window.isDragAndDropActive());
    // The description is the row's button text with the suffix added, not its component name,
    // which would be "item1".
    EXPECT_EQ (window.getCurrentDragDescription().toString(), "Row 1.internalPreset");

    // Drag it over the last row and let go there.
    const auto targetCentre = window.getLocalPoint (&target, target.getLocalBounds().getCentre());
    // Moves in fifths of the way so that the container sees the pointer travel. Step 5 lands
    // exactly on the target's centre, and settling after each move lets pending messages run.
    for (int step = 1; step <= 5; ++step)
    {
        const auto from = window.getLocalPoint (&source, source.getLocalBounds().getCentre());
        mouse.moveTo (window, from + (targetCentre - from) * step / 5, true);
        settle (10);
    }
    EXPECT_TRUE (target.dragOver);
    mouse.release (window, targetCentre);
    for (int i = 0; i < 50 && window.isDragAndDropActive(); ++i)
        settle (20); // the drag image goes away asynchronously
    EXPECT_FALSE (window.isDragAndDropActive());
    EXPECT_EQ (list.droppedDescription, "Row 1.internalPreset");
    EXPECT_EQ (list.dropIndex, 3);
    EXPECT_EQ (observer.flags.getLast(), (int) StaticItemListComponent::dropBit);
    // Resets the results of the real drop, so the direct calls below have to set the bit and the
    // index again to pass.
    list.eventFlags = 0;
    list.dropIndex = -1;

    using Details = juce::DragAndDropTarget::SourceDetails;
    // Built by hand, so the target's handlers can be tested without a mouse. The second one has no
    // source component.
    const Details internal ("Row 1.internalPreset", &source, {});
    const Details preset ("C:\\Presets\\Warm.preset", nullptr, {});

    EXPECT_TRUE (target.isInterestedInDragSource (internal));
    // The late row accepts ".internalPreset" only, and that text does not occur in the file path.
    // The static check below shows that ".preset" would accept such a name.
    EXPECT_FALSE (target.isInterestedInDragSource (preset));
    EXPECT_TRUE (DragDropToggleButton::descriptionIsAccepted ("Warm.preset", { ".preset" }));
    EXPECT_TRUE (DragDropToggleButton::descriptionIsAccepted ("anything", { "" }));

    target.itemDragEnter (internal);
    EXPECT_TRUE (target.dragOver);
    target.itemDropped (internal);
    EXPECT_FALSE (target.dragOver);
    EXPECT_EQ (list.droppedDescription, "Row 1.internalPreset");
    EXPECT_EQ (list.dropIndex, 3);
    EXPECT_EQ (observer.flags.getLast(), (int) StaticItemListComponent::dropBit);

    // A click the owner has not handled yet makes the list ignore the drop.
    const auto messages = observer.flags.size();
    list.eventFlags = StaticItemListComponent::rightClickBit;
    // With the right-click bit still pending, the drop sends no message, and the description of
    // the earlier drop stays in place.
    list.getItem (0)->itemDropped (Details ("Row 2.internalPreset", nullptr, {}));
    EXPECT_EQ (observer.flags.size(), messages);
    EXPECT_EQ (list.droppedDescription, "Row 1.internalPreset");

    // A list that takes no drops has rows that take none either.
    StaticItemListComponent closed ("name", "Title", false, true, false, false);
    fill (closed, 1);
    EXPECT_FALSE (closed.getItem (0)->isInterestedInDragSource (internal));
}

TEST_F (StaticItemListTest, LayoutFollowsScaleTitleAndVisibleRows)
{
    for (const float scale : { 1.0f, 1.5f })
    {
        // The scale is global and is set before the list is built, so that the list is created and
        // laid out under the same value.
        uiScale = scale;
        StaticItemListComponent list ("name", "Title", false, true, false, false);
        fill (list, 4);
        list.setSize (300, 400);
        list.hideItem (1);

        // Each length is rounded by itself before it is added or multiplied. At 1.5 a row step is
        // 67.5, rounded to 68, so the third visible row starts at 2 * 68 = 136 and not at 135.
        const auto r = [scale] (float v) { return juce::roundToInt (v * scale); };
        EXPECT_EQ (list.getTitleLabel().getBounds(), juce::Rectangle<int> (0, 0, 300, r (33)));
        EXPECT_EQ (list.getViewport().getBounds(), juce::Rectangle<int> (r (10), r (45), 300 - r (10), 400 - r (57)));
        EXPECT_EQ (list.getNumVisibleItems(), 3);
        // Row 1 is hidden, so row 2 moves up into the second place, one row step down.
        EXPECT_EQ (list.getItem (2)->getBounds(), juce::Rectangle<int> (0, r (45), 300 - r (20), r (37)));
        EXPECT_EQ (list.getItem (3)->getY(), 2 * r (45));
        // The gap of 8 belongs between rows and not after the last one: at scale 1, 3 * 45 - 8 =
        // 127, which is also 90 + 37, the bottom edge of the last row.
        EXPECT_EQ (list.getViewport().getViewedComponent()->getHeight(), 3 * r (45) - r (8));

        list.showAllItems();
        EXPECT_EQ (list.getItem (1)->getY(), r (45));
    }

    uiScale = 1.0f;
    // With no visible rows the height formula would give 0 * 45 - 8 = -8, so the content height
    // must stop at 0.
    const auto hidden = StaticItemListComponent::computeLayout (300, 400, true, 0);
    EXPECT_EQ (hidden.content.getHeight(), 0);

    // Without a title the viewport moves up to a margin of 12 and keeps 12 below: 400 - 24 = 376.
    const auto untitled = StaticItemListComponent::computeLayout (300, 400, false, 2);
    EXPECT_EQ (untitled.title.getHeight(), 0);
    EXPECT_EQ (untitled.viewport, juce::Rectangle<int> (10, 12, 290, 376));
}

TEST_F (StaticItemListTest, PaintsPanelRowsAndIcons)
{
    StaticItemListComponent titled ("name", "Title", false, true, false, false);
    fill (titled, 2);
    titled.setSize (200, 150);

    juce::OwnedArray<juce::XmlElement> icons;
    icons.add (
        juce::parseXML (
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#000000\"/></svg>")
            .release());
    // One drawing is handed over for two rows, and the second row still gets an icon.
    titled.setItemIcons (icons);
    EXPECT_TRUE (titled.getItem (1)->getHasIcon());

    const auto image = render (titled);
    EXPECT_EQ (pixelAt (image, 5, 140), 0xff353937u); // panel below the title
    // Rows start at the viewport's corner (10, 45). Three pixels further in keeps the sample off
    // the row's edge.
    EXPECT_EQ (pixelAt (image, 10 + 3, 45 + 3), 0xff59b1b6u); // first row is on
    EXPECT_EQ (pixelAt (image, 10 + 3, 45 + 45 + 3), 0xff2d3230u); // second row is off
    // The icon area is relative to the row, whose width is 200 - 20 = 180, so the row's origin is
    // added to get a place in the image.
    const auto iconCentre = ListButton::iconArea (180).getCentre() + juce::Point<int> (10, 45);
    EXPECT_EQ (pixelAt (image, iconCentre.x, iconCentre.y), 0xffd7d7d7u); // black drawn light

    StaticItemListComponent untitled ("name", "", false, true, false, false);
    untitled.setSize (200, 150);
    EXPECT_EQ (pixelAt (render (untitled), 5, 5), 0xff353937u);
}

TEST_F (StaticItemListTest, SettingsButtonsJoinIntoOneBarRoundedAtTheOuterEnds)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        uiScale = scale;
        const auto left = SettingsButton::shapePieces (SettingsButton::leftEnd, 100, 30);
        const auto right = SettingsButton::shapePieces (SettingsButton::rightEnd, 100, 30);
        // The square piece starts before the middle, at 30 for scale 1 and at 10 for scale 2. It
        // overlaps the rounded half and so covers that half's inner corners, leaving just the
        // outer end round.
        const float straightStart = (float) (50 - juce::roundToInt (20 * scale));
        EXPECT_EQ (left.rounded, juce::Rectangle<float> (0, 0, 50, 30));
        EXPECT_EQ (left.square, juce::Rectangle<float> (straightStart, 0, 100 - straightStart, 30));
        EXPECT_EQ (right.rounded, juce::Rectangle<float> (straightStart, 0, 100 - straightStart, 30));
        EXPECT_EQ (right.square, juce::Rectangle<float> (0, 0, 50, 30));
    }
    uiScale = 1.0f;

    // The second argument places the button in the bar: 0 is the left end, 1 a middle piece, 2 the
    // right end.
    SettingsButton leftEnd ("mixerStyleButton", 0, juce::Justification::centred, 14.0f);
    SettingsButton middle ("effectsStyleButton", 1, juce::Justification::centred, 14.0f);
    SettingsButton rightEnd ("globalStyleButton", 2, juce::Justification::centred, 14.0f);

    for (auto* b : { &leftEnd, &middle, &rightEnd })
        b->setSize (100, 30);

    const auto l = render (leftEnd), m = render (middle), r = render (rightEnd);
    // A corner pixel cut away by the rounding must differ from the button's fill. Square corners
    // carry the fill right to the edge.
    EXPECT_NE (pixelAt (l, 0, 0), 0xff2d3230u); // rounded corner
    EXPECT_EQ (pixelAt (l, 99, 0), 0xff2d3230u); // square inner end
    EXPECT_EQ (pixelAt (m, 0, 0), 0xff2d3230u);
    EXPECT_EQ (pixelAt (m, 99, 29), 0xff2d3230u);
    EXPECT_EQ (pixelAt (r, 0, 29), 0xff2d3230u);
    EXPECT_NE (pixelAt (r, 99, 29), 0xff2d3230u);

    middle.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (pixelAt (render (middle), 1, 1), 0xff59b1b6u);
}
