/*
 * Draws the main and dialog looks into images and compares pixels, areas, fonts and bounds with
 * the expected values. A test fetches a look, for the main one through mainLook(), which also puts
 * its colour scheme in place, and calls a drawing method on it directly, so hover, press and size
 * come from the test and not from a mouse or a screen. The looks are single instances shared by
 * the tests, so state such as windowMaximised has to be back at 0 when a test ends. Components
 * that borrow a look give it up before they are destroyed.
 */
#include "LookTestSupport.h"

#include "ui/lookandfeel/DialogWindowLookAndFeel.h"
#include "ui/lookandfeel/LookColours.h"
#include "ui/lookandfeel/RavixLookAndFeel.h"
#include "ui/lookandfeel/DialogWindowLookAndFeel_DocumentWindowButton.h"
#include "ui/lookandfeel/RavixLookAndFeel_DocumentWindowButton.h"

namespace
{
RavixLookAndFeel& mainLook()
{
    // The instance is shared, so the scheme is applied on every call and a test does not rely on
    // an earlier one having done it.
    auto* look = RavixLookAndFeel::getInstance();
    look->applyApplicationColourScheme();
    return *look;
}

// Paints a title-bar button of a known class the way its window would.
template <typename ButtonClass>
juce::Image paintTitleButton (juce::Button& button, bool highlighted)
{
    // paintButton is protected in juce::Button, so the call has to go through the concrete class.
    // If the button is of another class the cast gives null and nothing is painted, which makes
    // the caller's colour checks fail without a crash.
    auto* typed = dynamic_cast<ButtonClass*> (&button);
    return draw (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g) {
        if (typed != nullptr)
            typed->paintButton (g, highlighted, false);
    });
}

// Finds the most opaque pixel, which for text is the inside of a stroke, so antialiased edges do
// not matter. An image without pixels gives 0.
int maxAlpha (const juce::Image& image)
{
    int best = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());
    return best;
}
} // namespace

TEST (MainLook, TextButtonFacesPerState)
{
    const juce::Colour face (0xff2d3230);
    // The expected fill is not the raw face colour. Its saturation is cut to 0.9 first, and the
    // cases below then brighten it or halve its alpha.
    const auto base = face.withMultipliedSaturation (0.9f);

    struct Case
    {
        bool over, down, enabled, connected;
        juce::Colour fill;
        bool outline;
    };
    // Hover and press share one shade, brighter by 0.4, and disabling halves the alpha. The last
    // row differs from the first in its connected edge alone, which is what brings out the
    // outline.
    const Case cases[] = {
        { false, false, true, false, base, false },
        { true, false, true, false, base.brighter (0.4f), false },
        { false, true, true, false, base.brighter (0.4f), false },
        { false, false, false, false, base.withMultipliedAlpha (0.5f), false },
        { false, false, true, true, base, true },
    };

    for (const auto& c : cases)
    {
        WithLook<juce::TextButton> button (&mainLook());
        button.setBounds (0, 0, 100, 30);
        button.setColour (juce::TextButton::buttonColourId, face);
        // Red occurs in none of the fills, so red pixels can come from the outline alone.
        button.setColour (juce::ComboBox::outlineColourId, juce::Colours::red);
        button.setEnabled (c.enabled);
        if (c.connected)
            button.setConnectedEdges (juce::Button::ConnectedOnLeft);

        // The over and down flags are passed straight from the table, while the enabled state and
        // the connected edge are read from the button itself.
        const auto image = draw (
            100, 30, [&] (juce::Graphics& g) { mainLook().drawButtonBackground (g, button, face, c.over, c.down); });

        EXPECT_PIXEL (image, 50, 15, c.fill);
        // Square corners: the corner pixel is covered as well as the middle.
        EXPECT_EQ (pixel (image, 1, 1), pixel (image, 50, 15));
        // The button is connected on its left, so the outline is looked for in the single column x
        // = 0 over the full height.
        EXPECT_EQ (areaContains (image, { 0, 0, 1, 30 }, juce::Colours::red, 60), c.outline);
    }
}

TEST (MainLook, DisabledButtonTextHasHalfTheAlpha)
{
    WithLook<juce::TextButton> button (&mainLook(), "EXPORT");
    button.setBounds (0, 0, 120, 30);
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffd7d7d7));

    // Draws the text without the button's face, so that the alpha measured is that of the glyphs.
    // The lambda reads the button when it is called, so the same code serves the enabled and the
    // disabled state.
    auto textOnly = [&] {
        return draw (120, 30, [&] (juce::Graphics& g) { mainLook().drawButtonText (g, button, false, false); });
    };

    const int enabledAlpha = maxAlpha (textOnly());
    button.setEnabled (false);
    const int disabledAlpha = maxAlpha (textOnly());

    // This check also proves that text was drawn at all. Two empty images would give 0 and 0 and
    // pass the comparison below.
    EXPECT_GT (enabledAlpha, 240);
    // Halving in whole numbers loses a fraction, as 255 / 2 gives 127, hence the margin of 2.
    EXPECT_NEAR (disabledAlpha, enabledAlpha / 2, 2);
}

TEST (MainLook, FontsFollowTheScale)
{
    juce::TextButton button;
    // At 1.5 the height would be 15 × 1.5 = 22.5, and the look is expected to return the whole
    // number 22. The kerning factor is relative to the height, so it stays at 0.22 for both
    // scales.
    for (auto [scale, height] : { std::pair { 1.0f, 15.0f }, std::pair { 1.5f, 22.0f } })
    {
        ScopedUiScale scaled (scale);
        EXPECT_FLOAT_EQ (mainLook().getTextButtonFont (button, 30).getHeight(), height);
        EXPECT_FLOAT_EQ (mainLook().getPopupMenuFont().getHeight(), height);
        EXPECT_FLOAT_EQ (mainLook().getTextButtonFont (button, 30).getExtraKerningFactor(), 0.22f);
    }
    // The alert fonts are read after the loop, when the scale guard has ended.
    EXPECT_FLOAT_EQ (mainLook().getAlertWindowTitleFont().getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (mainLook().getAlertWindowFont().getHeight(), 13.0f);
    EXPECT_TRUE (mainLook().getAlertWindowTitleFont().isBold());
}

TEST (MainLook, ColourSchemeReachesStandardWidgets)
{
    auto& look = mainLook();
    EXPECT_EQ (look.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xff353937));
    EXPECT_EQ (look.findColour (juce::ComboBox::textColourId), juce::Colours::black);
    // The alpha 0x19 is 25 of 255, so this is white at about a tenth of full opacity.
    EXPECT_EQ (look.findColour (0x1000440), juce::Colours::white.withAlpha ((juce::uint8) 0x19));
}

// The main look is the application's default look, so alert windows lay out with it.
struct DefaultLook
{
    DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (&mainLook()); }
    // Null makes JUCE fall back to its built-in default look, so later tests do not inherit the
    // main one.
    ~DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
};

TEST (MainLook, AlertWindowGrowsAndRestylesItsButtons)
{
    auto& look = mainLook();
    // Declared before the windows, so it is destroyed after them and the default look stays in
    // place for as long as they exist.
    const DefaultLook asDefault;
    // The qualified call skips the override and yields the framework's own window. It serves as
    // the yardstick, because the size of an alert depends on how its text is measured and cannot
    // be written down as a fixed number.
    std::unique_ptr<juce::AlertWindow> plain (look.juce::LookAndFeel_V2::createAlertWindow (
        "Title", "Message", "OK", "Cancel", {}, juce::MessageBoxIconType::NoIcon, 2, nullptr));
    std::unique_ptr<juce::AlertWindow> window (
        look.createAlertWindow ("Title", "Message", "OK", "Cancel", {}, juce::MessageBoxIconType::NoIcon, 2, nullptr));

    EXPECT_EQ (window->getWidth(), plain->getWidth() + 50);
    EXPECT_EQ (window->getHeight(), plain->getHeight() + 50);
    // The growth of 50 is shared evenly, 25 on each side, so the window stays centred where the
    // framework put it.
    EXPECT_EQ (window->getBounds().getCentre(), plain->getBounds().getCentre());

    int buttons = 0;
    for (auto* child : window->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            ++buttons;
            EXPECT_EQ (button->getWidth(), 90);
            // The button's height appears on both sides of this sum and cancels out: the top edge
            // lies 56 above the bottom of the window, however tall the button is.
            EXPECT_EQ (button->getBottom(), window->getHeight() - 56 + button->getHeight());
            EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff2d3230));
            EXPECT_EQ (button->findColour (juce::TextButton::textColourOnId), juce::Colour (0xffd7d7d7));
        }
    // Without this count the loop above would pass for a window in which no text button was found.
    EXPECT_EQ (buttons, 2);

    // A lone button is wider, 120 against the 90 that two buttons get.
    std::unique_ptr<juce::AlertWindow> single (
        look.createAlertWindow ("Title", "Message", "OK", {}, {}, juce::MessageBoxIconType::WarningIcon, 1, nullptr));
    for (auto* child : single->getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            EXPECT_EQ (button->getWidth(), 120);
        }
    }

    const auto image = render (*single);
    // The sample lies 2 pixels in from the top right corner, clear of the icon, the texts and the
    // button, so it shows the plain background.
    EXPECT_PIXEL (image, single->getWidth() - 2, 2, juce::Colour (0xff353937));
}

TEST (MainLook, ProgressBarsFillSpinOrStripe)
{
    auto& look = mainLook();
    // juce::ProgressBar keeps a reference to this variable, so it must be declared before the bar
    // and outlive it.
    double progress = 0.5;
    WithLook<juce::ProgressBar> bar (&look, progress);
    // The drawing calls below pass their own width and height, so one bar serves the wide and the
    // square cases.
    bar.setSize (40, 40);
    bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colours::black);
    bar.setColour (juce::ProgressBar::foregroundColourId, juce::Colours::white);

    const auto half = draw (200, 20, [&] (juce::Graphics& g) { look.drawProgressBar (g, bar, 200, 20, 0.5, {}); });
    // Half of 200 is 100, so columns 99 and 101 lie on either side of the end of the fill.
    EXPECT_PIXEL (half, 99, 10, LookColours::accent);
    EXPECT_PIXEL (half, 101, 10, juce::Colours::black);

    // Indeterminate: accent stripes on the background, never a full accent fill.
    const auto stripes = draw (200, 20, [&] (juce::Graphics& g) { look.drawProgressBar (g, bar, 200, 20, -1.0, {}); });
    EXPECT_TRUE (areaContains (stripes, { 0, 10, 200, 1 }, juce::Colours::black));
    // A stripe is the accent at 0.85 over the black background, not the pure accent. The row is
    // searched as a whole because the position of the stripes is not fixed.
    EXPECT_TRUE (areaContains (stripes, { 0, 10, 200, 1 },
                               juce::Colours::black.interpolatedWith (LookColours::accent, 0.85f), 3));

    // Square: the spinner's ring, not a bar.
    const auto spinner = draw (40, 40, [&] (juce::Graphics& g) { look.drawProgressBar (g, bar, 40, 40, 0.5, {}); });
    // The ring leaves the middle of the square transparent, where a bar would have filled it.
    EXPECT_EQ (pixel (spinner, 20, 20).getAlpha(), 0);
    // Ring and moving arc together cover the whole circle, whatever the time.
    for (auto p : { juce::Point<int> (2, 20), { 37, 20 }, { 20, 2 }, { 20, 37 } })
        EXPECT_GT (pixel (spinner, p.x, p.y).getAlpha(), 200) << p.x << "," << p.y;
    EXPECT_FALSE (areaContains (spinner, { 18, 18, 4, 4 }, LookColours::accent));
    // The white of the moving arc may be anywhere on the circle, so the whole image is searched
    // for it.
    EXPECT_TRUE (areaContains (spinner, { 0, 0, 40, 40 }, juce::Colours::white, 40));
}

TEST (MainLook, ResizersDrawOnlyTheBarGrip)
{
    auto& look = mainLook();
    const auto corner = draw (20, 20, [&] (juce::Graphics& g) { look.drawCornerResizer (g, 20, 20, true, true); });
    // This look leaves the corner resizer empty, even with the mouse over it and dragging.
    EXPECT_EQ (pixel (corner, 10, 10).getAlpha(), 0);

    const auto bar = draw (
        10, 100, [&] (juce::Graphics& g) { look.drawStretchableLayoutResizerBar (g, 10, 100, true, false, false); });
    EXPECT_PIXEL (bar, 3, 50, LookColours::accent);
    // The white ridges lighten the grip.
    EXPECT_GT (pixel (bar, 5, 50).getBrightness(), LookColours::accent.getBrightness() + 0.1f);
    // The grip covers the middle of the bar only: row 50 is painted, row 20 is still transparent.
    EXPECT_EQ (pixel (bar, 3, 20).getAlpha(), 0);
}

TEST (TitleBars, MainTitleBarShowsTheLogoNotTheName)
{
    auto& look = mainLook();
    juce::DocumentWindow window ("Ravix App", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    window.setBounds (0, 0, 400, 300);

    // The flag is an int and takes part in the sums below, where a maximised window moves the logo
    // down by 3 pixels.
    for (int maximised : { 0, 1 })
    {
        look.windowMaximised = maximised;
        const auto image = draw (400, 30, [&] (juce::Graphics& g) {
            look.drawDocumentWindowTitleBar (window, g, 400, 30, 0, 400, nullptr, false);
        });
        EXPECT_PIXEL (image, 5, 5, LookColours::panel);
        // The logo's accent ring sits at the left of the centred 120 × 22 box.
        EXPECT_TRUE (areaContains (image, { 140, 4 + 3 * maximised, 24, 22 }, LookColours::accent, 8));
        // The strip above the box, 2 rows high or 5 when maximised, must be free of the accent.
        // This catches a logo that did not move down.
        EXPECT_FALSE (areaContains (image, { 140, 0, 120, 2 + 3 * maximised }, LookColours::accent, 8));
    }
    // The look is shared, and a flag left at 1 would change the title bars and buttons of later
    // tests.
    look.windowMaximised = 0;
}

TEST (TitleBars, MainTitleBarButtonsFollowHoverAndMaximise)
{
    auto& look = mainLook();
    std::unique_ptr<juce::Button> close (look.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    // 99 is not one of the DocumentWindow button types, and the look answers such a value with
    // null.
    std::unique_ptr<juce::Button> none (look.createDocumentWindowButton (99));
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (none, nullptr);
    EXPECT_EQ (close->getName(), "close");

    // With 0 as its button flags the window makes no title-bar buttons of its own, so the one
    // added below is the only one.
    juce::DocumentWindow window ("Ravix App", juce::Colours::black, 0, false);
    window.setLookAndFeel (&look);
    window.addAndMakeVisible (*close);
    close->setBounds (300, 0, 30, 30);

    using MainButton = RavixLookAndFeel_DocumentWindowButton;
    const auto hovered = paintTitleButton<MainButton> (*close, true);
    // Hovering swaps the two colours: the accent moves from the cross at (15, 15) to the
    // background at (1, 1).
    EXPECT_PIXEL (hovered, 1, 1, LookColours::accent);
    EXPECT_PIXEL (hovered, 15, 15, LookColours::panel);

    const auto normal = paintTitleButton<MainButton> (*close, false);
    EXPECT_PIXEL (normal, 1, 1, LookColours::panel);
    EXPECT_PIXEL (normal, 15, 15, LookColours::accent);

    look.windowMaximised = 1;
    // The image is dropped on purpose. Painting is what adapts the button to the maximised state,
    // so it has to run before height and transform are checked.
    paintTitleButton<MainButton> (*close, false);
    EXPECT_EQ (close->getHeight(), 23);
    // The button loses 7 of its 30 pixels in height and moves down by the same 7, so its lower
    // edge stays at 23 + 7 = 30. The sideways shift is half of that, 3.5.
    EXPECT_EQ (close->getTransform(), juce::AffineTransform::translation (-3.5f, 7.0f));

    look.windowMaximised = 0;
    // The next paint after restoring the window has to take the shift away again.
    paintTitleButton<MainButton> (*close, false);
    EXPECT_TRUE (close->getTransform().isIdentity());

    // The unique_ptr owns the button, so it is taken out of the window before either is destroyed.
    window.removeChildComponent (close.get());
    window.setLookAndFeel (nullptr);
}

TEST (TitleBars, DialogsHaveOnlyACloseButtonAndAnEllipsedName)
{
    auto* look = DialogWindowLookAndFeel::getInstance();
    // The result is held by a unique_ptr, so a button returned by mistake is still deleted.
    for (int type : { juce::DocumentWindow::minimiseButton, juce::DocumentWindow::maximiseButton })
        EXPECT_EQ (std::unique_ptr<juce::Button> (look->createDocumentWindowButton (type)), nullptr);

    std::unique_ptr<juce::Button> close (look->createDocumentWindowButton (juce::DocumentWindow::closeButton));
    ASSERT_NE (close, nullptr);

    juce::DocumentWindow dialog ("A dialog title that is much too long for its small title bar", juce::Colours::black,
                                 juce::DocumentWindow::allButtons, false);
    // A DocumentWindow rebuilds its title-bar buttons through the look when the look changes. The
    // dialog asks for all three, but the look returns null for two of them, so those getters give
    // null.
    dialog.setLookAndFeel (look);
    EXPECT_EQ (dialog.getCloseButton() != nullptr, true);
    EXPECT_EQ (dialog.getMinimiseButton(), nullptr);
    EXPECT_EQ (dialog.getMaximiseButton(), nullptr);

    const auto image = draw (160, 30, [&] (juce::Graphics& g) {
        // The title may use 120 pixels from x = 4, so it must end by x = 124. The check for
        // overflowing text starts 2 pixels later, at 126.
        look->drawDocumentWindowTitleBar (dialog, g, 160, 30, 4, 120, nullptr, true);
    });
    EXPECT_PIXEL (image, 150, 2, LookColours::titleBar);
    EXPECT_TRUE (areaContains (image, { 4, 5, 60, 20 }, LookColours::lightText, 10));
    // The name stops inside its space.
    EXPECT_FALSE (areaContains (image, { 126, 0, 34, 30 }, LookColours::lightText, 40));
    dialog.setLookAndFeel (nullptr);

    // The dialog's close button lightens its cross on hover and fills nothing.
    dialog.addAndMakeVisible (*close);
    dialog.setLookAndFeel (look);
    close->setBounds (0, 0, 30, 30);
    const auto hovered = paintTitleButton<DialogWindowLookAndFeel_DocumentWindowButton> (*close, true);
    EXPECT_EQ (pixel (hovered, 1, 1).getAlpha(), 0);
    // brighter (8) cuts each channel's distance from white to a ninth, so the cross is almost
    // white when hovered. The 6 × 6 area is the centre of the button, where the strokes meet.
    EXPECT_TRUE (areaContains (hovered, { 12, 12, 6, 6 }, LookColours::lightText.brighter (8.0f), 6));
    dialog.removeChildComponent (close.get());
    dialog.setLookAndFeel (nullptr);
}
