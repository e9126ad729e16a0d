/*
 * Checks three kinds of button parts by their geometry and their painted pixels: a colour swatch
 * with frames around it, a bar that lays out buttons in a row, and a button that shows an icon.
 * The swatch is painted into an image, directly or through render, and single pixels are compared.
 * The bar shares ownership of its buttons with the test, so the last test can look at a button
 * after its bar has been destroyed.
 */
#include "ui/widgets/ButtonBar.h"
#include "ui/widgets/GlobalSettingsDrawableButton.h"
#include "ui/widgets/RectangularColouredButton.h"
#include "WidgetTestSupport.h"

class RectangularButtonTest : public WidgetTest
{};

TEST_F (RectangularButtonTest, PressedHoveredSwatchShowsEveryFrameAndTheColour)
{
    RectangularColouredButton swatch ("swatch", 40, 40, juce::Colour (0xff123456));
    // The content is inset by 4 on each side: 40 - 8 = 32.
    EXPECT_EQ (swatch.frames.content, juce::Rectangle<int> (4, 4, 32, 32));

    juce::Image image (juce::Image::ARGB, 40, 40, true);
    {
        // The block ends the Graphics object, and with it the drawing, before the pixels are read.
        juce::Graphics g (image);
        // The two flags stand for hovered and pressed. The checks below then walk inwards from the
        // left edge at half height, one frame after the other.
        swatch.paintButton (g, true, true);
    }
    EXPECT_EQ (pixelAt (image, 0, 20), 0xff59b1b6u); // highlight frame at the border
    EXPECT_EQ (pixelAt (image, 1, 20), 0xffffffffu); // frame inset by 1
    EXPECT_EQ (pixelAt (image, 2, 20), 0xffffffffu); // thick down frame inset by 2
    EXPECT_EQ (pixelAt (image, 3, 20), 0xffffffffu);
    EXPECT_EQ (pixelAt (image, 4, 20), 0xff123456u); // the colour from (4, 4)
    EXPECT_EQ (pixelAt (image, 35, 35), 0xff123456u);

    // At rest only the plain frame shows around the colour.
    juce::Image rest (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (rest);
        swatch.paintButton (g, false, false);
    }
    // The image starts out cleared, so 0 means that nothing was painted here; the hover and
    // pressed frames are absent.
    EXPECT_EQ (pixelAt (rest, 0, 20), 0u);
    EXPECT_EQ (pixelAt (rest, 2, 20), 0u);

    swatch.setColour (juce::Colour (0x80abcdef));
    // The tooltip shows the six colour digits and leaves out the alpha, here 80.
    EXPECT_EQ (swatch.getTooltip(), "ABCDEF");
}

TEST_F (RectangularButtonTest, TransparentMeansEmptySwatchAndDisabledMeansHalfAlpha)
{
    juce::Component parent;
    parent.setSize (40, 40);
    RectangularColouredButton swatch ("swatch", 40, 40, juce::Colour (0x00000000));
    parent.addAndMakeVisible (swatch);

    auto image = render (swatch);
    EXPECT_EQ (pixelAt (image, 30, 30), 0xffffffffu); // white away from the diagonal
    // The red line runs from the bottom left to the top right. It crosses the centre, while (8, 8)
    // and (30, 30) lie on the other diagonal and stay white.
    EXPECT_EQ (image.getPixelAt (20, 20).getRed(), 255); // red on the diagonal
    EXPECT_LT (image.getPixelAt (20, 20).getGreen(), 100);
    EXPECT_EQ (pixelAt (image, 8, 8), 0xffffffffu); // top-left is off the diagonal

    swatch.setColour (juce::Colour (0x01ff0000)); // any alpha above 0 shows the colour
    EXPECT_EQ (render (swatch).getPixelAt (30, 30).getAlpha(), 1);

    swatch.setColour (juce::Colour (0xff00ff00));
    // Only the parent is disabled; a JUCE component counts as disabled when its parent is, so the
    // swatch fades too. Half of 255 may round either way, hence the tolerance of 1.
    parent.setEnabled (false);
    EXPECT_NEAR (render (swatch).getPixelAt (20, 20).getAlpha(), 128, 1);

    // Smaller than its frames: nothing inside.
    RectangularColouredButton tiny ("tiny", 5, 5, juce::Colour (0xff00ff00));
    // Insets of 4 on both sides need 8 pixels and there are only 5, so the content must come out
    // empty and not with a negative size.
    EXPECT_TRUE (tiny.frames.content.isEmpty());
    EXPECT_EQ (render (tiny).getPixelAt (2, 2).getGreen(), 0);
}

TEST_F (RectangularButtonTest, ButtonBarRowAndIconButtonImageArea)
{
    ButtonBar bar (0, 10, 5);
    std::shared_ptr<juce::Button> buttons[] = { std::make_shared<juce::TextButton> ("a"),
                                                std::make_shared<juce::TextButton> ("b"),
                                                std::make_shared<juce::TextButton> ("c") };
    for (auto& b : buttons)
        bar.addButton (b);
    bar.setSize (300, 40);

    // Three buttons and four gaps of 10 share 300 pixels: 260 / 3 gives 86, and the next button
    // starts 96 further on. The height is 40 less 5 above and below.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (bar.getButton (i)->getBounds(), juce::Rectangle<int> (10 + i * 96, 5, 86, 30)) << i;
    EXPECT_EQ (bar.getButton (5), nullptr);
    // At x 5 the pixel lies in the gap before the first button, so it shows the bar's own
    // background.
    EXPECT_EQ (pixelAt (render (bar), 5, 20), 0xff252927u);

    EXPECT_EQ (GlobalSettingsDrawableButton::imageArea (100, 120, 10, juce::DrawableButton::ImageAboveTextLabel),
               juce::Rectangle<float> (10, 10, 80, 60));
    // The stretched style ignores the indent of 10 and fills the button, and the style below also
    // ignores it and takes the middle half in each direction.
    EXPECT_EQ (GlobalSettingsDrawableButton::imageArea (100, 120, 10, juce::DrawableButton::ImageStretched),
               juce::Rectangle<float> (0, 0, 100, 120));
    EXPECT_EQ (GlobalSettingsDrawableButton::imageArea (100, 120, 10, juce::DrawableButton::ImageOnButtonBackground),
               juce::Rectangle<float> (25, 30, 50, 60));

    GlobalSettingsDrawableButton icon ("help", juce::DrawableButton::ImageAboveTextLabel);
    icon.setEdgeIndent (10);
    icon.setSize (100, 120);
    EXPECT_EQ (icon.getImageBounds(), juce::Rectangle<float> (10, 10, 80, 60));
}

TEST_F (RectangularButtonTest, BarGoingAwayUnhooksItsParentFromSharedButtons)
{
    struct Owner : juce::Component,
                   juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    } owner;

    auto shared = std::make_shared<juce::TextButton> ("save");
    {
        ButtonBar bar (0, 2, 2);
        owner.addAndMakeVisible (bar);
        bar.addButton (shared);
        // The listener is the bar's parent, and nothing in this test removes it again; the bar's
        // destructor has to do that.
        shared->addListener (&owner);
        shared->triggerClick();
        // triggerClick only posts the click, so the loop must run before the count can change.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (owner.clicks, 1);
    }

    EXPECT_EQ (shared->getParentComponent(), nullptr);
    shared->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (owner.clicks, 1);
}
