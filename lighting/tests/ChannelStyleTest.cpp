/*
 * Checks the fader lighting page against a model tree without a device. A test either sets
 * properties in the tree and looks at the controls, or operates the controls and looks at the tree
 * and at the stored picture files. makePage() builds the page, so starting values that the page
 * should find have to be set before it. Part of the page's work runs later on the message loop,
 * which is why settlePage() often stands between an action and its checks. Listeners and pictures
 * that are local to a test are detached before it ends.
 */
#include "ChannelStyleTestSupport.h"
#include "LightingTestSupport.h"
#include "RecordingDeviceImage.h"

#include "lighting/LightingPanelsComponent.h"

#include "core/DefaultFiles.h"
#include "core/SettingKeys.h"
#include "device/transport/BusConfig.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/panels/InputSelectorListTextWindow.h"

// The fader lighting page on its own model: what it shows, what it writes and what it stores.
namespace
{
const auto& channelStyleEnvironment = programEnvironment<LookTestEnvironment>();

class ChannelStyleTest : public ChannelElementsTest
{
protected:
    // The page goes before the base class takes down what it works on.
    void TearDown() override
    {
        page.reset();
        ChannelElementsTest::TearDown();
    }

    ChannelStyle& makePage()
    {
        // On a second call the new page is built before the old one is destroyed, so for a moment
        // both work on the same tree. Reset the page first where that matters.
        page = std::make_unique<ChannelStyle> (root, &recent, &predefined);
        // Wide enough at scale 1 for the channel column of 272 and the sections of 2552, 2824
        // together, so nothing has to scroll.
        page->setBounds (0, 0, 2900, 287);
        settlePage();
        return *page;
    }

    juce::ValueTree tree (const juce::String& name) { return root->getChildWithName (name); }

    // An icon in the icons folder.
    juce::String writeIcon (const juce::String& name)
    {
        // A transparent square of 64 with an opaque black one of 48 in its middle, so the icon has
        // both empty and drawn parts. The name is returned so that the call can stand where the
        // property value is needed.
        juce::Image image (juce::Image::ARGB, 64, 64, true);
        image.clear ({ 8, 8, 48, 48 }, juce::Colours::black);
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);
        getIconsFolder().getChildFile (name).replaceWithData (png.getData(), png.getDataSize());
        return name;
    }

    static int darkPixels (const juce::Image& image)
    {
        // Counts fully opaque pixels; the colour itself is not looked at.
        return countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() == 255; });
    }

    ColourPalette recent;
    ColourPalette predefined { predefinedColourList() };
    // Declared after the palettes, as it holds pointers to them and members are destroyed in
    // reverse order.
    std::unique_ptr<ChannelStyle> page;
};
} // namespace

TEST_F (ChannelStyleTest, AModelWithoutSelectionOrAnimationTreesGetsThem)
{
    // Makes sure that the trees are really absent, since the checks after makePage() would prove
    // nothing if the fixture had added them.
    ASSERT_FALSE (tree ("selectedContext").isValid());
    ASSERT_FALSE (tree ("animationTree").isValid());
    makePage();
    EXPECT_TRUE (tree ("selectedContext").isValid());
    EXPECT_TRUE (tree ("animationTree").isValid());
    EXPECT_EQ (page->getScribbleTree().getType().toString(), "scribble1");
    // Setting the controls up from the model must not come back as a choice of the user and
    // overwrite the style.
    EXPECT_EQ (tree ("mute1")["mute1offStyle"].toString(), "DIMMED") << "building the page writes no style";
}

TEST_F (ChannelStyleTest, RainbowAnimationGreysTheColoursButLeavesTheStyle)
{
    makePage();
    // A COLOUR2 mute is needed here, because its inactive picker is enabled without an animation.
    // With a dimmed mute the picker would be off anyway and the check would say nothing.
    chooseRow (page->getChannelList(), 1); // mute2: COLOUR2
    auto animation = tree ("animationTree");
    const auto colourControls = [&] {
        return juce::Array<juce::Component*> { &page->getDisplayColourPicker(), &page->getTopPicker(),
                                               &page->getBottomPicker(),        &page->getActivePicker(),
                                               &page->getInactivePicker(),      &page->getFaderApplyToAll(),
                                               &page->getMuteApplyToAll(),      &page->getInactiveOptionList() };
    };

    animation.setProperty ("animationMode", 1, nullptr);
    for (auto* control : colourControls())
        EXPECT_FALSE (control->isEnabled()) << control->getName();
    EXPECT_TRUE (page->getStyleList().isEnabled());
    EXPECT_FALSE (page->isInactiveColourEditable());

    animation.setProperty ("animationMode", 5, nullptr);
    for (auto* control : colourControls())
        EXPECT_TRUE (control->isEnabled()) << control->getName();

    // With a dimmed mute the inactive picker stays off.
    chooseRow (page->getChannelList(), 0);
    // Goes through an animation that greys the colours and back. Enabling them again has to look
    // at the style of the shown mute instead of switching on the whole group.
    animation.setProperty ("animationMode", 2, nullptr);
    animation.setProperty ("animationMode", 5, nullptr);
    EXPECT_TRUE (page->getActivePicker().isEnabled());
    EXPECT_FALSE (page->getInactivePicker().isEnabled());
}

TEST_F (ChannelStyleTest, TheDevicePictureSelectionPicksTheChannel)
{
    makePage();
    RecordingDeviceImage picture;
    page->setInteractiveDeviceImage (&picture);
    auto selection = tree ("selectedContext");

    // The strip id counts from 0, so FaderStrip2 is row 2 with FaderMeter2, but scribble3 and
    // mute3.
    selection.setProperty ("selectedID", "FaderStrip2", nullptr);
    settlePage();
    EXPECT_EQ (page->getChannelList().selectedIndex, 2);
    EXPECT_TRUE (page->getChannelList().getItem (2)->getToggleState());
    EXPECT_EQ (page->getScribbleTree().getType().toString(), "scribble3");
    EXPECT_EQ (page->getFaderTree().getType().toString(), "FaderMeter2");
    EXPECT_EQ (page->getMuteTree().getType().toString(), "mute3");

    // An id that names no fader strip leaves the shown channel as it is, and the page asks the
    // picture to select the current strip again.
    selection.setProperty ("selectedID", "swearSelectionDummyComponent", nullptr);
    settlePage();
    EXPECT_EQ (page->getChannelList().selectedIndex, 2);
    EXPECT_EQ (page->getMuteTree().getType().toString(), "mute3");
    EXPECT_EQ (picture.calls[picture.calls.size() - 1], "selectElement FaderStrip2");
    // The page lives until TearDown() while the picture is local to this test, so the pointer has
    // to be taken back here.
    page->setInteractiveDeviceImage (nullptr);
}

TEST_F (ChannelStyleTest, TheMiniHidesTheScreenAndMovesFaderAndMuteLeft)
{
    // The second scale shows that positions and sizes go through the scaling, which at 1.0 could
    // not be told from plain numbers.
    for (const auto scale : { 1.0f, 1.5f })
    {
        ScopedUiScale scaled (scale);
        makePage();
        EXPECT_TRUE (page->getScreenLabel().isVisible());
        EXPECT_EQ (page->getViewportContent().getWidth(), scaledLength (2552.0f));

        // The stored product id alone decides the layout, so no device is needed.
        UserSettings::get().setValue (SettingKeys::lastConnectedProdID, kelva::dice::kProductIdMini);
        settlePage();
        EXPECT_FALSE (page->getScreenLabel().isVisible()) << scale;
        EXPECT_FALSE (page->getIconPanel().isVisible()) << scale;
        // Without the screen section the fader section moves from 1152 to 0, and the content
        // shrinks by the same amount: 2552 - 1152 = 1400.
        EXPECT_EQ (page->getViewportContent().getBounds(), LightingPanelsComponent::scaled ({ 0, 0, 1400, 287 }))
            << scale;
        EXPECT_EQ (page->getFaderLabel().getX(), 0) << scale;
        EXPECT_EQ (page->getInactivePicker().getX(), scaledLength (1176.0f)) << scale;

        // Besides checking the way back, this leaves the full layout in the settings for the next
        // scale, whose first checks expect it.
        UserSettings::get().setValue (SettingKeys::lastConnectedProdID, kelva::dice::kProductIdFull);
        settlePage();
        EXPECT_TRUE (page->getScreenLabel().isVisible()) << scale;
        EXPECT_EQ (page->getFaderLabel().getX(), scaledLength (1152.0f)) << scale;
        // Destroyed while its own scale still holds, and before makePage() builds the next page.
        page.reset();
    }
}

TEST_F (ChannelStyleTest, TheStyleListShowsTheFaderDisplay)
{
    makePage();
    // Writes the two rows as letters, G for the first and M for the second, with a dash for a row
    // that is off.
    const auto items = [&] {
        auto& list = page->getStyleList();
        return juce::String (list.getItem (0)->getToggleState() ? "G" : "-")
               + (list.getItem (1)->getToggleState() ? "M" : "-");
    };
    EXPECT_EQ (items(), "--") << "FaderMeter0 shows TWO COLOR";
    chooseRow (page->getChannelList(), 2);
    EXPECT_EQ (items(), "G-");
    chooseRow (page->getChannelList(), 3);
    EXPECT_EQ (items(), "-M");

    auto fader = tree ("FaderMeter3");
    // The rows are independent of each other: GRADIENT_METER lights both and TWO COLOR none. A
    // value the page does not know is shown as GRADIENT.
    for (const auto& [value, shown] : { std::pair { "GRADIENT_METER", "GM" }, std::pair { "TWO COLOR", "--" },
                                        std::pair { "GRADIENT", "G-" }, std::pair { "SOMETHING", "G-" } })
    {
        // The rows are read right after the write without settling, so the page has to follow this
        // property synchronously.
        fader.setProperty ("FaderMeter3Display", value, nullptr);
        EXPECT_EQ (items(), shown) << value;
    }
}

TEST_F (ChannelStyleTest, ColourPairsSwapInsteadOfBecomingEqual)
{
    makePage();
    chooseRow (page->getChannelList(), 1);
    // The bottom colour is the one picked for the top, so the bottom takes the former top colour
    // FFFF0000 and the pair stays different.
    pickColour (page->getTopPicker(), juce::Colour (0xff00ffffu));
    EXPECT_EQ (tree ("FaderMeter1")["FaderMeter1colour0"].toString(), "FF00FFFF");
    EXPECT_EQ (tree ("FaderMeter1")["FaderMeter1colour1"].toString(), "FFFF0000");
    EXPECT_EQ (page->getBottomPicker().getColour().getARGB(), 0xffff0000u);

    // mute2: ACTIVE FFFF0001, INACTIVE FF00FF01 (COLOUR2).
    pickColour (page->getActivePicker(), juce::Colour (0xff00ff01u));
    EXPECT_EQ (tree ("mute2")["mute2colour0"].toString(), "FF00FF01");
    EXPECT_EQ (tree ("mute2")["mute2colour1"].toString(), "FFFF0001");
    EXPECT_EQ (page->getInactivePicker().getColour().getARGB(), 0xffff0001u) << "the partner shows the swap";

    // The same from the other side: after the first swap FF00FF01 is the active colour, so picking
    // it as inactive swaps the pair back.
    pickColour (page->getInactivePicker(), juce::Colour (0xff00ff01u));
    EXPECT_EQ (tree ("mute2")["mute2colour1"].toString(), "FF00FF01");
    EXPECT_EQ (tree ("mute2")["mute2colour0"].toString(), "FFFF0001");
    EXPECT_EQ (page->getActivePicker().getColour().getARGB(), 0xffff0001u);
}

TEST_F (ChannelStyleTest, InactiveOptionsSetThePicker)
{
    makePage();
    chooseRow (page->getChannelList(), 1);
    auto& inactive = page->getInactivePicker();
    // Rows 0, 1 and 2 stand for DIMMED, COLOUR2 and DIMMEDCOLOUR2.
    chooseRow (page->getInactiveOptionList(), 0);
    EXPECT_EQ (tree ("mute2")["mute2offStyle"].toString(), "DIMMED");
    EXPECT_FALSE (inactive.isEnabled());
    EXPECT_EQ (inactive.getColour().getARGB(), 0xffff0001u) << "the active colour";

    chooseRow (page->getInactiveOptionList(), 1);
    EXPECT_EQ (tree ("mute2")["mute2offStyle"].toString(), "COLOUR2");
    EXPECT_TRUE (inactive.isEnabled());
    // Fails if the dimmed option had written the active colour it displays into mute2colour1.
    EXPECT_EQ (inactive.getColour().getARGB(), 0xff00ff01u) << "the stored inactive colour";

    chooseRow (page->getInactiveOptionList(), 2);
    EXPECT_EQ (tree ("mute2")["mute2offStyle"].toString(), "DIMMEDCOLOUR2");
}

TEST_F (ChannelStyleTest, ChannelSwitchTurnsApplyToAllOff)
{
    makePage();
    page->getFaderApplyToAll().setToggleState (true, juce::sendNotificationSync);
    page->getMuteApplyToAll().setToggleState (true, juce::sendNotificationSync);
    // The first channel is shown and its mute is DIMMED, so switching apply to all on overwrites
    // the COLOUR2 of mute2 without a further choice.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ (tree ("mute" + juce::String (i))["mute" + juce::String (i) + "offStyle"].toString(), "DIMMED");
    chooseRow (page->getChannelList(), 2);
    EXPECT_FALSE (page->getFaderApplyToAll().getToggleState());
    EXPECT_FALSE (page->getMuteApplyToAll().getToggleState());
}

// ---- SCREEN ------------------------------------------------------------------------------------

TEST_F (ChannelStyleTest, AnIconTakesTheTextSizeUntilItIsSwitchedOff)
{
    // Icon and size are set before the page exists, so this covers the first display and not a
    // later change.
    auto scribble = tree ("scribble1");
    scribble.setProperty ("scribble1iconFile", writeIcon ("square.png"), nullptr);
    scribble.setProperty ("scribble1textSize", 2, nullptr);
    makePage();
    auto& sizes = page->getTextSizeList();
    // With an icon the list shows row 0 and is greyed, while the tree keeps the chosen 2. That
    // value comes back below once the icon is off.
    EXPECT_EQ (sizes.selectedIndex, 0);
    EXPECT_FALSE (sizes.isEnabled());
    EXPECT_NEAR (sizes.getAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE (page->getIconPanel().isIconEnabled());

    SyntheticMouse mouse (*page);
    mouse.clickCentre (page->getIconPanel().getIconToggle());
    settlePage();
    EXPECT_EQ (sizes.selectedIndex, 2);
    EXPECT_TRUE (sizes.isEnabled());
    EXPECT_FLOAT_EQ (sizes.getAlpha(), 1.0f);
    EXPECT_EQ (page->getIconDialog(), nullptr) << "switching off never asks for an icon";
    EXPECT_EQ (scribble["scribble1iconFile"].toString(), "") << "rendered and stored without the icon";
    EXPECT_EQ (scribble["scribble1bitmap"].toString(), "scribble1.png");
}

TEST_F (ChannelStyleTest, SwitchingTheIconOnWithoutOneAsksForItAndStoresTheChoice)
{
    writeIcon ("chosen.png");
    makePage();
    auto scribble = tree ("scribble1");
    SyntheticMouse mouse (*page);
    mouse.clickCentre (page->getIconPanel().getIconToggle());
    settlePage();
    auto* dialog = page->getIconDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "ICONS");
    EXPECT_EQ (dialog->getContentComponent(), &page->getIconSelectorWindow());

    // Records the values the bitmap property takes from here on, leaving out what happened while
    // the dialog opened.
    AnnouncementLog bitmaps ("scribble1bitmap");
    scribble.addListener (&bitmaps);
    auto& list = page->getIconSelectorWindow().getIconList();
    // Stands in for a click on a row: the selection is set first, then the change message tells
    // the page to read it.
    list.selectedIcon = "chosen.png";
    list.sendSynchronousChangeMessage();
    EXPECT_TRUE (eventually ([&] { return page->getIconDialog() == nullptr; }));
    EXPECT_EQ (scribble["scribble1iconFile"].toString(), "chosen.png");
    EXPECT_FLOAT_EQ ((float) (double) scribble["scribble1alpha"], 0.8f);
    // One store gives two values, an empty one and then the file name, so two is the least that a
    // single store can leave.
    EXPECT_GE (bitmaps.values.size(), 2) << "stored at once";
    EXPECT_GT (darkPixels (page->getScribblePicture()), 1000);
    settlePage();
    // The log is a local object, so it has to leave the tree before it is destroyed.
    scribble.removeListener (&bitmaps);
}

TEST_F (ChannelStyleTest, DisplayColourWritesOnlyTheColour)
{
    makePage();
    auto scribble = tree ("scribble1");
    // Taken before the colour is picked, so that an unchanged time shows that the file was not
    // written again.
    const auto stored = scribbleFile (1).getLastModificationTime();
    AnnouncementLog bitmaps ("scribble1bitmap");
    scribble.addListener (&bitmaps);
    pickColour (page->getDisplayColourPicker(), juce::Colour (0xff123456u));
    EXPECT_EQ (scribble["scribble1colour0"].toString(), "FF123456");
    EXPECT_TRUE (bitmaps.values.isEmpty());
    EXPECT_EQ (scribbleFile (1).getLastModificationTime(), stored);
    EXPECT_TRUE (areaContains (render (page->getPreviewBackdrop()), { 0, 0, 4, 4 }, juce::Colour (0xff123456u)));
    scribble.removeListener (&bitmaps);
}

TEST_F (ChannelStyleTest, MediumWritesItsIndexAndRenders)
{
    makePage();
    auto scribble = tree ("scribble1");
    AnnouncementLog bitmaps ("scribble1bitmap");
    scribble.addListener (&bitmaps);
    chooseRow (page->getTextSizeList(), 1);
    // Checked apart from the value, because a text "1" would also convert to the int 1.
    EXPECT_TRUE (scribble["scribble1textSize"].isInt());
    EXPECT_EQ ((int) scribble["scribble1textSize"], 1);
    // A single store. The name is cleared before it is set, since a ValueTree does not report a
    // property set to the value it already has.
    EXPECT_EQ (bitmaps.values, juce::StringArray ({ "", "scribble1.png" }));
    scribble.removeListener (&bitmaps);
}

TEST_F (ChannelStyleTest, AnAddedTextBecomesTheSelectedLastRowAndADuplicateIsRefused)
{
    makePage();
    auto& texts = page->getTextList();
    // The old count is also the index that the added row will get.
    const auto rows = texts.getNumItems();
    const auto answer = [] (const juce::String& typed) {
        // The dialog is modal and opens only after the click has been handled, so the answer is
        // scheduled beforehand and runs from the message loop during settlePage(). An ASSERT in
        // here leaves only this callback, not the test.
        juce::Timer::callAfterDelay (50, [typed] {
            auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
            ASSERT_NE (dialog, nullptr);
            EXPECT_EQ (dialog->getName(), "Enter Input Name");
            auto* panel = dynamic_cast<InputSelectorListTextWindow*> (dialog->getContentComponent());
            ASSERT_NE (panel, nullptr);
            EXPECT_EQ (panel->getText(), "CREATE");
            EXPECT_EQ (panel->getOkButton().getButtonText(), "OK");
            // A bare frame around the panel; typing goes to the field at once.
            EXPECT_EQ (dialog->getTitleBarHeight(), 0);
            EXPECT_EQ (dialog->getCloseButton(), nullptr);
            EXPECT_FALSE (dialog->getWantsKeyboardFocus());
            EXPECT_TRUE (panel->getTextField().hasKeyboardFocus (false));
            panel->getTextField().setText (typed, true);
            panel->getOkButton().triggerClick();
        });
    };

    // Switched on silently, so that no picture is rendered or stored before the first text is
    // added.
    texts.getToggle().setToggleState (true, juce::dontSendNotification);
    answer ("Stream Deck");
    texts.getAddButton().triggerClick();
    settlePage();
    EXPECT_EQ (texts.getNumItems(), rows + 1);
    EXPECT_EQ (texts.getSelectedIndex(), rows);
    EXPECT_EQ (tree ("scribble1")["scribble1string1"].toString(), "Stream Deck");

    // This text is already in the list, so neither the row count nor the stored text may change.
    answer ("Mic");
    texts.getAddButton().triggerClick();
    settlePage();
    EXPECT_EQ (texts.getNumItems(), rows + 1);
    EXPECT_EQ (tree ("scribble1")["scribble1string1"].toString(), "Stream Deck");
    // A message box left open would stay modal and block later tests, so it is closed if there is
    // one.
    if (auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()))
        box->exitModalState (0);
    settlePage();
}

TEST_F (ChannelStyleTest, ABitmapAnnouncementBringsTheControlsInLineAndStoresAgain)
{
    makePage();
    chooseRow (page->getChannelList(), 1);
    auto scribble = tree ("scribble2");
    const auto longText = juce::String ("Fifteen Letters");
    // A filled string0 has to switch the number toggle on, and a filled string1 the text toggle.
    scribble.setProperty ("scribble2string0", "2", nullptr);
    scribble.setProperty ("scribble2string1", longText, nullptr);
    scribble.setProperty ("scribble2inverted", true, nullptr);
    scribble.setProperty ("scribble2textSize", 1, nullptr);
    // Deleted so that its return proves a new store after the announcement.
    scribbleFile (2).deleteFile();

    // An announcement elsewhere (a profile load) removes the name first, so that it is heard.
    scribble.removeProperty ("scribble2bitmap", nullptr);
    scribble.setProperty ("scribble2bitmap", "scribble2.png", nullptr);
    settlePage();
    EXPECT_TRUE (page->getDisplayNumberToggle().getToggleState());
    EXPECT_TRUE (page->getInvertDisplayToggle().getToggleState());
    EXPECT_TRUE (page->getTextList().getToggle().getToggleState());
    EXPECT_EQ (page->getTextSizeList().selectedIndex, 1);
    EXPECT_TRUE (eventually ([] { return scribbleFile (2).existsAsFile(); }));
    // The list has no row for this text. Storing from the list's selection alone would lose it.
    EXPECT_EQ (scribble["scribble2string1"].toString(), longText) << "a text no row holds is kept whole";
    EXPECT_EQ (scribble["scribble2bitmap"].toString(), "scribble2.png");
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (scribbleFile (2)).getPixelAt (0, 127).getARGB(), 0xff000000u)
        << "inverted";
}

TEST_F (ChannelStyleTest, StoringTwiceAnnouncesTwiceAndNothingIsStoredWithoutATree)
{
    makePage();
    auto scribble = tree ("scribble1");
    AnnouncementLog bitmaps ("scribble1bitmap");
    scribble.addListener (&bitmaps);
    page->storeScribblePicture();
    page->storeScribblePicture();
    // Two values for each call, although the file name is the same both times.
    EXPECT_EQ (bitmaps.values, juce::StringArray ({ "", "scribble1.png", "", "scribble1.png" }));
    scribble.removeListener (&bitmaps);

    // Channel 4 of a model without its scribble tree.
    root->removeChild (tree ("scribble4"), nullptr);
    // Row 3 is channel 4, whose fader and mute trees are still there.
    chooseRow (page->getChannelList(), 3);
    // Deleted after the channel is chosen, so that a file found later can only come from the
    // toggle below.
    scribbleFile (4).deleteFile();
    page->getDisplayNumberToggle().setToggleState (true, juce::sendNotificationSync);
    settlePage();
    EXPECT_FALSE (scribbleFile (4).existsAsFile());
    EXPECT_GT (darkPixels (page->getScribblePicture()), 100) << "the preview still changes";
}

TEST_F (ChannelStyleTest, AFailedWriteKeepsTheOldPictureAndAnnouncesNothing)
{
    makePage();
    auto scribble = tree ("scribble1");
    // The page has stored a picture by now; without one there would be nothing for the failed
    // write to damage.
    ASSERT_TRUE (scribbleFile (1).existsAsFile());
    juce::MemoryBlock before;
    scribbleFile (1).loadFileAsData (before);

    struct CapturingLogger : juce::Logger
    {
        void logMessage (const juce::String& message) override { lines.add (message); }
        juce::StringArray lines;
    } logger;
    AnnouncementLog bitmaps ("scribble1bitmap");
    scribble.addListener (&bitmaps);

    // A plain file where the folder was refuses every write, also to an administrator (a
    // read-only folder does not stop one).
    const auto folder = getAppDataFolder();
    // A sibling with a random name does not collide with a folder left over from an earlier run.
    const auto keptAside = folder.getSiblingFile ("kept-aside-" + juce::Uuid().toString());
    // Writes pending settings while the folder is still there, so that a delayed save does not
    // fall into the time without it.
    UserSettings::get().saveIfNeeded();
    ASSERT_TRUE (folder.moveFileTo (keptAside));
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));
    juce::Logger::setCurrentLogger (&logger);

    // Sent synchronously, so the attempt to store is over before the folder is put back.
    page->getInvertDisplayToggle().setToggleState (true, juce::sendNotificationSync);

    // The logger is local and setCurrentLogger() does not own it. It is taken out before the
    // asserts below, since a failing one returns at once and would leave a dangling pointer.
    juce::Logger::setCurrentLogger (nullptr);
    // The plain file has to go first, as it occupies the name the folder moves back to.
    ASSERT_TRUE (folder.deleteFile());
    ASSERT_TRUE (keptAside.moveFileTo (folder));
    scribble.removeListener (&bitmaps);
    juce::MemoryBlock after;
    scribbleFile (1).loadFileAsData (after);
    EXPECT_TRUE (before == after);
    // An announcement would tell listeners of a new picture although the file still holds the old
    // one.
    EXPECT_TRUE (bitmaps.values.isEmpty());
    EXPECT_TRUE ((bool) scribble["scribble1inverted"]) << "the other settings are still written";
    EXPECT_TRUE (logger.lines.joinIntoString ("\n").contains ("scribble1.png")) << logger.lines.joinIntoString ("\n");
}

TEST_F (ChannelStyleTest, PressingTheIconPreviewOpensTheIconsDialogWhichGoesWithThePage)
{
    makePage();
    // Turns null when the dialog is deleted, so it can be asked after the page is gone, where a
    // plain pointer would dangle.
    juce::Component::SafePointer<juce::DialogWindow> dialog;
    {
        // The mouse lets go of the page before the page goes.
        SyntheticMouse mouse (*page);
        mouse.clickCentre (page->getIconPanel().getPreview());
        settlePage();
        dialog = page->getIconDialog();
        ASSERT_NE (dialog.getComponent(), nullptr);
        EXPECT_TRUE (dialog->isCurrentlyModal());
    }

    page.reset();
    settlePage();
    EXPECT_EQ (dialog.getComponent(), nullptr);
}

TEST_F (ChannelStyleTest, ChannelColumnAndSectionsAreOneCentredBlockThatScrollsWhenNarrow)
{
    makePage();
    // The width is 200 more than the block needs, so centring leaves 100 on the left: the list
    // starts at 124 and the viewport at 372.
    page->setBounds (0, 0, 272 + 2552 + 200, 287);
    EXPECT_EQ (page->getChannelList().getBounds(), juce::Rectangle<int> (100 + 24, 44, 200, 229));
    EXPECT_EQ (page->getViewport().getBounds(), juce::Rectangle<int> (100 + 272, 0, 2552, 287));
    // From here on the bounds are relative to the viewport's content, so the margin of 100 does
    // not appear in them.
    EXPECT_EQ (page->getIconPanel().getBounds(), juce::Rectangle<int> (464, 44, 200, 229));
    EXPECT_EQ (page->getTopPicker().getBounds(), juce::Rectangle<int> (1616, 44, 200, 229));

    // Too narrow for the block: the column keeps its 272 at the left edge, the viewport gets the
    // remaining 1000, and the content of 2552 has to scroll.
    page->setBounds (0, 0, 1272, 287);
    EXPECT_EQ (page->getViewport().getBounds(), juce::Rectangle<int> (272, 0, 1000, 287));
    EXPECT_TRUE (page->getViewport().getHorizontalScrollBar().isVisible());
}
