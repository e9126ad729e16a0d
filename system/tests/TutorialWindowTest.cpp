/*
 * Walks the tutorial window with posted button clicks and checks the page index, texts, picture,
 * dots and the result the dialog ends with. In most tests a HostedPanel runs the window as a modal
 * dialog and tutorialIn() fetches the tutorial from it; the layout test uses a bare window.
 * Whether the welcome lets the user go on depends on the connection state of the owner double. The
 * index is -1 on the welcome and counts from 0 on the pages.
 */
#include "SystemWindowsTestSupport.h"

#include "system/TutorialWindow.h"
#include "testing/Eventually.h"
#include "testing/ImageProbes.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"
#include "ui/panels/tests/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const auto& tutorialEnvironment = programEnvironment<LookTestEnvironment>();

// Indexed by the page index, so the order is that of the pages.
const char* const expectedHeaders[] = { "THE RAVIX APP", "THE BROWSER PANEL", "THE DEVICE VIEW PANEL",
                                        "THE CONFIGURATION PANEL", "START PLAYING!" };

// The cast is to a reference, so a dialog with another content throws and fails the test instead
// of handing out a null pointer.
TutorialWindow& tutorialIn (HostedPanel& host)
{
    return dynamic_cast<TutorialWindow&> (*host.getDialog().getContentComponent());
}

// The lit dot of the dots picture, or -1 when none is lit.
int litDot (TutorialWindow& tutorial)
{
    const auto image = tutorial.getDots().getImage();
    int lit = -1;
    for (int k = 0; k < TutorialWindow::numberOfPages; ++k)
    {
        // The dots are 12 pixels apart and are sampled at offset 2, 2: dot 3 is read at x = 12 * 3
        // + 2 = 38.
        const auto colour = pixel (image, 12 * k + 2, 2);
        if (closeTo (colour, juce::Colours::white))
            lit = k;
        else
            EXPECT_TRUE (closeTo (colour, juce::Colour (0xff3b413f))) << "dot " << k << " " << hex (colour);
    }
    return lit;
}

// The picture must be as wide as the component that shows it, so one made for another size fails.
// The opaque pixel in the middle rules out an image that is the right size but empty.
bool showsPicture (TutorialWindow& tutorial)
{
    const auto image = tutorial.getPicture().getImage();
    return image.isValid() && image.getWidth() == tutorial.getPicture().getWidth()
           && pixel (image, image.getWidth() / 2, image.getHeight() / 2).getAlpha() == 255;
}

// The UI scale is global and the layout test changes it, so it is put back to 1 on both sides of a
// test. The owner is a member and therefore outlives the dialog a test creates on its stack.
class TutorialWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { uiScale = 1.0f; }
    void TearDown() override { uiScale = 1.0f; }

    ConnectionStateDouble owner;
};
} // namespace

TEST_F (TutorialWindowTest, TheWelcomeWaitsForADeviceThenEndsWithOne)
{
    HostedPanel host (new TutorialWindow ("Window Component", "WelcomeNotConnected", &owner), 500, 597);
    auto& tutorial = tutorialIn (host);
    EXPECT_FALSE (tutorial.getBackButton().isVisible());
    EXPECT_FALSE (tutorial.getDots().isVisible());
    EXPECT_EQ (tutorial.getHeader().getText(), "WELCOME");
    EXPECT_TRUE (tutorial.getMessage().getText().startsWith ("Before we show you around"));
    EXPECT_TRUE (showsPicture (tutorial));

    // With no device connected, Next must change nothing: the dialog stays modal and the index
    // stays at -1.
    press (tutorial.getNextButton());
    settle (10);
    EXPECT_TRUE (host.getDialog().isCurrentlyModal());
    EXPECT_EQ (tutorial.getPageIndex(), -1);

    owner.connected = true;
    press (tutorial.getNextButton());
    // The welcome for an unconnected device ends with 1, the walk through the pages with 0, so the
    // caller can tell them apart.
    EXPECT_EQ (host.waitForResult(), 1);
}

TEST_F (TutorialWindowTest, TheContinuationWalksFivePagesAndEndsWithZero)
{
    // An unknown start key runs through the same pages as the continuation; it differs in its
    // empty first message.
    for (const juce::String key : { "TutorialContinue", "NoSuchStart" })
    {
        SCOPED_TRACE (key);
        HostedPanel host (new TutorialWindow ("Window Component", key, &owner), 500, 597);
        auto& tutorial = tutorialIn (host);
        EXPECT_EQ (tutorial.getMessage().getText().isEmpty(), key != "TutorialContinue");
        for (int page = 0; page < TutorialWindow::numberOfPages; ++page)
        {
            // The first press leaves the welcome, so after press number page + 1 the index is
            // page. Back is hidden on page 0, which has no page before it.
            press (tutorial.getNextButton());
            EXPECT_EQ (tutorial.getPageIndex(), page);
            EXPECT_EQ (tutorial.getHeader().getText(), expectedHeaders[page]);
            EXPECT_TRUE (tutorial.getDots().isVisible());
            EXPECT_EQ (litDot (tutorial), page);
            EXPECT_TRUE (showsPicture (tutorial));
            EXPECT_EQ (tutorial.getBackButton().isVisible(), page > 0);
        }
        EXPECT_TRUE (tutorial.getMessage().getText().startsWith ("That's the gist of it!"));
        // The sixth press: one for each of the five pages, and this one to leave the last.
        press (tutorial.getNextButton());
        EXPECT_EQ (host.waitForResult(), 0);
    }
}

TEST_F (TutorialWindowTest, BackReturnsToTheFirstPageAndHidesItself)
{
    HostedPanel host (new TutorialWindow ("Window Component", "TutorialContinue", &owner), 500, 597);
    auto& tutorial = tutorialIn (host);
    // Two presses lead from the welcome to index 1, the first page that shows Back.
    press (tutorial.getNextButton());
    press (tutorial.getNextButton());
    ASSERT_TRUE (tutorial.getBackButton().isVisible());
    press (tutorial.getBackButton());
    EXPECT_EQ (tutorial.getPageIndex(), 0);
    EXPECT_EQ (tutorial.getHeader().getText(), "THE RAVIX APP");
    EXPECT_EQ (litDot (tutorial), 0);
    EXPECT_FALSE (tutorial.getBackButton().isVisible());
    EXPECT_TRUE (tutorial.getMessage().getText().startsWith ("The Ravix app is divided into 3 panels"));
    EXPECT_TRUE (host.getDialog().isCurrentlyModal());
}

TEST_F (TutorialWindowTest, LayoutAndScreenshotsOfTheWelcomeAndThirdPage)
{
    for (const float scale : { 1.0f, 1.5f })
    {
        uiScale = scale;
        TutorialWindow tutorial ("Window Component", "TutorialContinue", &owner);
        tutorial.setSize (scaledLength (500.0f), scaledLength (597.0f));
        const auto w = tutorial.getWidth(), h = tutorial.getHeight();
        // At scale 1 the window is 500 by 597 and the button sits at 380, 544 with a size of 108
        // by 37, which leaves 12 on its right and 16 below it.
        EXPECT_EQ (tutorial.getNextButton().getBounds(),
                   juce::Rectangle<int> (w - scaledLength (120.0f), h - scaledLength (53.0f), scaledLength (108.0f),
                                         scaledLength (37.0f)));
        EXPECT_EQ (tutorial.getPicture().getBounds(),
                   juce::Rectangle<int> (scaledLength (12.0f), scaledLength (17.0f), w - scaledLength (24.0f),
                                         scaledLength (303.0f)));
        // At scale 1 this is a strip at 16, 577 of 296 by 4. It ends at x = 312, well short of the
        // Next button at 380.
        EXPECT_EQ (tutorial.getDots().getBounds(),
                   juce::Rectangle<int> (scaledLength (16.0f), h - scaledLength (20.0f), w - scaledLength (204.0f),
                                         scaledLength (4.0f)));
        const auto suffix = scale == 1.0f ? juce::String ("1x.png") : juce::String ("1.5x.png");
        auto image = render (tutorial);
        EXPECT_PIXEL (image, 2, 2, juce::Colour (0xff353937));
        writeScreenshot (image, "tutorial-welcome-" + suffix);
        // Three presses from the welcome reach index 2, the third page, hence "page-2" in the file
        // name.
        for (int i = 0; i < 3; ++i)
            press (tutorial.getNextButton());
        writeScreenshot (render (tutorial), "tutorial-page-2-" + suffix);
    }
}
