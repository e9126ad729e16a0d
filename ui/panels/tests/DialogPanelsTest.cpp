/*
 * Checks the dialog panels from outside: the code each way of closing gives, button order, focus,
 * layout at two scales and the drawing of the text button. Result tests put a panel into a
 * HostedPanel, act on it and then wait, because clicks and modal results arrive through the
 * message loop. Layout and drawing tests use panels without a window and read bounds or pixels.
 * The tests share the global uiScale, which layouts read when they run, so it has to be set before
 * a panel is sized.
 */
#include "ui/panels/InputSelectorListTextWindow.h"
#include "ui/panels/InputSelectorTextWindow_Textbutton.h"
#include "ui/panels/RAVIXBinaryOptionDialogWindow.h"
#include "ui/panels/RAVIXDialogWindow.h"
#include "ui/panels/RAVIXScrollableDialogWindow.h"
#include "ui/panels/RAVIXTriOptionDialogWindow.h"

#include "PanelTestSupport.h"

#include "testing/ImageProbes.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TestOutputFolder.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Initialised with the program's statics, so the call is made before the tests here run.
const auto& panelsEnvironment = programEnvironment<LookTestEnvironment>();

using PanelAction = std::function<void (juce::Component& panel, juce::DialogWindow& dialog)>;

// One row of the result table. It holds a factory instead of a panel because the hosting dialog
// owns and deletes its panel, so a row needs a fresh one.
struct ResultCase
{
    const char* what;
    std::function<juce::Component*()> makePanel;
    PanelAction act;
    int expected;
};

// Turns a typed button getter into an action on a plain component. The reference cast throws when
// a row pairs a getter with the wrong panel. triggerClick() posts the click, so nothing has
// happened yet when the action returns.
template <typename Panel>
PanelAction clickButton (std::function<juce::Button&(Panel&)> button)
{
    return [button] (juce::Component& panel, juce::DialogWindow&) {
        button (dynamic_cast<Panel&> (panel)).triggerClick();
    };
}

void closeByButton (juce::Component&, juce::DialogWindow& dialog)
{
    // Hides the window; a modal component that is hidden ends its modal state with 0.
    dialog.closeButtonPressed();
}

void pressEscape (juce::Component&, juce::DialogWindow& dialog)
{
    // Component declares keyPressed() public, and the virtual call still reaches the dialog's
    // handler. No real keyboard focus is needed this way.
    static_cast<juce::Component&> (dialog).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
}

void pressReturnInField (juce::Component& panel, juce::DialogWindow&)
{
    // The cast to KeyListener selects the overload that also takes the component the key was typed
    // in, here the text field.
    auto& textPanel = dynamic_cast<InputSelectorListTextWindow&> (panel);
    static_cast<juce::KeyListener&> (textPanel).keyPressed (juce::KeyPress (juce::KeyPress::returnKey),
                                                            &textPanel.getTextField());
}

juce::Component* messagePanel()
{
    // The true asks for a Cancel button, which the Cancel row of the table clicks.
    return new RAVIXDialogWindow ("Delete the profile?", true, "Delete");
}
juce::Component* binaryPanel()
{
    return new RAVIXBinaryOptionDialogWindow ("Where from?", "Default", "Current", "New Profile");
}
juce::Component* triPanel()
{
    return new RAVIXTriOptionDialogWindow ("Exit or minimise?", "Exit", "Minimize", "Cancel", "Close App");
}
juce::Component* textPanel()
{
    return new InputSelectorListTextWindow ("Input Name", "Mic", "RENAME", "CANCEL");
}
juce::Component* scrollablePanel()
{
    return new RAVIXScrollableDialogWindow ("A long text.");
}

// Resets the shared scale on both sides of a test, so one that fails halfway at 1.5 does not
// change the layout of the next.
class DialogPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override { uiScale = 1.0f; }
    void TearDown() override { uiScale = 1.0f; }
};
} // namespace

// Codes follow the option index, not the position on screen: the second option of the three-way
// panel has index 1, sits on the left and gives 3. Dismissing a dialog gives 0, which is also what
// Cancel gives in the message and text panels, while the third option of the three-way panel gives
// 1.
TEST_F (DialogPanelsTest, EveryWayOutEndsTheHostingDialogWithItsCode)
{
    const ResultCase cases[] = {
        { "message OK", messagePanel,
          clickButton<RAVIXDialogWindow> ([] (auto& p) -> juce::Button& { return p.getOkButton(); }), 1 },
        { "message Cancel", messagePanel,
          clickButton<RAVIXDialogWindow> ([] (auto& p) -> juce::Button& { return p.getCancelButton(); }), 0 },
        { "message close button", messagePanel, closeByButton, 0 },
        { "message Escape", messagePanel, pressEscape, 0 },
        { "binary first (right)", binaryPanel,
          clickButton<RAVIXBinaryOptionDialogWindow> ([] (auto& p) -> juce::Button& { return p.getOptionButton (0); }),
          1 },
        { "binary second (left)", binaryPanel,
          clickButton<RAVIXBinaryOptionDialogWindow> ([] (auto& p) -> juce::Button& { return p.getOptionButton (1); }),
          2 },
        { "binary close button", binaryPanel, closeByButton, 0 },
        { "binary Escape", binaryPanel, pressEscape, 0 },
        { "tri first (middle)", triPanel,
          clickButton<RAVIXTriOptionDialogWindow> ([] (auto& p) -> juce::Button& { return p.getOptionButton (0); }),
          2 },
        { "tri second (left)", triPanel,
          clickButton<RAVIXTriOptionDialogWindow> ([] (auto& p) -> juce::Button& { return p.getOptionButton (1); }),
          3 },
        { "tri third (right)", triPanel,
          clickButton<RAVIXTriOptionDialogWindow> ([] (auto& p) -> juce::Button& { return p.getOptionButton (2); }),
          1 },
        { "tri close button", triPanel, closeByButton, 0 },
        { "tri Escape", triPanel, pressEscape, 0 },
        { "text OK", textPanel,
          clickButton<InputSelectorListTextWindow> ([] (auto& p) -> juce::Button& { return p.getOkButton(); }), 1 },
        { "text Cancel", textPanel,
          clickButton<InputSelectorListTextWindow> ([] (auto& p) -> juce::Button& { return p.getCancelButton(); }), 0 },
        { "text Return in the field", textPanel, pressReturnInField, 1 },
        { "text close button", textPanel, closeByButton, 0 },
        { "text Escape", textPanel, pressEscape, 0 },
        { "scrollable close button", scrollablePanel, closeByButton, 0 },
        { "scrollable Escape", scrollablePanel, pressEscape, 0 },
    };

    for (const auto& c : cases)
    {
        // A new host for each row, destroyed at the end of the iteration, so no modal dialog is
        // left over for the next.
        HostedPanel host (c.makePanel());
        c.act (*host.getDialog().getContentComponent(), host.getDialog());
        // Waiting runs the message loop that delivers the posted click. A dialog that never ends
        // yields -1, which no row expects, so it cannot pass as a dismissal.
        EXPECT_EQ (host.waitForResult(), c.expected) << c.what;
    }
}

TEST_F (DialogPanelsTest, ButtonsSitWhereTheirCodesSay)
{
    RAVIXBinaryOptionDialogWindow binary ("m", "first", "second", "t");
    // Setting a size is what runs the layout; before it the buttons have no positions to compare.
    binary.setSize (450, 186);
    EXPECT_GT (binary.getOptionButton (0).getX(), binary.getOptionButton (1).getX());

    RAVIXTriOptionDialogWindow tri ("m", "first", "second", "third", "n");
    tri.setSize (566, 186);
    // With the larger offset further left, 356, 240 and 124 give the order second, first, third.
    EXPECT_LT (tri.getOptionButton (1).getX(), tri.getOptionButton (0).getX());
    EXPECT_LT (tri.getOptionButton (0).getX(), tri.getOptionButton (2).getX());
    EXPECT_EQ (tri.getName(), "n");
}

TEST_F (DialogPanelsTest, TheTextEntryAcceptsAnyTextAndKeepsReturnOutsideADialog)
{
    HostedPanel host (textPanel());
    auto& panel = dynamic_cast<InputSelectorListTextWindow&> (*host.getDialog().getContentComponent());
    EXPECT_EQ (panel.getText(), "Mic");
    // An empty name is an accepted answer: Return must still end the dialog with 1 and leave the
    // text empty.
    panel.setText ("");
    pressReturnInField (panel, host.getDialog());
    EXPECT_EQ (host.waitForResult(), 1);
    // The panel can still be read after the answer, because the host keeps the dialog until the
    // end of the test.
    EXPECT_EQ (panel.getText(), "");

    // Outside a dialog window the buttons have nothing to end; Return is still taken.
    InputSelectorListTextWindow loose ("Input Name", "Chat", "OK", "CANCEL");
    // Both clicks are only posted here; settle() comes before the checks so that they are handled
    // while the panel exists.
    loose.getOkButton().triggerClick();
    loose.getCancelButton().triggerClick();
    settle();
    EXPECT_TRUE (static_cast<juce::KeyListener&> (loose).keyPressed (juce::KeyPress (juce::KeyPress::returnKey),
                                                                     &loose.getTextField()));
    // Returning false leaves an ordinary key to the text field; taking it here would stop typing.
    EXPECT_FALSE (static_cast<juce::KeyListener&> (loose).keyPressed (juce::KeyPress ('a'), &loose.getTextField()));
    EXPECT_EQ (loose.getText(), "Chat");
    EXPECT_TRUE (loose.getTextField().getWantsKeyboardFocus());
    EXPECT_FALSE (loose.getOkButton().getWantsKeyboardFocus());
}

TEST_F (DialogPanelsTest, TheMessageWithoutCancelShowsOnlyOk)
{
    RAVIXDialogWindow panel ("Second computer not found", false, "Second PC Not Found");
    panel.setSize (450, 186);
    // isVisible() reads the component's own flag, so the check works without a window on the
    // desktop.
    EXPECT_TRUE (panel.getOkButton().isVisible());
    EXPECT_FALSE (panel.getCancelButton().isVisible());
    EXPECT_EQ (panel.getName(), "Second PC Not Found");
    EXPECT_EQ (panel.getMessageLabel().getText(), "Second computer not found");
    EXPECT_TRUE (panel.getOkButton().getWantsKeyboardFocus());
    EXPECT_FALSE (panel.getCancelButton().getWantsKeyboardFocus());
    // Focus belongs to the OK button, so the panel itself must not ask for it.
    EXPECT_FALSE (panel.getWantsKeyboardFocus());
}

TEST_F (DialogPanelsTest, LayoutFollowsTheInterfaceScaleAtTheNextLayout)
{
    RAVIXDialogWindow panel ("m", true, "n");
    panel.setSize (450, 186);
    EXPECT_EQ (panel.getMessageLabel().getFont().getHeight(), 17.0f);

    uiScale = 1.5f;
    // Changing uiScale moves nothing by itself, and setting an unchanged size does not call
    // resized(). The detour over 187 forces a layout at the new scale.
    panel.setSize (450, 187);
    panel.setSize (450, 186);
    // R(240) = 360, R(53) = 80, R(108) = 162, R(37) = 55.5, rounded to the even 56.
    EXPECT_EQ (panel.getOkButton().getBounds(), juce::Rectangle<int> (90, 106, 162, 56));
    // x is 450 - R(124) = 450 - 186 = 264, which leaves 12 pixels after OK, whose right edge is 90
    // + 162 = 252. The label below has 450 - 2 * 24 = 402 of width and 186 - R(85) = 186 - 128 =
    // 58 of height.
    EXPECT_EQ (panel.getCancelButton().getBounds(), juce::Rectangle<int> (264, 106, 162, 56));
    EXPECT_EQ (panel.getMessageLabel().getBounds(), juce::Rectangle<int> (24, 0, 402, 58));
    EXPECT_EQ (panel.getMessageLabel().getFont().getHeight(), 26.0f);

    InputSelectorListTextWindow text ("n", "", "OK", "CANCEL");
    // This is 350 x 202 at scale 1.5. The panel was made after the scale changed, so its first
    // layout is already the scaled one.
    text.setSize (525, 303);
    EXPECT_EQ (text.getTextField().getBounds(), juce::Rectangle<int> (24, 72, 477, 75));
    EXPECT_EQ (text.getTextField().getLeftIndent(), 12);
    EXPECT_EQ (text.getTextField().getTopIndent(), 22);
    EXPECT_EQ (text.getTextField().getFont().getHeight(), 28.0f);

    RAVIXScrollableDialogWindow scrollable ("text");
    scrollable.setSize (600, 400);
    // The editor offers no access to its viewport, so it is looked up among the children.
    juce::Viewport* viewport = nullptr;
    for (auto* child : scrollable.getEditor().getChildren())
        if (auto* found = dynamic_cast<juce::Viewport*> (child))
            viewport = found;
    ASSERT_NE (viewport, nullptr);
    // 4 * 1.5 = 6, replacing the unscaled 4 from the constructor.
    EXPECT_EQ (viewport->getScrollBarThickness(), 6);
    // 600 - R(48) = 600 - 72 = 528 and 400 - R(64) = 400 - 96 = 304.
    EXPECT_EQ (scrollable.getEditor().getBounds(), juce::Rectangle<int> (48, 48, 528, 304));
}

TEST_F (DialogPanelsTest, TheTextButtonBrightensUnderTheMouseAndShortensItsCaption)
{
    InputSelectorTextWindow_Textbutton button ("b");
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3b413f));
    button.setSize (100, 40);
    // Shrinks the distance to white to about 0.714 of itself and drops the fraction: 0x3f is 63,
    // 192 * 0.714 is about 137.14, and 255 - 137.14 = 117.86 becomes 117.
    const auto brighten = [] (int c) { return (juce::uint8) (255 - (float) (255 - c) * 0.71428573f); };
    // Calling paintButton() directly sets the two state flags, mouse over and button down, without
    // a real mouse. Down without over must look like the normal state.
    const auto normal = draw (100, 40, [&] (juce::Graphics& g) { button.paintButton (g, false, false); });
    const auto hover = draw (100, 40, [&] (juce::Graphics& g) { button.paintButton (g, true, false); });
    const auto pressed = draw (100, 40, [&] (juce::Graphics& g) { button.paintButton (g, false, true); });
    EXPECT_EQ (pixelAt (normal, 3, 3), 0xff3b413fu);
    EXPECT_EQ (pixelAt (hover, 3, 3), juce::Colour (brighten (0x3b), brighten (0x41), brighten (0x3f)).getARGB());
    EXPECT_EQ (pixelAt (pressed, 3, 3), 0xff3b413fu);
    // The 1-pixel border stays unpainted.
    EXPECT_EQ (pixelAt (normal, 0, 0), 0u);

    // A long caption ends in the dots of an ellipsis: it draws as some prefix of it followed by "...".
    const juce::String caption = "A CAPTION MUCH TOO LONG FOR THE BUTTON";
    button.setButtonText (caption);
    const auto shortened = draw (100, 40, [&] (juce::Graphics& g) { button.paintButton (g, false, false); });
    bool matchesAPrefix = false;
    // The drawn string cannot be read back, so shortened texts are drawn and compared pixel by
    // pixel, shortest first. The whole caption is left out, so an unshortened drawing is not among
    // the candidates.
    for (int length = 1; length < caption.length() && ! matchesAPrefix; ++length)
    {
        // A cut after a space would put a gap before the dots, hence the trim: "A " becomes
        // "A...".
        button.setButtonText (caption.substring (0, length).trimEnd() + "...");
        const auto candidate = draw (100, 40, [&] (juce::Graphics& g) { button.paintButton (g, false, false); });
        matchesAPrefix = countPixels (candidate, { 0, 0, 100, 40 }, [] (juce::Colour) { return true; }) > 0 && [&] {
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 100; ++x)
                    if (pixelAt (candidate, x, y) != pixelAt (shortened, x, y))
                        return false;
            return true;
        }();
    }
    EXPECT_TRUE (matchesAPrefix);

    // Under 2 pixels in a direction nothing is drawn in it.
    for (auto size :
         { juce::Point<int> (1, 40), juce::Point<int> (2, 40), juce::Point<int> (100, 1), juce::Point<int> (100, 2) })
    {
        // The border takes one pixel on either side, so a size of 2 leaves 0 and a size of 1
        // leaves -1; neither may paint anything.
        button.setSize (size.x, size.y);
        const auto tiny = draw (size.x, size.y, [&] (juce::Graphics& g) { button.paintButton (g, true, false); });
        EXPECT_EQ (countPixels (tiny, { 0, 0, size.x, size.y }, [] (juce::Colour c) { return c.getAlpha() != 0; }), 0)
            << size.x << " x " << size.y;
    }
}

TEST_F (DialogPanelsTest, ScreenshotsOfEveryPanelAtTwoScales)
{
    const auto folder = juce::File (testOutputFolder().u8string());
    ASSERT_TRUE (folder.createDirectory());
    for (auto scale : { 1.0f, 1.5f })
    {
        // Set before the panels are made and sized, so that everything below uses this scale.
        uiScale = scale;
        RAVIXDialogWindow message ("Are you sure you want to delete the profile \"Stream\"?", true, "Delete");
        RAVIXBinaryOptionDialogWindow binary ("Create the new profile from", "Default", "Current", "NEW PROFILE");
        RAVIXTriOptionDialogWindow tri ("Would you like to exit the app or minimize it to the tray", "Exit", "Minimize",
                                        "Cancel", "Close App");
        RAVIXScrollableDialogWindow scrollable (juce::String::repeatedString ("Acknowledgements. ", 120));
        InputSelectorListTextWindow text ("Input Name", "Microphone", "RENAME", "CANCEL");
        const std::pair<juce::Component*, juce::Point<float>> panels[] = {
            { &message, { 450, 186 } },    { &binary, { 450, 186 } }, { &tri, { 566, 186 } },
            { &scrollable, { 500, 400 } }, { &text, { 350, 202 } },
        };

        const auto gap = scaledLength (20.0f);
        // One gap comes first and each panel adds its width and another gap. At scale 1 that is
        // 2316 + 6 * 20 = 2436 wide, and the tallest panel gives 400 + 40 = 440.
        int width = gap, height = 0;
        for (auto& [panel, size] : panels)
        {
            panel->setSize (scaledLength (size.x), scaledLength (size.y));
            width += panel->getWidth() + gap;
            height = juce::jmax (height, panel->getHeight() + 2 * gap);
        }
        juce::Image sheet (juce::Image::ARGB, width, height, true);
        {
            // The inner scope ends the drawing context before the image is probed and encoded.
            juce::Graphics g (sheet);
            g.fillAll (juce::Colour (0xff252927));
            int x = gap;
            for (auto& [panel, size] : panels)
            {
                g.drawImageAt (render (*panel), x, gap);
                x += panel->getWidth() + gap;
            }
        }
        // Two pixels inside the first panel; the expected colour differs from the sheet's fill, so
        // a panel that was not drawn is noticed.
        EXPECT_PIXEL (sheet, gap + 2, gap + 2, juce::Colour (0xff353937));

        const auto file = folder.getChildFile (scale == 1.0f ? "dialog-panels-1x.png" : "dialog-panels-1.5x.png");
        // The output stream appends to an existing file, so an earlier picture has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }
}
