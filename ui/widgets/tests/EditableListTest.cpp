/*
 * Checks an editable list of text rows and the frame around it, from the stored settings to mouse
 * clicks, drops and painted pixels. A stored list writes its rows to the user settings under its
 * own key, and the tests reopen those settings to see what was really saved. A transient list
 * keeps its rows in memory only. The frame reports what happened through bits in eventFlags and a
 * change message, which an observer collects. Settings and the rename prompt are shared by the
 * whole program, so the fixture resets them after each test.
 */
#include "ui/widgets/DynamicItemListComponent.h"
#include "testing/TemporaryHome.h"
#include "core/UserSettings.h"
#include "WidgetTestSupport.h"

namespace
{
// Notes the frame's event bits at each change message. It removes itself from the frame in its
// destructor, so it has to be declared after the frame and destroyed before it.
struct FrameObserver : juce::ChangeListener
{
    explicit FrameObserver (DynamicItemListComponent& f) : frame (f) { frame.addChangeListener (this); }
    ~FrameObserver() override { frame.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        flags.add ((int) frame.eventFlags);
        // The bits stay set until someone clears them; without this, the next entry would still
        // contain the earlier events.
        frame.eventFlags = 0;
    }

    DynamicItemListComponent& frame;
    juce::Array<int> flags;
};

// The first run of the loop delivers what is already waiting, cancelling ends the modal state, and
// the second run lets the asynchronous clean-up of the boxes finish.
void closeMessageBoxes()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace

class EditableListTest : public WidgetTest
{
protected:
    void TearDown() override
    {
        closeMessageBoxes();
        UserSettings::close();
        // The prompt is static, so one set by a test would otherwise answer in the tests that
        // follow.
        InputSelectorList::setRenamePrompt (nullptr);
        WidgetTest::TearDown();
    }

    static juce::String storedValue (const juce::String& key)
    {
        // Read back through a fresh settings object, as after a restart.
        UserSettings::close();
        return UserSettings::get().getValue (key);
    }

    void SetUp() override
    {
        WidgetTest::SetUp();
        UserSettings::close(); // reopened on demand under this test's home
    }

    // As a member it exists before SetUp and goes away after TearDown, so the settings are closed
    // while this home is still there.
    TemporaryHome home;
};

TEST_F (EditableListTest, StoredRowsRoundTripThroughTheSettingsFileIncludingSemicolons)
{
    {
        InputSelectorList list ("displayTextdynamicList", { "Mic", "Music" }, false);
        EXPECT_EQ (list.items, (juce::StringArray { "Mic", "Music" }));
        EXPECT_FALSE (UserSettings::get().containsKey (list.getSettingsKey())); // defaults are not written yet

        EXPECT_TRUE (list.addItem ("Game; Chat"));
        EXPECT_TRUE (list.addItem ("C:\\path\\"));
    }

    // Semicolons separate the rows, so one inside a row gets a backslash in front, and a backslash
    // is doubled. Without the doubling, the backslash that ends the last row could be read as
    // escaping a separator.
    EXPECT_EQ (storedValue ("displayTextdynamicListStrings"), "Mic;Music;Game\\; Chat;C:\\\\path\\\\");

    InputSelectorList reloaded ("displayTextdynamicList", { "Mic" }, false);
    // Once rows are stored, they win over the defaults passed to the constructor, here just "Mic".
    EXPECT_EQ (reloaded.items, (juce::StringArray { "Mic", "Music", "Game; Chat", "C:\\path\\" }));
}

TEST_F (EditableListTest, OldStoredValuesStillRead)
{
    UserSettings::get().setValue ("oldListStrings", "first;;second;");
    InputSelectorList list ("oldList", { "x" }, false);
    // The empty row between two semicolons is kept, but the semicolon at the end closes "second"
    // and does not start a fourth row.
    EXPECT_EQ (list.items, (juce::StringArray { "first", "", "second" }));
}

TEST_F (EditableListTest, DuplicatesAreRefusedIgnoringCaseUnlessTransient)
{
    InputSelectorList stored ("stored", { "Kick" }, false);
    // A refusal does two things: it returns false and opens a modal message box, which has to be
    // closed before the test goes on.
    EXPECT_FALSE (stored.addItem ("KICK"));
    auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Text could not be added");
    closeMessageBoxes();

    stored.addItem ("Snare");
    EXPECT_FALSE (stored.renameItem (1, "kick"));
    closeMessageBoxes();
    EXPECT_TRUE (stored.renameItem (7, "Hat")); // outside the rows: appended
    EXPECT_EQ (stored.items, (juce::StringArray { "Kick", "Snare", "Hat" }));

    // The last argument makes the list transient: equal rows are allowed and no settings key is
    // written.
    InputSelectorList transient ("samplerListdynamicList", {}, true);
    EXPECT_TRUE (transient.items.isEmpty());
    EXPECT_TRUE (transient.addItem ("a.wav"));
    EXPECT_TRUE (transient.addItem ("A.WAV"));
    EXPECT_FALSE (UserSettings::get().containsKey (transient.getSettingsKey()));
    // Refreshing goes back to what is stored, and a transient list has nothing stored, so its rows
    // are gone.
    transient.refreshItems();
    EXPECT_TRUE (transient.items.isEmpty());
}

TEST_F (EditableListTest, ContextMenuRenameMayDuplicateAndEveryChoiceStores)
{
    InputSelectorList list ("menu", { "One", "Two" }, false);
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    } counter;
    list.addChangeListener (&counter);

    // Takes the place of the rename dialog: it puts the new text into the reference and returns
    // true to accept it.
    InputSelectorList::setRenamePrompt ([] (juce::Component&, juce::String& text) {
        text = "one";
        return true;
    });
    // Row 1, "Two", becomes "one" beside "One". The menu does not apply the duplicate check that
    // makes renameItem refuse such a text.
    list.handleMenuChoice (1, InputSelectorList::renameChoice);
    EXPECT_EQ (list.items, (juce::StringArray { "One", "one" }));
    EXPECT_EQ (list.selectedText, "one");
    EXPECT_EQ (counter.calls, 0); // asynchronous
    settle (20);
    EXPECT_EQ (counter.calls, 1);
    EXPECT_EQ (storedValue ("menuStrings"), "One;one");

    list.handleMenuChoice (0, InputSelectorList::deleteChoice);
    EXPECT_EQ (storedValue ("menuStrings"), "one");

    // Dismissing the menu still stores the rows.
    list.deleteItem (0);
    list.handleMenuChoice (0, InputSelectorList::noChoice);
    EXPECT_EQ (storedValue ("menuStrings"), "");
    list.removeChangeListener (&counter);
}

TEST_F (EditableListTest, FrameReportsClicksAddToggleAndAudioDrops)
{
    juce::Component window;
    window.setSize (300, 500);
    // The fourth argument asks for the toggle, and the fifth would make the list transient, which
    // is what lets a frame take drops.
    DynamicItemListComponent frame ("displayText", "Texts", { "Mic", "Music" }, true, false);
    frame.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (frame);
    FrameObserver observer (frame);
    SyntheticMouse mouse (window);

    EXPECT_EQ (frame.getList().getName(), "displayTextdynamicList");
    EXPECT_TRUE (frame.getToggle().isVisible());
    // The list starts 8 from the left and 82 from the top, reaches the right edge, and ends at
    // 484, 16 above the bottom.
    EXPECT_EQ (frame.getList().getBounds(), juce::Rectangle<int> (8, 82, 292, 500 - 98));
    EXPECT_EQ (frame.getList().getRowHeight(), 56);

    // In the list's own coordinates, the second row runs from 56 to 112, so its centre is at 84.
    const auto rowCentre = juce::Point<int> (100, 56 + 28);
    mouse.click (frame.getList(), rowCentre);
    EXPECT_EQ (observer.flags, juce::Array<int> ({ (int) DynamicItemListComponent::rowClickedBit }));
    EXPECT_EQ (frame.getList().selectedText, "Music");
    // Selecting a row switches the toggle on without setting the toggle's own bit; the single flag
    // entry above shows the row click alone.
    EXPECT_TRUE (frame.getToggle().getToggleState());
    EXPECT_EQ (frame.getSelectedIndex(), 1);

    mouse.clickCentre (frame.getAddButton());
    mouse.clickCentre (frame.getToggle());
    // A row click gives 1, the add button 2 and the toggle 8. They arrive as separate entries
    // because the observer clears the bits each time.
    EXPECT_EQ (observer.flags, juce::Array<int> ({ 1, 2, 8 }));

    frame.selectItemByText ("");
    EXPECT_FALSE (frame.getToggle().getToggleState());
    frame.selectItemByText ("Mic");
    EXPECT_TRUE (frame.getToggle().getToggleState());
    EXPECT_EQ (frame.getSelectedIndex(), 0);

    // A stored list takes no drops.
    EXPECT_FALSE (frame.isInterestedInFileDrag ({ "/tmp/a.wav" }));
}

TEST_F (EditableListTest, TransientFrameTakesOneAudioFileByItsExtension)
{
    DynamicItemListComponent frame ("samplerList", "Samples", {}, false, true);
    FrameObserver observer (frame);
    EXPECT_FALSE (frame.getToggle().isVisible());

    struct Case
    {
        juce::StringArray files;
        bool accepted;
    };
    // Exactly one file is accepted, and its name must end in an audio extension in either case. An
    // extension in the middle of the name or in a folder's name does not count.
    const Case cases[] = {
        { { "/s/kick.mp3" }, true },       { { "/s/KICK.WAV" }, true },       { { "/s/a.wav", "/s/b.wav" }, false },
        { { "/s/notes.wav.txt" }, false }, { { "/s/x.mp3s/readme" }, false }, { {}, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (frame.isInterestedInFileDrag (c.files), c.accepted) << c.files.joinIntoString (",");

    frame.filesDropped ({ "/s/kick.mp3" }, 0, 0);
    EXPECT_EQ (frame.droppedItems, (juce::StringArray { "/s/kick.mp3" }));
    // No message loop runs after the drop, so the frame has to tell its listeners before
    // filesDropped returns.
    EXPECT_EQ (observer.flags.getLast(), (int) DynamicItemListComponent::droppedBit);

    using Details = juce::DragAndDropTarget::SourceDetails;
    // A drag from inside the program describes its files as one text with semicolons between the
    // paths, and one at the end is allowed. Several files may come this way, but a single one of
    // another type refuses the whole drag.
    EXPECT_TRUE (frame.isInterestedInDragSource (Details ("C:\\S\\a.wav;C:\\S\\b.MP3;", nullptr, {})));
    EXPECT_FALSE (frame.isInterestedInDragSource (Details ("Row 1.internalPreset", nullptr, {})));
    EXPECT_FALSE (frame.isInterestedInDragSource (Details ("C:\\S\\a.wav;C:\\S\\b.txt", nullptr, {})));

    frame.itemDropped (Details ("C:\\S\\a.wav;C:\\S\\b.MP3;", nullptr, {}));
    // A new drop replaces the earlier items: kick.mp3 is no longer in the list.
    EXPECT_EQ (frame.droppedItems, (juce::StringArray { "C:\\S\\a.wav", "C:\\S\\b.MP3" }));
}

TEST_F (EditableListTest, RowsPaintSelectedHoveredAndPlain)
{
    juce::Component window;
    window.setSize (300, 400);
    DynamicItemListComponent frame ("paint", "Texts", { "One", "Two", "Three" }, false, false);
    frame.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (frame);
    SyntheticMouse mouse (window);
    auto& list = frame.getList();

    frame.selectItem (0);
    mouse.moveTo (list, { 50, 56 + 20 }); // over the second row
    EXPECT_EQ (list.hoverRow, 1);

    const auto image = render (frame);
    // The list's left edge at 8 plus 10, which is well inside a row.
    const auto rowX = 8 + 10;
    EXPECT_EQ (pixelAt (image, rowX, 82 + 5), 0xff59b1b6u); // selected
    EXPECT_EQ (pixelAt (image, rowX, 82 + 56 + 5), 0xff49514eu); // under the mouse
    EXPECT_EQ (pixelAt (image, rowX, 82 + 112 + 5), 0xff3b413fu); // plain
    // Rows start at 82, 138 and 194. Height 135 still belongs to the first row's 56 pixels, but
    // its lowest part is left unpainted as the gap.
    EXPECT_EQ (pixelAt (image, rowX, 82 + 56 - 3), 0xff353937u); // gap between rows shows the panel
    EXPECT_EQ (pixelAt (image, 2, 2), 0xff3b413fu); // title bar
}
