/*
 * Tests the list that shows the icons folder ten to a row: painting, selecting by click, deleting
 * after a question, and following changes of the folder. makeSelector fills the folder, builds the
 * list and waits for the file listing, which arrives later than the call that starts it; for the
 * same reason the tests poll with eventually after each change on disk. Clicks go through a
 * synthetic mouse, and a change listener counts the messages they cause.
 */
#include "IconTestSupport.h"

#include "library/IconSelector.h"

#include "core/DefaultFiles.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/panels/RAVIXDialogWindow.h"

namespace
{
const auto& iconSelectorEnvironment = programEnvironment<LookTestEnvironment>();

class IconSelectorTest : public IconFolderTest
{
protected:
    void SetUp() override
    {
        IconFolderTest::SetUp();
        // Set before a selector exists, because a selector over an empty folder brings in the
        // built-in icons, which need drawing.
        DefaultFiles::setIconRenderer (LookResources::iconImage);
        // Deleted icons go to the trash, which the throw-away home lacks until now.
        trash = juce::File ("~/.local/share/Trash/files");
        trash.createDirectory();
    }

    void TearDown() override
    {
        // The mouse was made from the selector and goes first. The selector is null if a test
        // never made one; otherwise it must drop its listener and be destroyed before the renderer
        // is taken away.
        mouse.reset();
        if (selector != nullptr)
            selector->removeChangeListener (&owner);
        selector.reset();
        DefaultFiles::setIconRenderer ({});
        IconFolderTest::TearDown();
    }

    // Pass listed when the folder will not hold just the icons written here: makeSelector (0, 3)
    // expects three files the test wrote itself, makeSelector (0, 8) the built-in ones.
    IconSelector& makeSelector (int icons, int listed = -1)
    {
        // Written before the selector is made, so that it finds a filled folder and adds no
        // built-in icons. Two digits keep the order of names the same as that of numbers.
        for (int i = 0; i < icons; ++i)
            writeIcon ("icon" + juce::String (i).paddedLeft ('0', 2) + ".png", 32, 32);
        selector = std::make_unique<IconSelector>();
        selector->setBounds (0, 0, 10 * 68, 400);
        selector->addChangeListener (&owner);
        // EXPECT and not ASSERT, which can only be used in a function returning void. The count is
        // checked too, as a list that has not begun to load is not loading either.
        EXPECT_TRUE (eventually ([&] {
            return ! selector->getFileList().isStillLoading()
                   && selector->getFileList().getNumFiles() == (listed < 0 ? icons : listed);
        }));
        // Brings the rows up to date now instead of whenever the list's own change message
        // arrives.
        selector->updateContent();
        return *selector;
    }

    // A click at x on the row, through the list box's own rows.
    void clickRow (int row, int x)
    {
        // Made on the first click, since it needs an existing selector.
        if (mouse == nullptr)
            mouse = std::make_unique<SyntheticMouse> (*selector);
        // Ten pixels below the top of the row, which holds as long as the list is not scrolled.
        mouse->click (*selector, { x, row * selector->getRowHeight() + 10 });
    }

    int messages()
    {
        settle (30);
        return owner.calls;
    }

    std::unique_ptr<IconSelector> selector;
    std::unique_ptr<SyntheticMouse> mouse;
    ChangeCounter owner;
    juce::File trash;
};
} // namespace

TEST_F (IconSelectorTest, RowsHoldTenIconsAndTheLastRowTheRest)
{
    auto& list = makeSelector (25);
    // 25 icons make rows of 10, 10 and 5.
    EXPECT_EQ (list.getNumRows(), 3);
    EXPECT_EQ (list.getName(), "IconSelector");

    // Row 2 draws five cells, each with its dark background, and nothing after them.
    const auto row = draw (list.getWidth(), 68,
                           [&] (juce::Graphics& g) { list.paintListBoxItem (2, g, list.getWidth(), 68, false); });
    const auto step = IconSelector::columnStep();
    // The fifth and last cell begins at 4 * step; where a sixth would begin, the image must still
    // be fully transparent.
    EXPECT_PIXEL (row, 4 * step + 1, 1, juce::Colour (0xff2d3230));
    EXPECT_EQ (pixelAt (row, 5 * step + 1, 1), 0u);
}

// Camera-sized pictures were kept whole for their 56-pixel cells: 30 of them took 2 GB.
TEST_F (IconSelectorTest, PicturesAreKeptAtTheSizeTheyAreDrawn)
{
    const juce::Colour colours[] { juce::Colours::red, juce::Colours::lime, juce::Colours::blue };
    juce::Array<juce::File> files;
    for (int i = 0; i < 3; ++i)
        files.add (writeIcon ("big" + juce::String (i) + ".png", 2048, 1024, colours[i]));
    auto& list = makeSelector (0, 3);
    const auto row = draw (list.getWidth(), 68,
                           [&] (juce::Graphics& g) { list.paintListBoxItem (0, g, list.getWidth(), 68, false); });

    const auto step = IconSelector::columnStep();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_PIXEL (row, i * step + 30, 30, colours[i]);
        // JUCE's image cache files pictures under this hash, so an entry here would mean the full
        // 2048 by 1024 pixels stay in memory, about 8 MB each.
        EXPECT_TRUE (juce::ImageCache::getFromHashCode (files[i].hashCode64()).isNull()) << "the whole picture is kept";
    }
    // 2048 by 1024 shrunk to 56 wide is 28 high, at 4 bytes a pixel 6272 bytes. The lower bound
    // shows that the thumbnails are held at all, the upper one leaves each 1024 bytes to spare.
    const auto thumbnail = (size_t) 56 * 28 * 4;
    EXPECT_GE (list.getThumbnails().getHeldBytes(), 3 * thumbnail);
    EXPECT_LE (list.getThumbnails().getHeldBytes(), 3 * (thumbnail + 1024));
}

TEST_F (IconSelectorTest, ClicksSelectTheCellUnderThemGapIncluded)
{
    auto& list = makeSelector (25);
    const auto step = IconSelector::columnStep();
    struct ClickCase
    {
        int row, x;
        const char* selected;
    };
    // The index is row * 10 + x / step: row 1 with 3 * step + 10 gives 13. Row 2 with 5 * step +
    // 10 gives 25, one past the last icon, and selects the empty name.
    for (const auto& c : { ClickCase { 0, 5, "icon00.png" }, ClickCase { 0, step - 2, "icon00.png" }, // the gap
                           ClickCase { 1, 3 * step + 10, "icon13.png" }, ClickCase { 2, 4 * step + 30, "icon24.png" },
                           ClickCase { 2, 5 * step + 10, "" } }) // right of the last icon
    {
        const auto before = messages();
        clickRow (c.row, c.x);
        EXPECT_EQ (list.selectedIcon, juce::String (c.selected)) << c.row << "," << c.x;
        // The second case selects icon00.png again and must still send a message.
        EXPECT_EQ (messages(), before + 1) << c.row << "," << c.x;
    }
}

TEST_F (IconSelectorTest, DeletingAfterConfirmationMovesTheIconAwayAndClearsOnlyItsSelection)
{
    auto& list = makeSelector (3);
    clickRow (0, 5);
    ASSERT_EQ (list.selectedIcon, "icon00.png");

    // Presses OK for any result but 0, then waits for the window to close. A failed ASSERT leaves
    // only this lambda, not the test.
    const auto answer = [&] (int result) {
        auto* dialog = list.getConfirmationWindow();
        ASSERT_NE (dialog, nullptr);
        auto* panel = dynamic_cast<RAVIXDialogWindow*> (dialog->getContentComponent());
        ASSERT_NE (panel, nullptr);
        // The second "icon" is the start of the file name, as in icon01.png.
        EXPECT_TRUE (panel->getMessageLabel().getText().startsWith ("Are you sure you want to delete the icon icon"));
        (result != 0 ? panel->getOkButton() : panel->getCancelButton()).triggerClick();
        EXPECT_TRUE (eventually ([&] { return list.getConfirmationWindow() == nullptr; }));
    };

    list.askToDelete (1);
    answer (0);
    EXPECT_TRUE (folder.getChildFile ("icon01.png").existsAsFile()) << "Cancel keeps the icon";

    list.askToDelete (1);
    answer (1);
    EXPECT_FALSE (folder.getChildFile ("icon01.png").existsAsFile());
    EXPECT_EQ (list.selectedIcon, "icon00.png");
    // askToDelete takes an index into the file list, so the list has to catch up before the next
    // call.
    EXPECT_TRUE (eventually ([&] { return list.getFileList().getNumFiles() == 2; }));

    list.askToDelete (0);
    answer (1);
    // Deleting the selected icon leaves "No Icon", unlike a click on an empty cell, which leaves
    // an empty string.
    EXPECT_EQ (list.selectedIcon, "No Icon");
    EXPECT_TRUE (eventually ([&] { return list.getFileList().getNumFiles() == 1; }));
}

TEST_F (IconSelectorTest, ANewIconsFolderHoldsTheBuiltInIconsAsSeeded)
{
    auto& list = makeSelector (0, 8);
    const auto seeded = folder.getSiblingFile ("ravix-seeded-" + juce::Uuid().toString());
    ASSERT_TRUE (seeded.createDirectory());
    // A second folder, seeded directly, gives the bytes that the selector's own folder has to
    // match.
    DefaultFiles::seedIcons (seeded);

    EXPECT_TRUE (eventually ([&] { return list.getFileList().getNumFiles() == 8; }));
    for (const auto* resource : DefaultFiles::iconResources())
    {
        const auto name = DefaultFiles::iconFileName (resource);
        const auto file = folder.getChildFile (name);
        const auto image = juce::ImageFileFormat::loadFrom (file);
        EXPECT_EQ (image.getWidth(), 128) << name;
        EXPECT_EQ (image.getHeight(), 128) << name;
        juce::MemoryBlock ours, theirs;
        file.loadFileAsData (ours);
        seeded.getChildFile (name).loadFileAsData (theirs);
        // The size check matters: two files that could not be read would both be empty and so
        // equal.
        EXPECT_TRUE (ours == theirs && ours.getSize() > 0) << name;
    }
    // Written out by hand, so that these names are checked apart from iconFileName.
    EXPECT_TRUE (folder.getChildFile ("mic.png").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("mic3.png").existsAsFile());
    seeded.deleteRecursively();
}

TEST_F (IconSelectorTest, IconsAddedOutsideTheApplicationAppear)
{
    auto& list = makeSelector (2);
    writeIcon ("added.png", 16, 16);
    // The test calls nothing to refresh the list; the selector has to notice the new file by
    // itself.
    EXPECT_TRUE (eventually ([&] { return list.getFileList().getNumFiles() == 3 && list.getNumRows() == 1; }));
}

TEST_F (IconSelectorTest, AChangedIconsFolderSettingIsFollowed)
{
    auto& list = makeSelector (2);
    const auto other = folder.getSiblingFile ("ravix-other-icons-" + juce::Uuid().toString());
    ASSERT_TRUE (other.createDirectory());
    // The setting has to be stored first, as updateIconFolder is given no path.
    UserSettings::get().setValue (SettingKeys::iconPath, other.getFullPathName());
    list.updateIconFolder();
    EXPECT_EQ (list.getFileList().getDirectory(), other);
    // Waits for the two old files to leave the list. An empty folder chosen later stays empty and
    // gets no built-in icons.
    EXPECT_TRUE (
        eventually ([&] { return ! list.getFileList().isStillLoading() && list.getFileList().getNumFiles() == 0; }));
    other.deleteRecursively();
}
