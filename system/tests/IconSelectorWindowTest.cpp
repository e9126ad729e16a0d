/*
 * Drives the icon import window with synthetic mouse events and compares its layout, pixels and
 * written files with fixed numbers. The fixture gives each test a fresh scratch folder holding an
 * icons folder and a 200 x 100 picture, and points the icon path setting there before a window is
 * opened. A scripted dialog, owned by the window, stands in for the file chooser, so a click on
 * the drop area leads straight to an import. From there the tests crop on the overlay, save or
 * cancel, and check which state the window ends in.
 */
#include "system/IconSelectorWindow.h"

#include "core/AppFolders.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "testing/Eventually.h"
#include "testing/ImageProbes.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include "SystemWindowScreenshot.h"

#include <gtest/gtest.h>

namespace
{
// Initialised with the program's statics, so the environment is requested before a test body runs.
// The name itself is not read by these tests.
const auto& iconImportEnvironment = programEnvironment<LookTestEnvironment>();

// The file-open dialog answered from the test, with what it was asked.
class ScriptedIconDialogs : public UpdateDialogs
{
public:
    explicit ScriptedIconDialogs (juce::File answerToGive) : answer (std::move (answerToGive)) {}

    juce::File chooseFileToOpen (const juce::String& title, const juce::File& folder,
                                 const juce::String& patterns) override
    {
        // One string per call, with the parts joined by bars, so a test can compare the title,
        // start folder and patterns in a single check.
        asked.add (title + "|" + folder.getFullPathName() + "|" + patterns);
        return answer;
    }

    void showMessage (const juce::String& title, const juce::String& message) override
    {
        asked.add (title + "|" + message);
    }

    // Public and mutable, so a test can change the reply between two clicks on the same window.
    juce::File answer;
    juce::StringArray asked;
};

void writePicture (const juce::File& file, int width, int height, juce::ImageFileFormat&& format)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    image.clear (image.getBounds(), juce::Colours::orange);
    // The left half turns dark blue and the right half stays orange, so a pixel's colour tells
    // which side of the source it came from.
    image.clear ({ 0, 0, width / 2, height }, juce::Colours::darkblue);
    // A FileOutputStream opened on an existing file appends to it, so an old file has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (format.writeImageToStream (image, out));
}

// Checks the first four bytes of the PNG signature, so the answer depends on the content and not
// on the file's extension.
bool holdsPngData (const juce::File& file)
{
    juce::MemoryBlock bytes;
    return file.loadFileAsData (bytes) && bytes.getSize() > 8 && bytes[0] == (char) 0x89 && bytes[1] == 'P'
           && bytes[2] == 'N' && bytes[3] == 'G';
}

class IconSelectorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiScale = 1.0f;
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without its folders.
        ASSERT_TRUE (scratch.createDirectory());
        ASSERT_TRUE (icons.createDirectory());
        // Must come before a window is opened, so that saved icons land in the scratch folder and
        // not in a folder the user has set.
        UserSettings::get().setValue (SettingKeys::iconPath, icons.getFullPathName());
        writePicture (source, 200, 100, juce::PNGImageFormat());
    }

    void TearDown() override
    {
        uiScale = 1.0f;
        UserSettings::get().removeValue (SettingKeys::iconPath);
        scratch.deleteRecursively();
    }

    // A window laid out at 728 x 581 whose file-open dialog answers with the file.
    std::unique_ptr<IconSelectorWindow> openWindow (const juce::File& answer)
    {
        auto window = std::make_unique<IconSelectorWindow>();
        auto scripted = std::make_unique<ScriptedIconDialogs> (answer);
        // The window takes ownership on the next line. The raw pointer is kept for inspection, is
        // valid only as long as that window lives, and is replaced by the next call.
        dialogs = scripted.get();
        window->setDialogs (std::move (scripted));
        window->setSize (scaledLength (728.0f), scaledLength (581.0f));
        return window;
    }

    // Imports the file the way a user does: a click on the drop area and the file-open dialog.
    void importByClick (IconSelectorWindow& window, SyntheticMouse& mouse) { mouse.clickCentre (window.getDropArea()); }

    juce::StringArray iconFileNames() const
    {
        juce::StringArray names;
        for (const auto& file : icons.findChildFiles (juce::File::findFiles, false))
            names.add (file.getFileName());
        names.sort (false);
        return names;
    }

    // A new random name for each fixture object keeps parallel runs apart. It is declared before
    // icons and source because their initialisers build on it, and members are initialised in
    // declaration order.
    juce::File scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("ravix-icon-import-" + juce::Uuid().toString());
    juce::File icons = scratch.getChildFile ("icons");
    juce::File source = scratch.getChildFile ("picture.png");
    ScriptedIconDialogs* dialogs = nullptr;
};
} // namespace

TEST_F (IconSelectorWindowTest, ButtonsAtOneAndAHalfTimesScale)
{
    ScopedUiScale scaled (1.5f);
    auto window = std::make_unique<IconSelectorWindow>();
    // The size is given unscaled, so the window stays 728 wide while its margins grow: the drop
    // area starts at 16 * 1.5 = 24 and is 728 - 2 * 24 = 680 wide.
    window->setSize (728, 581);
    // The three buttons are 214 wide and start 220 apart, which leaves gaps of 6. Their top at 303
    // is also where the picture ends, 36 + 267.
    EXPECT_EQ (window->getCropButton().getBounds(), juce::Rectangle<int> (36, 303, 214, 48));
    EXPECT_EQ (window->getSaveButton().getBounds(), juce::Rectangle<int> (256, 303, 214, 48));
    EXPECT_EQ (window->getCancelButton().getBounds(), juce::Rectangle<int> (476, 303, 214, 48));
    EXPECT_EQ (window->getDropArea().getBounds(), juce::Rectangle<int> (24, 24, 680, 340));
    EXPECT_EQ (window->getPicture().getBounds(), juce::Rectangle<int> (36, 36, 656, 267));
    EXPECT_EQ (window->getCropRectangle(), juce::Rectangle<int> (339, 24, 75, 75));
}

TEST_F (IconSelectorWindowTest, ABrowsedPictureIsShownFittedCroppedAndSavedAsAListedIcon)
{
    auto window = openWindow (source);
    SyntheticMouse mouse (*window);
    EXPECT_TRUE (window->getDropArea().isVisible());
    EXPECT_FALSE (window->getSaveButton().isVisible());

    importByClick (*window, mouse);
    ASSERT_EQ (dialogs->asked.size(), 1);
    EXPECT_EQ (dialogs->asked[0],
               "Select An Icon|" + juce::File::getSpecialLocation (juce::File::userPicturesDirectory).getFullPathName()
                   + "|*.png;*.jpeg;*.jpg;*.jpe");
    EXPECT_FALSE (window->getDropArea().isVisible());
    for (juce::Component* shown :
         { (juce::Component*) &window->getPicture(), (juce::Component*) &window->getBackdrop(),
           (juce::Component*) &window->getCropButton(), (juce::Component*) &window->getSaveButton(),
           (juce::Component*) &window->getCancelButton() })
        EXPECT_TRUE (shown->isVisible()) << shown->getName();
    EXPECT_FALSE (window->getCropOverlay().isVisible());

    // 200 x 100 fitted into (16, 16, 648, 146) of the 680 x 178 picture area.
    EXPECT_EQ (window->getCropRectangle(), juce::Rectangle<int> (194, 16, 292, 146));
    const auto& shown = window->getPicture().getImage();
    // The picture spans x 194 to 486 with its colour change at 340, so 200 is on the blue side,
    // 480 on the orange side, and 100 lies in the transparent margin.
    EXPECT_PIXEL (shown, 200, 80, juce::Colours::darkblue);
    EXPECT_PIXEL (shown, 480, 80, juce::Colours::orange);
    EXPECT_EQ (pixel (shown, 100, 80).getAlpha(), 0);

    mouse.clickCentre (window->getCropButton());
    EXPECT_TRUE (window->getCropButton().getToggleState());
    EXPECT_TRUE (window->getCropOverlay().isVisible());
    // Three pixels inside the frame's left edge at 194, where the overlay draws its border.
    EXPECT_PIXEL (window->getCropOverlay().getImage(), 197, 80, juce::Colour (0xff59b1b6));

    // The bottom-right corner pulled in to a 120 x 60 frame.
    auto& overlay = window->getCropOverlay();
    // The corner is grabbed 4 pixels inside and released with the same offset, so the frame
    // changes by exactly the distance dragged: 292 - 172 = 120 and 146 - 86 = 60.
    mouse.press (overlay, { 194 + 292 - 4, 16 + 146 - 4 });
    mouse.moveTo (overlay, { 194 + 120 - 4, 16 + 60 - 4 }, true);
    mouse.release (overlay, { 194 + 120 - 4, 16 + 60 - 4 });
    EXPECT_EQ (window->getCropRectangle(), juce::Rectangle<int> (194, 16, 120, 60));

    mouse.clickCentre (window->getSaveButton());
    const auto saved = icons.getChildFile ("picture_cropped.png");
    ASSERT_TRUE (saved.existsAsFile());
    const auto icon = juce::ImageFileFormat::loadFrom (saved);
    // The saved icon is 64 high and keeps the frame's proportions: 120 * 64 / 60 = 128.
    EXPECT_EQ (icon.getWidth(), 128);
    EXPECT_EQ (icon.getHeight(), 64);
    // The 120 pixel frame ends before the colour change, which is 146 pixels into the picture, so
    // the cropped icon is blue throughout.
    EXPECT_PIXEL (icon, 60, 32, juce::Colours::darkblue);
    EXPECT_TRUE (window->getDropArea().isVisible());
    EXPECT_FALSE (window->getPicture().isVisible());
    EXPECT_FALSE (window->getCropOverlay().isVisible());
    EXPECT_TRUE (window->getCropButton().getToggleState()) << "the crop toggle keeps its state";

    auto& list = window->getIconList().getFileList();
    // The list is polled and not read once, since the new file need not be listed yet when Save
    // returns.
    EXPECT_TRUE (eventually ([&] {
        for (int i = 0; i < list.getNumFiles(); ++i)
            if (list.getFile (i) == saved)
                return true;
        return false;
    }));
}

TEST_F (IconSelectorWindowTest, TheCornerGrowsTheFrameAndStopsAtTheOppositeEdge)
{
    auto window = openWindow (source);
    SyntheticMouse mouse (*window);
    importByClick (*window, mouse);
    mouse.clickCentre (window->getCropButton());
    auto& overlay = window->getCropOverlay();
    const auto start = window->getCropRectangle();

    // The press is 3 pixels inside the corner and the release 7 outside, a move of -10 on both
    // axes. A negative trim enlarges the rectangle, so left and top go out by 10 while right and
    // bottom stay put.
    mouse.press (overlay, start.getTopLeft() + juce::Point<int> (3, 3));
    mouse.moveTo (overlay, start.getTopLeft() + juce::Point<int> (-7, -7), true);
    mouse.release (overlay, start.getTopLeft() + juce::Point<int> (-7, -7));
    EXPECT_EQ (window->getCropRectangle(), start.withTrimmedLeft (-10).withTrimmedTop (-10));

    const auto grown = window->getCropRectangle();
    const auto at = grown.getTopLeft() + juce::Point<int> (3, 3);
    mouse.press (overlay, at);
    // The drag goes 20 pixels beyond the frame's width. The left edge stops at the right edge,
    // giving a width of 0 and not a flipped frame, and the height is unchanged because the mouse
    // stays level.
    mouse.moveTo (overlay, at + juce::Point<int> (grown.getWidth() + 20, 0), true);
    mouse.release (overlay, at + juce::Point<int> (grown.getWidth() + 20, 0));
    EXPECT_EQ (window->getCropRectangle(), juce::Rectangle<int> (grown.getRight(), grown.getY(), 0, grown.getHeight()));

    // A press outside the frame starts nothing.
    mouse.press (overlay, { 2, 2 });
    mouse.moveTo (overlay, { 40, 40 }, true);
    mouse.release (overlay, { 40, 40 });
    EXPECT_EQ (window->getCropRectangle().getWidth(), 0);
}

TEST_F (IconSelectorWindowTest, SavedNamesCountUpAndKeepTheSourceExtension)
{
    const auto cat = scratch.getChildFile ("cat.jpg");
    writePicture (cat, 90, 60, juce::JPEGImageFormat());
    // With the plain name and _1 both taken, the next free name is _2. The source without an
    // extension gets cat_cropped, which does not clash with the .jpg names.
    icons.getChildFile ("cat_cropped.jpg").replaceWithText ("taken");
    icons.getChildFile ("cat_cropped_1.jpg").replaceWithText ("taken");
    const auto bare = scratch.getChildFile ("cat");
    ASSERT_TRUE (cat.copyFileTo (bare));

    // This only works out a name and reserves nothing: the loop below still expects the window to
    // save under the same two names.
    EXPECT_EQ (IconSelectorWindow::croppedIconFile (cat, icons), icons.getChildFile ("cat_cropped_2.jpg"));
    EXPECT_EQ (IconSelectorWindow::croppedIconFile (bare, icons), icons.getChildFile ("cat_cropped"));

    for (const auto& [picked, expected] :
         { std::pair<juce::File, const char*> { cat, "cat_cropped_2.jpg" }, { bare, "cat_cropped" } })
    {
        auto window = openWindow (picked);
        SyntheticMouse mouse (*window);
        importByClick (*window, mouse);
        mouse.clickCentre (window->getSaveButton());
        const auto saved = icons.getChildFile (expected);
        EXPECT_TRUE (saved.existsAsFile()) << expected;
        // The name keeps the source's extension but the data is PNG, so a file ending in .jpg
        // holds PNG bytes as well.
        EXPECT_TRUE (holdsPngData (saved)) << expected;
        EXPECT_EQ (juce::ImageFileFormat::loadFrom (saved).getHeight(), 64) << expected;
    }
}

TEST_F (IconSelectorWindowTest, NothingIsWrittenWithoutAPictureOrWithAnEmptyFrame)
{
    // The name matches the dialog's patterns, but the content cannot be decoded as an image.
    const auto notAPicture = scratch.getChildFile ("notes.png");
    notAPicture.replaceWithText ("not a picture");
    {
        auto window = openWindow (notAPicture);
        SyntheticMouse mouse (*window);
        importByClick (*window, mouse);
        // The failed import still leaves the idle state: the frame is empty, the picture is fully
        // transparent, and the drop area stays hidden after Save.
        EXPECT_TRUE (window->getCropRectangle().isEmpty());
        const auto& shown = window->getPicture().getImage();
        EXPECT_EQ (countPixels (shown, shown.getBounds(), [] (juce::Colour c) { return c.getAlpha() != 0; }), 0);
        mouse.clickCentre (window->getSaveButton());
        EXPECT_TRUE (window->getSaveButton().isVisible()) << "Save leaves the window as it is";
        EXPECT_FALSE (window->getDropArea().isVisible());
    }
    {
        auto window = openWindow (source);
        SyntheticMouse mouse (*window);
        importByClick (*window, mouse);
        const auto frame = window->getCropRectangle();
        auto& overlay = window->getCropOverlay();
        // Grabbed 3 pixels inside the right edge at half height, so only the width is affected.
        // The drag then passes the left edge by about 30 pixels and the width stops at 0.
        const juce::Point<int> rightEdge (frame.getRight() - 3, frame.getCentreY());
        // The overlay is hidden until Crop is on, so this click has to come before the drag.
        mouse.clickCentre (window->getCropButton());
        mouse.press (overlay, rightEdge);
        mouse.moveTo (overlay, rightEdge - juce::Point<int> (frame.getWidth() + 30, 0), true);
        mouse.release (overlay, rightEdge - juce::Point<int> (frame.getWidth() + 30, 0));
        EXPECT_EQ (window->getCropRectangle().getWidth(), 0);
        mouse.clickCentre (window->getSaveButton());
        EXPECT_TRUE (window->getSaveButton().isVisible());
        EXPECT_TRUE (window->getCropOverlay().isVisible());
    }
    {
        // A dismissed file chooser leaves the window idle; Cancel returns to idle.
        auto window = openWindow (juce::File());
        SyntheticMouse mouse (*window);
        importByClick (*window, mouse);
        EXPECT_TRUE (window->getDropArea().isVisible());
        // Changes the reply of the dialog the window already owns, so the second click on the same
        // window does import.
        dialogs->answer = source;
        importByClick (*window, mouse);
        mouse.clickCentre (window->getCancelButton());
        EXPECT_TRUE (window->getDropArea().isVisible());
        EXPECT_FALSE (window->getPicture().isVisible());
    }
    // Covers all three blocks at once: neither the refused saves nor the cancelled import left a
    // file behind.
    EXPECT_EQ (iconFileNames(), juce::StringArray());
}

TEST_F (IconSelectorWindowTest, FileDropsImportOnlyOneSuitableFileOnTheDropArea)
{
    const auto text = scratch.getChildFile ("readme.txt");
    text.replaceWithText ("text");
    const auto path = source.getFullPathName();
    // The dialog answers with no file, so an import seen below can only come from a drop.
    auto window = openWindow (juce::File());
    const auto inside = window->getDropArea().getBounds().getCentre();
    const auto outside = juce::Point<int> (window->getDropArea().getRight() + 3, inside.y);

    const struct
    {
        const char* what;
        // The relative path is refused although its name fits the patterns; the first case passes
        // the same picture by its full path.
        juce::StringArray files;
        bool interested;
    } drags[] = {
        { "one picture", { path }, true },
        { "two pictures", { path, path }, false },
        { "a file the filter rejects", { text.getFullPathName() }, false },
        { "a relative path", { "picture.png" }, false },
    };
    for (const auto& drag : drags)
    {
        EXPECT_EQ (window->isInterestedInFileDrag (drag.files), drag.interested) << drag.what;
        // Called even for files the window has declined, so the drop itself has to refuse them
        // too.
        window->filesDropped (drag.files, inside.x, inside.y);
        EXPECT_EQ (window->getDropArea().isVisible(), ! drag.interested) << drag.what;
        // Calls the handler directly, which works whether or not the button is showing, and brings
        // the window back to idle for the next case.
        window->buttonClicked (&window->getCancelButton());
    }

    window->fileDragEnter ({ path }, inside.x, inside.y);
    EXPECT_TRUE (window->getDropHighlight().isVisible());
    EXPECT_FLOAT_EQ (window->getDropHighlight().getAlpha(), 0.4f);
    window->fileDragExit ({ path });
    EXPECT_FALSE (window->getDropHighlight().isVisible());

    // Entering and dropping use the same point beyond the drop area's right edge, so afterwards
    // there must be neither a highlight nor an import.
    window->fileDragEnter ({ path }, outside.x, outside.y);
    window->filesDropped ({ path }, outside.x, outside.y);
    EXPECT_FALSE (window->getDropHighlight().isVisible());
    EXPECT_TRUE (window->getDropArea().isVisible()) << "a drop outside the drop area is ignored";

    // An internal drag of a picture's path highlights, and its drop only hides the highlight.
    juce::DragAndDropTarget::SourceDetails item (path, nullptr, inside);
    // An internal drag carries the path as its description. Here a picture's full path is
    // accepted, while a text file and a string that is no path are turned down.
    EXPECT_TRUE (window->isInterestedInDragSource (item));
    EXPECT_FALSE (window->isInterestedInDragSource ({ text.getFullPathName(), nullptr, inside }));
    EXPECT_FALSE (window->isInterestedInDragSource ({ "not a path", nullptr, inside }));
    window->itemDragEnter (item);
    EXPECT_TRUE (window->getDropHighlight().isVisible());
    window->itemDropped (item);
    EXPECT_FALSE (window->getDropHighlight().isVisible());
    EXPECT_TRUE (window->getDropArea().isVisible());
    EXPECT_EQ (window->getChosenFile(), source);
}

TEST_F (IconSelectorWindowTest, ScreenshotsIdleAndImportingAtTwoScales)
{
    for (auto scale : { 1.0f, 1.5f })
    {
        // Set before the window is built, because openWindow takes its size from the current
        // scale.
        ScopedUiScale scaled (scale);
        auto window = openWindow (source);
        const auto suffix = scale == 1.0f ? juce::String ("1x") : juce::String ("1.5x");
        const auto idle = render (*window);
        EXPECT_PIXEL (idle, 4, 4, juce::Colour (0xff2d3230));
        // The probe point is scaled too, so it hits the same spot of the drop area's fill in both
        // rounds.
        EXPECT_PIXEL (idle, scaledLength (30.0f), scaledLength (100.0f), juce::Colour (0xff353937));
        EXPECT_TRUE (areaContains (idle, window->getDropArea().getBounds(), juce::Colour (0xff8c8f8e), 8))
            << "the dashed frame, the plus and the captions";
        writeSystemWindowScreenshot (idle, "icon-import-idle-" + suffix);

        SyntheticMouse mouse (*window);
        importByClick (*window, mouse);
        // Cropping is switched on before rendering, otherwise the picture would show no frame to
        // probe.
        mouse.clickCentre (window->getCropButton());
        const auto importing = render (*window);
        // The crop rectangle is relative to the overlay, so the overlay's position is added to
        // find it in the rendered window.
        const auto frame = window->getCropRectangle() + window->getCropOverlay().getPosition();
        EXPECT_PIXEL (importing, frame.getX() + 3, frame.getCentreY(), juce::Colour (0xff59b1b6));
        writeSystemWindowScreenshot (importing, "icon-import-cropping-" + suffix);
    }
}
