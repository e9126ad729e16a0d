/*
 * Draws buttons into images with the application's button looks and checks chosen pixels, areas
 * and font heights. The looks are shared instances fetched with getInstance, while the buttons are
 * made afresh within each test. Strong colours such as red and yellow are set on the buttons so
 * that a face or outline can be told from the look's own colours. Where hovering matters, the
 * look's draw method is called directly with the flag, or the button's state is set by hand.
 */
#include "LookTestSupport.h"

#include "ui/lookandfeel/AlternateAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/AnalyticsAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/GlobalDrawableButtonLookAndFeel.h"
#include "ui/lookandfeel/LeftAlternateAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/LinkButtonLookAndFeel.h"
#include "ui/lookandfeel/LookColours.h"
#include "ui/lookandfeel/RoutingToggleLookAndFeel.h"
#include "ui/lookandfeel/SubmixButtonLookAndFeel.h"

namespace
{
// Both test pictures are filled black because that is the colour the recolouring replaces with a
// state's own.
const char* const squareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect x="0" y="0" width="10" height="10" fill="#000000"/></svg>)";
const char* const plusSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><path d="M4 0h2v4h4v2h-4v4h-2v-4h-4v-2h4z" fill="#000000"/></svg>)";

// Paints the drawing into a 20 by 20 image and reads its middle, which both test pictures cover. A
// null drawing gives transparent black, so the comparison fails instead of crashing.
juce::Colour centreColourOf (juce::Drawable* drawing)
{
    if (drawing == nullptr)
        return {};
    const auto image = draw (20, 20, [&] (juce::Graphics& g) {
        drawing->drawWithin (g, { 0.0f, 0.0f, 20.0f, 20.0f }, juce::RectanglePlacement::centred, 1.0f);
    });
    return pixel (image, 10, 10);
}

// Tells the two test pictures apart: the square covers pixel (1, 1), while the plus, whose arms
// span units 4 to 6 of 10 and so pixels 8 to 12, leaves it clear. The drawing must not be null.
bool coversCorner (juce::Drawable* drawing)
{
    const auto image = draw (20, 20, [&] (juce::Graphics& g) {
        drawing->drawWithin (g, { 0.0f, 0.0f, 20.0f, 20.0f }, juce::RectanglePlacement::centred, 1.0f);
    });
    return pixel (image, 1, 1).getAlpha() > 0;
}
} // namespace

TEST (LinkButton, SetupRecoloursEachState)
{
    juce::DrawableButton button ("link", juce::DrawableButton::ImageFitted);
    setupLinkButton (button, squareSvg, (int) std::strlen (squareSvg));

    EXPECT_EQ (&button.getLookAndFeel(), LinkButtonLookAndFeel::getInstance());
    // JUCE's standard look fills a toggled-on DrawableButton with this colour, so it has to be
    // clear for the picture to stand alone.
    EXPECT_EQ (button.findColour (juce::DrawableButton::backgroundOnColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (hex (centreColourOf (button.getNormalImage())), hex (juce::Colour (0xff8c8f8e)));
    EXPECT_EQ (hex (centreColourOf (button.getOverImage())), hex (juce::Colour (0xffbbbdbc)));
    EXPECT_EQ (hex (centreColourOf (button.getDownImage())), hex (juce::Colour (0xffd7d7d7)));

    // With an over image, only the normal and over states take it.
    setupLinkButton (button, squareSvg, (int) std::strlen (squareSvg), plusSvg, (int) std::strlen (plusSvg));
    EXPECT_FALSE (coversCorner (button.getNormalImage()));
    EXPECT_FALSE (coversCorner (button.getOverImage()));
    EXPECT_TRUE (coversCorner (button.getDownImage()));
    button.setLookAndFeel (nullptr);
}

namespace
{
// A link button as it would be with copies of its drawings: each state's drawing parsed,
// recoloured and copied into the button.
struct CopiedLinkButton
{
    // Builds the reference button for the comparison below. A null overDrawing means the main
    // picture serves every state, and overSize is then not read.
    CopiedLinkButton (const char* drawing, int size, const char* overDrawing, int overSize)
    {
        // replaceColour changes the drawable in place, so each colour needs a parse of its own.
        auto recoloured = [] (const char* data, int bytes, juce::Colour colour) {
            auto made = juce::Drawable::createFromImageData (data, (size_t) bytes);
            made->replaceColour (juce::Colours::black, colour);
            return made;
        };
        // A separate over picture also replaces the normal one, while the down and toggled-on
        // states keep the main picture.
        const auto* normalData = overDrawing != nullptr ? overDrawing : drawing;
        const auto normalSize = overDrawing != nullptr ? overSize : size;
        normal = recoloured (normalData, normalSize, juce::Colour (0xff8c8f8e));
        over = recoloured (normalData, normalSize, juce::Colour (0xffbbbdbc));
        down = recoloured (drawing, size, juce::Colour (0xffd7d7d7));
        overOn = recoloured (drawing, size, juce::Colours::white);
        // The null is the disabled image, and down is passed again as the resting image of a
        // toggled-on button. No toggled-on down image is given, so JUCE falls back to the
        // toggled-on over image, the white one.
        button.setImages (normal.get(), over.get(), down.get(), nullptr, down.get(), overOn.get());
    }

    std::unique_ptr<juce::Drawable> normal, over, down, overOn;
    juce::DrawableButton button { "copied", juce::DrawableButton::ImageFitted };
};
} // namespace

// Buttons share one drawing per picture and colour; every state must still come out pixel for
// pixel as a button holding its own copies drew it (the drawings' parts sit on whole pixels of
// their own, a little off the outline's).
TEST (LinkButton, SharedDrawingsDrawAsCopiesWould)
{
    int headphonesSize = 0, linkSize = 0, noLinkSize = 0;
    const char* headphones = EmbeddedResources::find ("Headphones_Icon_svg", headphonesSize);
    const char* link = EmbeddedResources::find ("link_Icon_svg", linkSize);
    const char* noLink = EmbeddedResources::find ("Icon_NoLink_svg", noLinkSize);
    // Stops the test here if a picture is not found, since the cases below have nothing to parse
    // without it.
    ASSERT_TRUE (headphones != nullptr && link != nullptr && noLink != nullptr);

    const struct
    {
        const char* drawing;
        int size;
        const char* overDrawing;
        // The -1 in the table goes with a null over picture.
        int overSize;
        // Each picture is tried in a square and in a larger oblong with odd sides, whose centre
        // falls on a half pixel, so a difference in fitting or rounding between the two buttons
        // can show.
        juce::Rectangle<int> bounds;
    } cases[] { { headphones, headphonesSize, nullptr, -1, { 0, 0, 30, 30 } },
                { headphones, headphonesSize, nullptr, -1, { 0, 0, 45, 37 } },
                { link, linkSize, noLink, noLinkSize, { 0, 0, 26, 26 } },
                { link, linkSize, noLink, noLinkSize, { 0, 0, 39, 31 } } };
    for (const auto& c : cases)
    {
        CopiedLinkButton expected (c.drawing, c.size, c.overDrawing, c.overSize);
        juce::DrawableButton shared ("shared", juce::DrawableButton::ImageFitted);
        setupLinkButton (shared, c.drawing, c.size, c.overDrawing, c.overSize);
        // This button did not go through setupLinkButton, so the look and the clear toggled-on
        // background are set by hand; otherwise a mismatch could come from these and not from the
        // drawings.
        expected.button.setLookAndFeel (LinkButtonLookAndFeel::getInstance());
        expected.button.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);

        for (auto* button : { &expected.button, &shared })
        {
            button->setClickingTogglesState (true);
            button->setBounds (c.bounds);
        }
        for (const bool on : { false, true })
            for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
            {
                // Both buttons are put into the same state before either is rendered, so the
                // pictures differ only if the drawings do.
                for (auto* button : { &expected.button, &shared })
                {
                    button->setToggleState (on, juce::dontSendNotification);
                    button->setState (state);
                }
                const auto drawn = render (shared, juce::Colour (0xff353937));
                EXPECT_EQ (differingPixels (render (expected.button, juce::Colour (0xff353937)), drawn), 0)
                    << c.bounds.toString() << " on " << on << " state " << (int) state;
                // Guards against two blank buttons, which would also show no differing pixels.
                // White lies 40 above 0xd7 in each channel, the same as the tolerance, which
                // matters for the toggled-on states that draw in white.
                EXPECT_TRUE (areaContains (drawn, shared.getLocalBounds(),
                                           on || state == juce::Button::buttonDown ? juce::Colour (0xffd7d7d7)
                                                                                   : juce::Colour (0xff8c8f8e),
                                           40))
                    << c.bounds.toString() << " on " << on << " state " << (int) state;
            }
        expected.button.setLookAndFeel (nullptr);
        shared.setLookAndFeel (nullptr);
    }
}

TEST (LinkButton, TextButtonsShowOnlyTheOutlineOfAGroup)
{
    auto* look = LinkButtonLookAndFeel::getInstance();
    WithLook<juce::TextButton> button (look, "A");
    button.setBounds (0, 0, 60, 30);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
    // The caption is hidden because the alpha check reads the middle of the button, where its
    // letters could lie.
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
    button.setColour (juce::ComboBox::outlineColourId, juce::Colours::yellow);

    EXPECT_FALSE (areaContains (render (button), button.getLocalBounds(), juce::Colours::red, 60));
    EXPECT_EQ (pixel (render (button), 30, 15).getAlpha(), 0);

    // A connected edge makes the button part of a group, which brings out the outline. It is
    // looked for along the free left edge, while the middle must stay clear.
    button.setConnectedEdges (juce::Button::ConnectedOnRight);
    const auto joined = render (button);
    EXPECT_TRUE (areaContains (joined, { 0, 10, 2, 10 }, juce::Colours::yellow, 60));
    EXPECT_EQ (pixel (joined, 30, 15).getAlpha(), 0);
    EXPECT_FLOAT_EQ (look->getTextButtonFont (button, 30).getHeight(), 18.0f);
}

TEST (RoutingToggle, CellsPerState)
{
    auto* look = RoutingToggleLookAndFeel::getInstance();
    WithLook<juce::ToggleButton> cell (look);
    cell.setBounds (0, 0, 60, 30);

    cell.setToggleState (true, juce::dontSendNotification);
    const auto ticked = render (cell);
    EXPECT_PIXEL (ticked, 2, 2, LookColours::titleBar);
    EXPECT_PIXEL (ticked, 26, 13, LookColours::accent); // on the circle (25…35, 10…20), off the tick
    EXPECT_PIXEL (ticked, 22, 15, LookColours::titleBar); // left of the circle

    // A tick colour set on the component wins over the accent. It is removed again so that the
    // later checks see the look's default.
    cell.setColour (juce::ToggleButton::tickColourId, juce::Colours::orange);
    EXPECT_PIXEL (render (cell), 26, 13, juce::Colours::orange);
    cell.removeColour (juce::ToggleButton::tickColourId);

    cell.setToggleState (false, juce::dontSendNotification);
    EXPECT_FALSE (areaContains (render (cell), cell.getLocalBounds(), LookColours::accent, 30));

    // The highlighted flag is passed straight to the look, as no mouse is over the cell.
    const auto hovered = draw (60, 30, [&] (juce::Graphics& g) { look->drawToggleButton (g, cell, true, false); });
    EXPECT_PIXEL (hovered, 2, 2, LookColours::hover);

    cell.setToggleState (true, juce::dontSendNotification);
    cell.setEnabled (false);
    const auto disabled = render (cell);
    // The middle must match the corner, so a disabled cell shows no circle there although it is
    // ticked.
    EXPECT_PIXEL (disabled, 30, 15, LookColours::titleBar.darker (0.1f));
    EXPECT_PIXEL (disabled, 2, 2, LookColours::titleBar.darker (0.1f));
}

TEST (DrawableButton, FaceAndCaptionBand)
{
    auto* look = GlobalDrawableButtonLookAndFeel::getInstance();
    WithLook<juce::DrawableButton> button (look, "SAVE", juce::DrawableButton::ImageAboveTextLabel);
    button.setBounds (0, 0, 100, 100);
    button.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::red);

    const auto normal = draw (100, 100,
                              [&] (juce::Graphics& g) { look->drawDrawableButton (g, button, false, false); });
    EXPECT_PIXEL (normal, 5, 5, juce::Colours::red);
    // Rows 62 and 58 lie on either side of the caption band's upper edge, so together they fix
    // where the band starts on a button 100 high.
    EXPECT_PIXEL (normal, 2, 62, LookColours::panel);
    EXPECT_PIXEL (normal, 2, 58, juce::Colours::red);
    EXPECT_TRUE (areaContains (normal, { 20, 62, 60, 36 }, LookColours::lightText, 30));

    const auto highlighted = draw (100, 100,
                                   [&] (juce::Graphics& g) { look->drawDrawableButton (g, button, true, false); });
    EXPECT_PIXEL (highlighted, 5, 5, LookColours::hover);
    // Hovering changes both parts, but differently: the face takes the hover colour, while the
    // band is a brighter shade of its own.
    EXPECT_PIXEL (highlighted, 2, 62, LookColours::panel.brighter (0.4f));

    // The ImageFitted style has no caption, so the row that lay in the band above must now show
    // the face.
    WithLook<juce::DrawableButton> fitted (look, "SAVE", juce::DrawableButton::ImageFitted);
    fitted.setBounds (0, 0, 100, 100);
    fitted.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::red);
    const auto plain = draw (100, 100, [&] (juce::Graphics& g) { look->drawDrawableButton (g, fitted, false, false); });
    EXPECT_PIXEL (plain, 2, 62, juce::Colours::red);
}

namespace
{
// Takes the look as a template parameter and fetches its shared instance through getInstance. Each
// call renders a new toggle, so no state carries over from one image to the next.
template <typename Look>
juce::Image renderToggle (int w, int h, bool ticked, bool enabled, const juce::String& caption = "Caption")
{
    WithLook<juce::ToggleButton> toggle (Look::getInstance(), caption);
    toggle.setBounds (0, 0, w, h);
    toggle.setToggleState (ticked, juce::dontSendNotification);
    toggle.setEnabled (enabled);
    return render (toggle);
}

// Scans columns one pixel wide and of full height from the left, and returns the first that holds
// the colour within the tolerance, or -1 if none does.
int leftmostMatching (const juce::Image& image, juce::Colour colour, int tolerance)
{
    for (int x = 0; x < image.getWidth(); ++x)
        if (areaContains (image, { x, 0, 1, image.getHeight() }, colour, tolerance))
            return x;
    return -1;
}
} // namespace

TEST (Toggles, BoxAndCaptionPlacement)
{
    const int w = 200, h = 20;

    // Box at the left, caption from H + 8.
    const auto alternate = renderToggle<AlternateAdvancedToggleLookAndFeel> (w, h, true, true);
    EXPECT_TRUE (areaContains (alternate, { 0, 0, h, h }, LookColours::accent, 6));
    // With h 20 the caption area begins at 28; the two pixels allowed after it leave room for the
    // blank space before the first letter.
    EXPECT_GE (leftmostMatching (alternate, LookColours::lightText, 40), h + 8);
    EXPECT_LE (leftmostMatching (alternate, LookColours::lightText, 40), h + 10);

    // Box flush right, caption from the left.
    const auto left = renderToggle<LeftAlternateAdvancedToggleLookAndFeel> (w, h, false, true);
    EXPECT_TRUE (areaContains (left, { w - h, 0, h, h }, LookColours::accent, 6));
    // Stops 4 pixels short of the box, so columns 0 to 175 must be free of the accent.
    EXPECT_FALSE (areaContains (left, { 0, 0, w - h - 4, h }, LookColours::accent, 6));
    EXPECT_LE (leftmostMatching (left, LookColours::lightText, 40), 2);

    // Grey caption, centred together with the box.
    const auto analytics = renderToggle<AnalyticsAdvancedToggleLookAndFeel> (w, h, true, true);
    EXPECT_TRUE (areaContains (analytics, { 0, 0, h, h }, LookColours::accent, 6));
    // Centring moves the caption past column 36, well right of the 28 to 30 allowed for the
    // alternate look, though the box still reaches into the first 20 columns.
    EXPECT_GT (leftmostMatching (analytics, LookColours::greyText, 40), h + 16);
    EXPECT_FALSE (areaContains (analytics, { h, 0, w - h, h }, LookColours::lightText, 10));
}

TEST (Toggles, TickedAndEmptyBoxes)
{
    // The ticked box is filled around its tick; the empty one is only an outline.
    const auto ticked = renderToggle<AlternateAdvancedToggleLookAndFeel> (100, 36, true, true, {});
    const auto empty = renderToggle<AlternateAdvancedToggleLookAndFeel> (100, 36, false, true, {});
    // At height 36 an 18 unit icon filling the height is doubled. Pixel (6, 6) then lies near unit
    // 3, inside the 2 unit frame, and so tells filled from hollow, while (1, 18) lies on the frame
    // itself.
    EXPECT_PIXEL (ticked, 6, 6, LookColours::accent);
    EXPECT_EQ (pixel (empty, 6, 6).getAlpha(), 0);
    EXPECT_PIXEL (empty, 1, 18, LookColours::accent);
}

TEST (Toggles, DisabledCaptionAtHalfOpacityBoxAtFull)
{
    const auto disabled = renderToggle<AlternateAdvancedToggleLookAndFeel> (200, 20, true, false);
    EXPECT_TRUE (areaContains (disabled, { 0, 0, 20, 20 }, LookColours::accent, 6));
    // Column 28 is where the caption area starts, clear of the box. Full-strength text must be
    // absent and half-strength text present, so both an undimmed and a missing caption fail.
    EXPECT_FALSE (areaContains (disabled, { 28, 0, 100, 20 }, LookColours::lightText, 30));
    EXPECT_TRUE (areaContains (disabled, { 28, 0, 100, 20 }, LookColours::lightText.withMultipliedAlpha (0.5f), 30));
}

TEST (SubmixButton, RoundedFacesAndJoinedOutline)
{
    auto* look = SubmixButtonLookAndFeel::getInstance();
    WithLook<juce::TextButton> a (look, "A"), b (look, "B");
    // Both buttons get the same size and colours, so differences between them come from their
    // connected edges and captions.
    for (auto* button : { &a, &b })
    {
        button->setBounds (0, 0, 40, 30);
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::red);
        button->setColour (juce::ComboBox::outlineColourId, juce::Colours::yellow);
    }

    // Alone: rounded corners, no outline.
    const auto alone = render (a);
    EXPECT_EQ (pixel (alone, 0, 0).getAlpha(), 0);
    EXPECT_FALSE (areaContains (alone, a.getLocalBounds(), juce::Colours::yellow, 60));

    // Joined: square inner corners, rounded outer ones, outlined.
    a.setConnectedEdges (juce::Button::ConnectedOnRight);
    // The right edge of a meets the left edge of b, so the inner corners are column 39 of a and
    // column 0 of b, and the opposite ones are the outer corners.
    b.setConnectedEdges (juce::Button::ConnectedOnLeft);
    const auto left = render (a), right = render (b);
    EXPECT_EQ (pixel (left, 0, 0).getAlpha(), 0);
    EXPECT_GT (pixel (left, 39, 0).getAlpha(), 100);
    EXPECT_GT (pixel (right, 0, 0).getAlpha(), 100);
    EXPECT_EQ (pixel (right, 39, 0).getAlpha(), 0);
    EXPECT_TRUE (areaContains (left, { 0, 10, 2, 10 }, juce::Colours::yellow, 60));

    for (auto [scale, height] : { std::pair { 1.0f, 18.0f }, std::pair { 1.5f, 27.0f } })
    {
        ScopedUiScale scaled (scale);
        // The button height passed in stays 30 while the font grows from 18 to 27, so the font
        // follows the interface scale: 18 times 1.5 is 27.
        EXPECT_FLOAT_EQ (look->getTextButtonFont (a, 30).getHeight(), height);
    }
}
