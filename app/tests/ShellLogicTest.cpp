/*
 * Checks the decisions and texts behind the application's window, menus and pages by calling
 * static functions with plain values and comparing what comes back. No component or device object
 * is built here, and the tests share no state, so they can run in any order. The larger groups are
 * tables of input and expected result walked by a loop, where a new case is one more row. The
 * window tests start from one common geometry, which a test may alter in its own copy. Many rows
 * sit on a boundary or use unknown input, so they also fix the fallback results.
 */
#include "ui/widgets/BrowserItemActionMenu.h"
#include "app/CloseBehaviour.h"
#include "app/ComponentEditor.h"
#include "app/ContentComponent.h"
#include "app/MainContentComponent.h"
#include "app/RavixTabbedComponent.h"
#include "app/SetupComponent.h"
#include "app/SnapHitTest.h"
#include "app/StatusUpdater.h"

#include "device/transport/BusConfig.h"

#include <gtest/gtest.h>

using kelva::dice::kProductIdFull;
using kelva::dice::kProductIdMini;

namespace
{
// A 1000 x 600 window at (100, 50) with a 39-pixel title bar, a frame 8 thick and its
// three title-bar buttons at the top-right corner.
SnapHitTest::Geometry window()
{
    SnapHitTest::Geometry g;
    g.frame = { 100, 50, 1000, 600 };
    // The border is a rectangle around the origin rather than four thicknesses: it starts at -8
    // and is 16 wide and high, so it reaches 8 pixels out on every side.
    g.border = { -8, -8, 16, 16 };
    // The title bar is given relative to the window's own corner, while the frame and the buttons
    // are in screen coordinates. The last button therefore ends at 1100, which is the frame's
    // right edge, 100 + 1000.
    g.titleBar = { 0, 0, 1000, 39 };
    g.buttons = { juce::Rectangle<int> { 980, 50, 40, 39 }, { 1020, 50, 40, 39 }, { 1060, 50, 40, 39 } };
    return g;
}

struct HitCase
{
    int x, y, expected;
    const char* where;
};
} // namespace

TEST (SnapHitTest, FramePressesMapToTheSystemCodes)
{
    // The frame covers x from 100 up to but not including 1100, and y from 50 up to but not
    // including 650, which is why y = 650 already counts as outside. Buttons win over the resize
    // zones: (1099, 52) is within 8 pixels of both the top and the right edge, yet stays
    // unhandled.
    const HitCase cases[] = {
        { 103, 300, SnapHitTest::left, "3 pixels inside the left edge below the title bar" },
        { 1096, 300, SnapHitTest::right, "inside the right edge" },
        { 500, 300, SnapHitTest::notHandled, "the middle: the framework decides" },
        { 500, 645, SnapHitTest::bottom, "bottom edge" },
        { 103, 645, SnapHitTest::bottomLeft, "bottom-left corner" },
        { 1096, 645, SnapHitTest::bottomRight, "bottom-right corner" },
        { 500, 55, SnapHitTest::top, "title bar closer to the top than the frame thickness" },
        { 500, 70, SnapHitTest::caption, "title bar's middle" },
        { 103, 55, SnapHitTest::topLeft, "top-left corner" },
        { 1099, 52, SnapHitTest::notHandled, "over the close button, even at the very corner" },
        { 1000, 60, SnapHitTest::notHandled, "over the minimise button" },
        { 500, 650, SnapHitTest::notHandled, "just below the window" },
        { 99, 300, SnapHitTest::notHandled, "just left of the window" },
    };
    // Both point arguments get the same value, so these rows cannot tell the two apart.
    for (const auto& c : cases)
        EXPECT_EQ (SnapHitTest::hitTest ({ c.x, c.y }, { c.x, c.y }, window()), c.expected) << c.where;
}

TEST (SnapHitTest, TopRightCornerWithoutButtonsAndNegativeScreenCoordinates)
{
    auto g = window();
    // With the buttons in place, (1096, 55) would fall on the last one and be left unhandled;
    // clearing them lets the corner beneath show.
    g.buttons = {};
    EXPECT_EQ (SnapHitTest::hitTest ({ 1096, 55 }, { 1096, 55 }, g), SnapHitTest::topRight);

    // A window on a display left of the main one: lParam halves are signed.
    g.frame = { -1500, -200, 1000, 600 };
    // The y half goes in the upper 16 bits and x in the lower. Casting through uint16_t stops the
    // sign bits of x from spilling into y: -150 is packed as 65386 and -1497 as 64039, and
    // pointFromLParam has to turn both back into negative numbers.
    const int64_t lParam = ((int64_t) (uint16_t) (int16_t) -150 << 16) | (uint16_t) (int16_t) -1497;
    const auto press = SnapHitTest::pointFromLParam (lParam);
    EXPECT_EQ (press, juce::Point<int> (-1497, -150));
    // The point is 3 pixels inside the left edge at -1500 and 50 below the top at -200, so it is
    // past the 39-pixel title bar and gives a plain left edge.
    EXPECT_EQ (SnapHitTest::hitTest (press, press, g), SnapHitTest::left);
}

TEST (CloseBehaviour, SettingDecidesWhatTheCloseButtonDoes)
{
    // Case does not matter for the known settings, while an unknown or empty one does nothing
    // instead of falling back to asking.
    const std::pair<const char*, CloseBehaviour::Action> cases[] = {
        { "show", CloseBehaviour::Action::ask },          { "first_time", CloseBehaviour::Action::ask },
        { "FIRST_TIME", CloseBehaviour::Action::ask },    { "exit", CloseBehaviour::Action::exit },
        { "EXIT", CloseBehaviour::Action::exit },         { "Exit", CloseBehaviour::Action::exit },
        { "minimize", CloseBehaviour::Action::minimise }, { "Minimize", CloseBehaviour::Action::minimise },
        { "close", CloseBehaviour::Action::nothing },     { "", CloseBehaviour::Action::nothing },
    };
    for (const auto& [setting, action] : cases)
        EXPECT_EQ (CloseBehaviour::actionFor (setting), action) << setting;
}

TEST (CloseBehaviour, AnswersOfTheQuestion)
{
    struct Case
    {
        int answer;
        const char* setting;
        bool quit, hide;
        const char* remember;
    };
    // Answer 2 quits and 3 hides; 0 and 1 do neither. An answer is remembered only under the exact
    // lower-case "first_time": "FIRST_TIME" still quits but remembers nothing, although actionFor
    // accepts it as a reason to ask. The remembered words "Exit" and "Minimize" are ones that
    // actionFor maps to the same choice.
    const Case cases[] = {
        { 2, "first_time", true, false, "Exit" }, { 3, "first_time", false, true, "Minimize" },
        { 2, "show", true, false, "" },           { 3, "show", false, true, "" },
        { 1, "first_time", false, false, "" },    { 0, "first_time", false, false, "" },
        { 2, "FIRST_TIME", true, false, "" },     { 0, "show", false, false, "" },
    };
    for (const auto& c : cases)
    {
        const auto outcome = CloseBehaviour::outcomeFor (c.answer, c.setting);
        EXPECT_EQ (outcome.quit, c.quit) << c.answer << " " << c.setting;
        EXPECT_EQ (outcome.hide, c.hide) << c.answer << " " << c.setting;
        EXPECT_EQ (outcome.remember, juce::String (c.remember)) << c.answer << " " << c.setting;
    }
}

TEST (StatusTexts, PrefixesAndModelTexts)
{
    EXPECT_EQ (StatusUpdater::statusMessage ("Ravix connected via USB", 0), "l:Ravix connected via USB");
    EXPECT_EQ (StatusUpdater::statusMessage ("x", 1), "c:x");
    EXPECT_EQ (StatusUpdater::statusMessage ("Connected to Stream Deck", 2), "r:Connected to Stream Deck");
    // A position outside 0 to 2 loses its letter but keeps the colon, so the text still starts
    // after a separator.
    EXPECT_EQ (StatusUpdater::statusMessage ("x", 7), ":x");

    EXPECT_EQ (MainContentComponent::connectedText (kProductIdFull), "Ravix connected via USB");
    EXPECT_EQ (MainContentComponent::connectedText (kProductIdMini), "Ravix Mini connected via USB");
    EXPECT_EQ (MainContentComponent::connectedText (0), "");
    EXPECT_EQ (MainContentComponent::notConnectedText (kProductIdFull), "Ravix not connected");
    EXPECT_EQ (MainContentComponent::notConnectedText (kProductIdMini), "Ravix Mini not connected");
    EXPECT_EQ (MainContentComponent::notConnectedText (99), "");
}

TEST (DeviceSkin, SerialNumberDecidesTheColour)
{
    EXPECT_EQ (MainContentComponent::skinColourForSerial ("S1AAC"), "white");
    // "S1AAB7" shares the first four characters with the white serial and "S1BBC" shares its last
    // one, so neither part alone is enough for white. An empty serial also falls back to black.
    for (const auto* serial : { "S1AAB7", "S1AAA7", "S1BBC", "" })
        EXPECT_EQ (MainContentComponent::skinColourForSerial (serial), "black") << serial;
}

TEST (TabSets, PerModelAndPageModes)
{
    EXPECT_EQ (
        ComponentEditor::tabNamesFor (kProductIdFull),
        juce::StringArray ({ "MIC", "MIXER", "CONFIGURE", "EFFECTS", "SAMPLER", "LIGHTING", "ROUTING", "SYSTEM" }));
    // An unknown product id gets as many tabs as the full model, not an empty list.
    EXPECT_EQ (ComponentEditor::tabNamesFor (0).size(), 8);
    EXPECT_EQ (ComponentEditor::tabNamesFor (kProductIdMini),
               juce::StringArray ({ "MIC", "MIXER", "CONFIGURE", "LIGHTING", "ROUTING", "SYSTEM" }));

    // The mode belongs to a tab's place in the model's list, so the same index can differ between
    // models. LIGHTING is at 5 on the full model but at 3 on the Mini, which has no EFFECTS or
    // SAMPLER, and gives 0 in both. Changing the order in tabNamesFor means changing
    // pageModeForTab too.
    EXPECT_EQ (RavixTabbedComponent::pageModeForTab (2, kProductIdFull), 2);
    EXPECT_EQ (RavixTabbedComponent::pageModeForTab (5, kProductIdFull), 0);
    EXPECT_EQ (RavixTabbedComponent::pageModeForTab (3, kProductIdFull), 1);
    EXPECT_EQ (RavixTabbedComponent::pageModeForTab (3, kProductIdMini), 0);
    for (int tab : { 0, 1, 4, 6, 7 })
        EXPECT_EQ (RavixTabbedComponent::pageModeForTab (tab, kProductIdFull), 1) << tab;
}

TEST (PictureFit, ScaleAndPlacement)
{
    // Wide area: the height limits, the picture sits half a margin below the top, centred across.
    auto t = SetupComponent::pictureFit ({ 0, 0, 2000, 583 }, { 0, 0, 848, 523 }, 1.0f);
    // The whole margin is 60: (583 - 60) / 523 gives a scale of exactly 1, and half the margin is
    // the offset of 30 from the top.
    EXPECT_FLOAT_EQ (t.mat00, 1.0f);
    EXPECT_FLOAT_EQ (t.mat12, 30.0f);
    EXPECT_FLOAT_EQ (t.mat02, (2000.0f - 848.0f) / 2.0f);

    // Tall area: the width limits, half a margin from the left, centred down.
    t = SetupComponent::pictureFit ({ 0, 0, 908, 2000 }, { 0, 0, 848, 523 }, 1.0f);
    // Here the width gives the scale, (908 - 60) / 848 = 1, so the 30 moves to the horizontal
    // offset and the spare height is halved.
    EXPECT_FLOAT_EQ (t.mat02, 30.0f);
    EXPECT_FLOAT_EQ (t.mat12, (2000.0f - 523.0f) / 2.0f);

    // Too small: never below 0.24.
    t = SetupComponent::pictureFit ({ 0, 0, 100, 100 }, { 0, 0, 848, 523 }, 1.0f);
    // The margin leaves 40 pixels each way, and 40 / 848 is about 0.05, so the lower limit takes
    // over and the picture is larger than its area.
    EXPECT_FLOAT_EQ (t.mat00, 0.24f);
}

TEST (ContentComponentTexts, UnsavedMicProfileNameAndSecondPcAddress)
{
    // The file extension is dropped from the message, and a name without one passes through
    // unchanged, so both calls expect the same text.
    EXPECT_EQ (ContentComponent::unsavedMicProfileMessage ("Podcast.ravixMicProfile"),
               "Podcast Has unsaved changes would you like to save before quitting?");
    EXPECT_EQ (ContentComponent::unsavedMicProfileMessage ("Podcast"),
               "Podcast Has unsaved changes would you like to save before quitting?");
    EXPECT_EQ (ContentComponent::secondPcAddressFor ("192.168.1.7"), "ws://192.168.1.7:6805/?RAVIXApp");
}

TEST (BrowserItemActionMenu, ItemNamesById)
{
    EXPECT_EQ (BrowserItemActionMenu::itemName (1), "New Profile");
    EXPECT_EQ (BrowserItemActionMenu::itemName (6), "Import (legacy)");
    EXPECT_EQ (BrowserItemActionMenu::itemName (8), "Open File Location");
    // Ids just outside the checked range of 1 to 8 give an empty name.
    EXPECT_EQ (BrowserItemActionMenu::itemName (0), "");
    EXPECT_EQ (BrowserItemActionMenu::itemName (9), "");
}
