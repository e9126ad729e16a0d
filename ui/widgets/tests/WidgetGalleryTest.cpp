/*
 * Draws the widgets in chosen states onto one sheet, saves it as a PNG for people to look at, and
 * checks a few pixels of it. Each widget is built, sized, put into its state and then painted at
 * once, so later changes to it do not alter what is already on the sheet. Settings are closed
 * around the test, so that they are opened under its temporary home.
 */
#include "ui/widgets/AnimatedMultiColouredIcon.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/widgets/ButtonBar.h"
#include "ui/widgets/ColourPalette.h"
#include "ui/widgets/DynamicItemListComponent.h"
#include "ui/widgets/GlobalSettingsDrawableButton.h"
#include "ui/widgets/RectangularColouredButton.h"
#include "ui/widgets/SettingsButton.h"
#include "ui/widgets/SettingsSlider.h"
#include "ui/widgets/StaticItemListComponent.h"
#include "testing/TemporaryHome.h"
#include "testing/TestOutputFolder.h"
#include "ui/widgets/TwoStateSwitch.h"
#include "core/UserSettings.h"
#include "WidgetTestSupport.h"

namespace
{
// Draws a caption and then the component at a place of the sheet.
class GallerySheet
{
public:
    // The graphics context draws into the image member, so the image must stay declared before it:
    // members are built in declaration order and destroyed in reverse.
    GallerySheet (int width, int height) : image (juce::Image::ARGB, width, height, true), g (image)
    {
        g.fillAll (juce::Colour (0xff252927));
    }

    // The caption goes 18 pixels above the component, so callers leave that much room over y.
    void place (juce::Component& c, int x, int y, const juce::String& caption)
    {
        g.setColour (juce::Colour (0xffd7d7d7));
        g.setFont (fontWithHeight (appRegularFont, 13.0f));
        g.drawText (caption, x, y - 18, juce::jmax (c.getWidth(), 160), 16, juce::Justification::centredLeft);
        // Puts the origin and clip back when the method ends; without it the next caption would be
        // shifted and cut off.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (x, y);
        g.reduceClipRegion (c.getLocalBounds()); // fillAll fills the clip, not the component
        // False keeps the component's own alpha, which is what makes the disabled switch look
        // faded on the sheet.
        c.paintEntireComponent (g, false);
    }

    // Calls paintButton directly with the hover and pressed states as arguments, so no mouse is
    // needed and one button can be drawn several times in different states.
    void placeButton (RectangularButton& b, int x, int y, bool highlighted, bool down, const juce::String& caption)
    {
        g.setColour (juce::Colour (0xffd7d7d7));
        g.setFont (fontWithHeight (appRegularFont, 13.0f));
        g.drawText (caption, x, y - 18, 120, 16, juce::Justification::centredLeft);
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (x, y);
        g.reduceClipRegion (b.getLocalBounds());
        b.paintButton (g, highlighted, down);
    }

    juce::Image image;

private:
    juce::Graphics g;
};
} // namespace

class WidgetGalleryTest : public WidgetTest
{
protected:
    void TearDown() override
    {
        // Closed before the base class tears down, and while the temporary home still exists, as
        // members are destroyed after TearDown.
        UserSettings::close();
        WidgetTest::TearDown();
    }

    void SetUp() override
    {
        WidgetTest::SetUp();
        UserSettings::close(); // reopened on demand under this test's home
    }

    // As a member it is built before SetUp runs, so the home is in place when the settings are
    // next opened.
    TemporaryHome home;
};

TEST_F (WidgetGalleryTest, WritesAGalleryOfEveryWidgetInItsStates)
{
    // Comes first because the captions and widgets below draw text with these fonts.
    setFontsForLanguage ("EN");
    GallerySheet sheet (1100, 880);

    StaticItemListComponent radio ("list", "BANKS", false, true, false, false);
    for (auto text : { "Bank A", "Bank B", "Bank C", "Hidden", "A row whose text is far too long" })
        radio.addItem (text, text);
    radio.setSize (220, 280);
    // Moves the selection off the first row, which a radio list switches on by itself, so that row
    // can show the drag-over state alone.
    radio.selectItem (1, juce::dontSendNotification);
    radio.getItem (2)->setEnabled (false);
    radio.hideItem (3);
    radio.getItem (0)->dragOver = true;
    sheet.place (radio, 20, 40, "item list (radio, drag over, disabled)");

    StaticItemListComponent untitled ("list", "", false, false, false, false);
    untitled.addItem ("a", "Toggle off");
    untitled.addItem ("b", "Toggle on");
    untitled.getItem (1)->setToggleState (true, juce::dontSendNotification);
    untitled.setSize (220, 120);
    sheet.place (untitled, 20, 360, "item list without title");

    // One left end, three middle pieces and one right end, in the order they are placed.
    SettingsButton segments[] = { { "mixerStyleButton", 0, juce::Justification::centred, 14.0f },
                                  { "effectsStyleButton", 1, juce::Justification::centred, 14.0f },
                                  { "samplerStyleButton", 1, juce::Justification::centred, 14.0f },
                                  { "coughSwearStyleButton", 1, juce::Justification::centred, 14.0f },
                                  { "globalStyleButton", 2, juce::Justification::centred, 14.0f } };
    const char* segmentTexts[] = { "FADERS", "EFFECTS", "SAMPLER", "COUGH", "GLOBAL" };
    // The step of 100 equals the button width, so the pieces touch and read as one bar. Only the
    // second is on.
    for (int i = 0; i < 5; ++i)
    {
        segments[i].setButtonText (segmentTexts[i]);
        segments[i].setSize (100, 36);
        segments[i].setToggleState (i == 1, juce::dontSendNotification);
        sheet.place (segments[i], 280 + i * 100, 40, i == 0 ? "settings buttons" : "");
    }

    SettingsSlider plain ("s", "GAIN", 0.0, 72.0, 1.0, SettingsSlider::plain, " dB");
    plain.getSlider().setValue (36.0);
    plain.setSize (90, 260);
    sheet.place (plain, 280, 120, "settings slider");
    SettingsSlider waveForm ("s", "WAVE", 0.0, 4.0, 1.0, SettingsSlider::waveForm, "");
    waveForm.setSize (90, 260);
    sheet.place (waveForm, 390, 120, "kind 9");

    // Declared before the switches, so they are destroyed first and leave their parent while it
    // still exists.
    juce::Component switchParent;
    switchParent.setSize (400, 400);
    TwoStateSwitch on ("on"), off ("off"), sides ("sides"), disabled ("disabled");
    for (auto* s : { &on, &off, &sides, &disabled })
    {
        switchParent.addAndMakeVisible (*s);
        s->setSize (110, 40);
    }
    off.setSwitchState (0, false);
    // Without animation the knob waits for the next layout. One more pixel of height forces that
    // layout; at an unchanged size the knob would be drawn on the wrong side.
    off.setSize (110, 41);
    sides.setSideLabels ("A", "B");
    disabled.setEnabled (false);
    sheet.place (on, 520, 140, "switch on");
    sheet.place (off, 520, 210, "switch off");
    sheet.place (sides, 520, 280, "side captions");
    sheet.place (disabled, 520, 350, "disabled");

    RectangularButton frame ("frame", 40, 40);
    sheet.placeButton (frame, 680, 140, false, false, "frame");
    sheet.placeButton (frame, 740, 140, true, false, "hover");
    sheet.placeButton (frame, 800, 140, true, true, "pressed");

    RectangularColouredButton red ("red", 40, 40, juce::Colour (0xffe04040));
    RectangularColouredButton empty ("empty", 40, 40, juce::Colour (0x00000000));
    sheet.placeButton (red, 680, 220, false, false, "swatch");
    sheet.placeButton (red, 740, 220, true, true, "pressed");
    sheet.placeButton (empty, 800, 220, false, false, "empty");
    // Disables the swatch through its parent. This must come after the enabled drawings above,
    // since the same button is used for them.
    juce::Component disabledParent;
    disabledParent.addAndMakeVisible (red);
    disabledParent.setEnabled (false);
    sheet.placeButton (red, 860, 220, false, false, "disabled");

    ButtonBar bar (0, 10, 5);
    for (auto text : { "SAVE", "NEW", "COPY", "DELETE" })
        bar.addButton (std::make_shared<juce::TextButton> (text));
    bar.setSize (380, 44);
    sheet.place (bar, 680, 310, "button bar");

    GlobalSettingsDrawableButton drawable ("help", juce::DrawableButton::ImageAboveTextLabel);
    juce::DrawableRectangle square;
    square.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0, 0, 20, 20)));
    square.setFill (juce::Colour (0xff59b1b6));
    drawable.setImages (&square);
    drawable.setButtonText ("HELP");
    drawable.setSize (100, 120);
    sheet.place (drawable, 680, 390, "labelled icon button");

    ColourPalette recent,
        palette { juce::Array<juce::Colour> { juce::Colour (0xffe04040), juce::Colour (0xff40e040),
                                              juce::Colour (0xff4040e0), juce::Colour (0xffe0e040) } };
    AnimatedMultiColouredIcon icon ("icon", 0, 0, 40, 40);
    icon.setColours (recent, palette);
    // Advances the fade by hand, so the drawing does not depend on timing.
    for (int i = 0; i < 8; ++i)
        icon.step();
    sheet.place (icon, 820, 390, "animated icon, mid fade");

    // One text contains ";", the separator used for stored lists, and must still show and be
    // selectable as a single row.
    DynamicItemListComponent editable ("galleryText", "SCRIBBLE TEXTS", { "Mic", "Music; Game", "Chat" }, true, false);
    editable.setSize (260, 330);
    editable.selectItemByText ("Music; Game");
    sheet.place (editable, 20, 530, "editable list");

    const auto folder = juce::File (testOutputFolder().u8string());
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("widgets-gallery.png");
    // A JUCE file stream opens an existing file at its end, so an old image would otherwise stay
    // in front of the new one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet.image, out));
    // The stream is still open, so buffered bytes must be written out before the file size is
    // read.
    out.flush();
    EXPECT_GT (file.getSize(), 1000);

    // The gallery shows what the widgets draw: the on row, the on segment and the swatch.
    EXPECT_EQ (sheet.image.getPixelAt (20 + 12, 40 + 45 + 45 + 3).getARGB(), 0xff59b1b6u);
    // The second segment starts at 280 + 100 = 380 and is the one switched on.
    EXPECT_EQ (sheet.image.getPixelAt (380 + 3, 40 + 3).getARGB(), 0xff59b1b6u);
    // The centre of the first 40 by 40 swatch, drawn before the button was disabled.
    EXPECT_EQ (sheet.image.getPixelAt (680 + 20, 220 + 20).getARGB(), 0xffe04040u);
}
