/*
 * Paints the application's default widgets in flat colours: buttons, alert windows, progress bars,
 * file rows and the main title bar. JUCE calls the overrides; they ask the geometry helpers for
 * sizes and positions and do the drawing here. What lasts between calls is small, such as the
 * parsed logo, the alert glyph font, the maximised flag and the cached settings behind the check
 * mark. The progress animations keep no counter, as their phase comes from the clock at each
 * repaint. The constructor does not install the application's colours; that takes a call to
 * applyApplicationColourScheme.
 */
#include "RavixLookAndFeel.h"

#include "AppFonts.h"
#include "ButtonLookGeometry.h"
#include "FileRowGeometry.h"
#include "FileRowPainter.h"
#include "LookColours.h"
#include "LookResources.h"
#include "MainLookGeometry.h"
#include "RavixLookAndFeel_DocumentWindowButton.h"
#include "TitleBarGeometry.h"
#include "UiScale.h"

namespace
{
// The product logo for the main title bar: a ring mark and a word mark.
const char* const logoSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 22.15">)"
    R"(<path fill="#59b1b6" fill-rule="evenodd" d="M11.07 0a11.07 11.07 0 1 0 0 22.15 11.07 11.07 0 1 0 0-22.15zm0 4.5a6.57 6.57 0 1 1 0 13.15 6.57 6.57 0 1 1 0-13.15z"/>)"
    R"(<path fill="#a3b4b4" d="M30 3h9.5c3.6 0 5.8 2 5.8 5.1 0 2.4-1.3 4.1-3.5 4.8l4.2 6.3h-4.6l-3.7-5.8H34v5.8h-4zm4 3.4v4.4h5.2c1.3 0 2.1-.9 2.1-2.2s-.8-2.2-2.1-2.2z)"
    R"(M55.5 3h4.2l7 16.2h-4.3l-1.3-3.2h-7.2l-1.3 3.2h-4.1zm2.1 4.6-2.3 5.5h4.6z)"
    R"(M67 3h4.3l4.4 11.3L80.1 3h4.3l-6.8 16.2h-3.8z)"
    R"(M87.5 3h4v16.2h-4z)"
    R"(M95 3h4.7l3.9 5.6 3.9-5.6h4.6l-6.1 8 6.4 8.2h-4.7l-4.1-5.8-4.1 5.8h-4.6l6.4-8.2z"/></svg>)";

// Two crossing diagonals of a unit square, each a tenth of the side thick, for the close button.
juce::Path crossShape()
{
    juce::Path shape;
    shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, 0.1f);
    shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, 0.1f);
    return shape;
}

// Turns an outline into a fillable shape: a 10-unit band centred on the line, 5 units to each
// side. On the 100-unit boxes of the maximise button that is the same tenth as the 0.1 lines of
// the cross.
juce::Path strokedWithThickness10 (const juce::Path& outline)
{
    juce::Path stroked;
    juce::PathStrokeType (10.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (stroked, outline);
    return stroked;
}

juce::Path pathOfRectangle (juce::Rectangle<float> bounds)
{
    juce::Path path;
    path.addRectangle (bounds);
    return path;
}
} // namespace

RavixLookAndFeel::RavixLookAndFeel()
    : alertGlyphFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 108.0f, juce::Font::bold))
{
    // Parsed once here, so a title bar repaint only has to draw the result.
    logoDrawable = LookResources::drawableFromSvg (logoSvg);
}

RavixLookAndFeel::~RavixLookAndFeel() = default;

juce::LookAndFeel_V4::ColourScheme RavixLookAndFeel::applicationColourScheme()
{
    // The nine values follow the order of JUCE's UIColour enum, from window background to menu
    // text. JUCE checks their number at compile time but not their order, so a swapped pair would
    // still build.
    return {
        0xff353937, 0xff252927, 0xff2d3230, 0xff8e989b, 0xffd7d7d7, 0xff42a2c8, 0xffffffff, 0xff2d3230, 0xffffffff
    };
}

void RavixLookAndFeel::applyApplicationColourScheme()
{
    // This has to come first: installing a scheme sets the look's standard colours anew and would
    // overwrite the single colours set below.
    setColourScheme (applicationColourScheme());
    // The alphas are out of 255: 0x19 is 25, about 10 %, and 0x4c is 76, about 30 %.
    setColour (0x1000440, juce::Colours::white.withAlpha ((juce::uint8) 0x19));
    setColour (0x1000441, juce::Colours::white.withAlpha ((juce::uint8) 0x4c));
    setColour (juce::ComboBox::textColourId, juce::Colours::black);
}

//==============================================================================
void RavixLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                             const juce::Colour& backgroundColour, bool highlighted, bool down)
{
    // The half-pixel inset puts a 1-pixel outline exactly on the edge pixels: a 100 x 30 button
    // gives a 99 x 29 rectangle at (0.5, 0.5), and the stroke reaches from 0 to 1.
    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f);
    // Hovering and pressing are merged into one flag, so the two look the same. Focus inside a
    // child of the button counts as well (true).
    g.setColour (MainLookGeometry::textButtonFaceColour (backgroundColour, button.hasKeyboardFocus (true),
                                                         button.isEnabled(), highlighted || down));

    // A button that stands alone gets the plain face. One joined to a neighbour on either side
    // goes on to get an outline too, which marks the border between them.
    if (! button.isConnectedOnLeft() && ! button.isConnectedOnRight())
    {
        g.fillRect (bounds);
        return;
    }

    const auto path = pathOfRectangle (bounds);
    g.fillPath (path);
    g.setColour (button.findColour (juce::ComboBox::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

// The height argument is ignored, so captions have the same size on low and tall buttons. The
// width and the drawing below both use this font, which keeps the measured width true to the
// painted text.
juce::Font RavixLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return fontWithHeight (appBoldFont, (float) scaledLength (15.0f), 0.22f);
}

// The button's height serves as the total side padding: a caption 61.3 wide on a button 28 high
// gives 62 + 28 = 90.
int RavixLookAndFeel::getTextButtonWidthToFitText (juce::TextButton& button, int buttonHeight)
{
    return (int) std::ceil (getTextButtonFont (button, buttonHeight).getStringWidthFloat (button.getButtonText()))
           + buttonHeight;
}

void RavixLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    g.setColour (buttonTextColour (button));

    const auto area = MainLookGeometry::textButtonTextArea (button.getWidth(), button.getHeight(), font.getHeight(),
                                                            button.isConnectedOnLeft(), button.isConnectedOnRight());
    // A button too small to leave room for text is drawn without its caption.
    if (! area.isEmpty())
        g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 2);
}

juce::Colour RavixLookAndFeel::buttonTextColour (juce::TextButton& button)
{
    return MainLookGeometry::buttonTextColour (button.findColour (button.getToggleState()
                                                                      ? juce::TextButton::textColourOnId
                                                                      : juce::TextButton::textColourOffId),
                                               button.isEnabled());
}

// The font comes from the caller, so a derived look can use its own size and still share the
// colour rule and the placement.
void RavixLookAndFeel::drawCentredButtonText (juce::Graphics& g, juce::TextButton& button, const juce::Font& font)
{
    g.setFont (font);
    g.setColour (buttonTextColour (button));

    // Rounded up so that no fraction of the last letter is lost: 40.2 counts as 41.
    const int textWidth = (int) std::ceil (font.getStringWidthFloat (button.getButtonText()));

    if (button.getWidth() >= 1)
        g.drawFittedText (
            button.getButtonText(),
            ButtonLookGeometry::centredCaptionArea (button.getWidth(), button.getHeight(), textWidth, font.getHeight()),
            juce::Justification::centred, 2);
}

//==============================================================================
void RavixLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                                           const juce::String& filename, juce::Image*, const juce::String&,
                                           const juce::String&, bool isDirectory, bool isItemSelected, int,
                                           juce::DirectoryContentsDisplayComponent&)
{
    // An unselected row paints no background and lets the list's own show through.
    if (isItemSelected)
        g.fillAll (LookColours::buttonFace);

    const auto fullPath = file.getFullPathName();
    FileRowPainter::paintName (g, width, height, FileRowPainter::rowFont (isItemSelected),
                               FileRowGeometry::profileRowText (fullPath, filename, width, isDirectory));

    // The match is made on the full path, so a profile of the same name in another folder is not
    // checked by its name alone.
    if (FileRowGeometry::isLastLoadedProfile (fullPath, settings.getValue (SettingKeys::lastLoadedProfile)))
        rowPainter.paintCheckMark (g, height);
}

void RavixLookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour,
                                                 bool isOpen, bool)
{
    rowPainter.paintPlusMinus (g, area, isOpen);
}

//==============================================================================
juce::AlertWindow* RavixLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                        const juce::String& button1, const juce::String& button2,
                                                        const juce::String& button3, juce::MessageBoxIconType iconType,
                                                        int numButtons, juce::Component* associatedComponent)
{
    // The V2 version is named on purpose. The V4 one enlarges the window and moves the buttons
    // itself, and the steps below would then come on top of that.
    auto* window = juce::LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, iconType,
                                                            numButtons, associatedComponent);

    // expanded() adds its amount on each side, hence the half: the window grows by
    // alertWindowGrowth in total and keeps its centre.
    const auto grown = window->getBounds().expanded (MainLookGeometry::alertWindowGrowth / 2);
    window->setBounds (grown);

    for (auto* child : window->getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            // The buttons are placed from the grown height, so this must follow the resizing. In a
            // window 200 high their top edge lies at 144, and each moves 25 to the right of where
            // the base look put it.
            button->setTopLeftPosition (button->getX() + 25, grown.getHeight() - 56);
            button->setColour (juce::TextButton::buttonColourId, LookColours::buttonFace);
            button->setColour (juce::TextButton::buttonOnColourId, LookColours::buttonFace);
            button->setColour (juce::TextButton::textColourOffId, LookColours::lightText);
            button->setColour (juce::TextButton::textColourOnId, LookColours::lightText);
        }
    }

    // Ownership of the window passes to the caller.
    return window;
}

void RavixLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                                     juce::TextLayout& textLayout)
{
    g.reduceClipRegion (window.getLocalBounds());
    g.setColour (LookColours::panel);
    g.fillRect (window.getLocalBounds());

    const auto iconType = window.getAlertType();
    // Stays 0 for an alert without an icon, so alertTextArea reserves space just for an icon that
    // was drawn.
    int iconSpace = 0;

    if (iconType != juce::MessageBoxIconType::NoIcon)
    {
        // Extra components or a third button take up room, which alertIconSize is told about.
        const bool crowded = window.containsAnyExtraComponents() || window.getNumButtons() > 2;
        const int iconSize = MainLookGeometry::alertIconSize (window.getHeight(), textArea.getHeight(), crowded);
        const auto iconArea = MainLookGeometry::alertIconArea (iconSize);

        juce::Path icon;
        juce::juce_wchar glyph;
        juce::Colour colour;

        if (iconType == juce::MessageBoxIconType::WarningIcon)
        {
            // The corners are top centre, bottom right and bottom left of the icon area.
            icon.addTriangle (iconArea.getX() + iconArea.getWidth() * 0.5f, iconArea.getY(), iconArea.getRight(),
                              iconArea.getBottom(), iconArea.getX(), iconArea.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
            glyph = '!';
            colour = juce::Colour (0x66ff2a00);
        }
        else
        {
            icon.addEllipse (iconArea);
            // Icon types other than warning and info, such as the question icon, end up with the
            // question mark.
            glyph = iconType == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
            // An alpha of 0.4 equals the 0x66 of the warning colour (102 / 255), so both icons let
            // the panel show through equally.
            colour = juce::Colour (0xff00b0b9).withAlpha (0.4f);
        }

        juce::GlyphArrangement arrangement;
        arrangement.addFittedText (alertGlyphFont, juce::String::charToString (glyph), iconArea.getX(), iconArea.getY(),
                                   iconArea.getWidth(), iconArea.getHeight(), juce::Justification::centred, 1);
        // This adds the glyph's outline to the triangle or ellipse already in the path; both are
        // then filled in one go.
        arrangement.createPath (icon);
        // With the even-odd rule the area covered by both shape and glyph is left empty, so the
        // sign appears as a hole through which the panel shows. Non-zero winding could fill it in
        // and hide the sign.
        icon.setUsingNonZeroWinding (false);

        g.setColour (colour);
        g.fillPath (icon);
        iconSpace = iconSize;
    }

    g.setColour (LookColours::lightText);
    textLayout.draw (g, MainLookGeometry::alertTextArea (iconSpace, window.getWidth(), window.getHeight()).toFloat());
}

// The widths depend on the number of buttons alone, not on their captions, so a long caption does
// not widen its button.
juce::Array<int> RavixLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&,
                                                            const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;

    for (int width : MainLookGeometry::alertButtonWidths (buttons.size()))
        widths.add (width);

    return widths;
}

int RavixLookAndFeel::getAlertWindowButtonHeight()
{
    return MainLookGeometry::alertButtonHeight;
}

juce::Font RavixLookAndFeel::getAlertWindowTitleFont()
{
    return fontWithHeight (appBoldFont, 16.0f, 0.1f);
}

juce::Font RavixLookAndFeel::getAlertWindowMessageFont()
{
    return fontWithHeight (appRegularFont, 13.0f, 0.05f);
}

juce::Font RavixLookAndFeel::getAlertWindowFont()
{
    return getAlertWindowMessageFont();
}

// Built from the same values as getTextButtonFont, so menu items and button captions match; change
// both together.
juce::Font RavixLookAndFeel::getPopupMenuFont()
{
    return fontWithHeight (appBoldFont, (float) scaledLength (15.0f), 0.22f);
}

void RavixLookAndFeel::drawCornerResizer (juce::Graphics& g, int, int, bool, bool)
{
    // The window can be resized from its corner, but the corner shows nothing.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0));
    g.fillRect (g.getClipBounds());
}

//==============================================================================
void RavixLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                   int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                   bool drawTitleTextOnLeft)
{
    // Without any area there is nothing to paint, and the font below would get a height of zero.
    if (w * h == 0)
        return;

    g.fillAll (LookColours::panel);

    // This font is used for measuring and is never drawn with. A bar 40 high gives a height of 26,
    // from which the icon size and the width of the window's name follow, and these decide where
    // the icon goes.
    const juce::Font font ((float) h * 0.65f, juce::Font::plain);
    const int textW = (int) std::ceil (font.getStringWidthFloat (window.getName()));
    const auto iconSize = TitleBarGeometry::iconSize (font.getHeight(), icon);
    const auto placement = TitleBarGeometry::titlePlacement (w, titleSpaceX, titleSpaceW, textW, iconSize.iconW,
                                                             drawTitleTextOnLeft);

    // The icon pointer may be null and is dereferenced on the strength of this test, so iconSize
    // has to report a width of 0 when there is no icon.
    if (iconSize.iconW > 0)
    {
        // The icon is dimmed while the window is inactive; the logo below is drawn at full opacity
        // either way.
        g.setOpacity (window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, placement.textX, (h - iconSize.iconH) / 2, iconSize.iconW, iconSize.iconH,
                           juce::RectanglePlacement::centred, false);
    }

    // The logo stands in for the window's name.
    if (logoDrawable != nullptr)
        logoDrawable->drawWithin (g, TitleBarGeometry::logoArea (window.getWidth(), h, windowMaximised == 1),
                                  juce::RectanglePlacement::centred, 1.0f);
}

// Returns a new button that the caller owns. Each button takes two shapes: close and minimise pass
// the same one twice, while maximise passes the square and the restore sign.
juce::Button* RavixLookAndFeel::createDocumentWindowButton (int buttonType)
{
    if (buttonType == juce::DocumentWindow::closeButton)
    {
        const auto cross = crossShape();
        return new RavixLookAndFeel_DocumentWindowButton ("close", LookColours::accent, cross, cross);
    }

    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        juce::Path line;
        // A level bar at half the height of the unit square, as thick as the strokes of the cross.
        line.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, 0.1f);
        return new RavixLookAndFeel_DocumentWindowButton ("minimise", LookColours::accent, line, line);
    }

    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        // The box is lower than it is wide. With the 5 units the stroke adds on each side it
        // covers -5 to 105 across and 5 to 95 down.
        const auto square = strokedWithThickness10 (pathOfRectangle ({ 0.0f, 10.0f, 100.0f, 80.0f }));

        // Two overlapping windows. The rear one is left open: its outline starts at (45, 100),
        // runs round the top left and ends at (100, 45), just where it meets the front box, so no
        // line of it crosses the front.
        juce::Path restore;
        restore.startNewSubPath (45.0f, 100.0f);
        restore.lineTo (0.0f, 100.0f);
        restore.lineTo (0.0f, 0.0f);
        restore.lineTo (100.0f, 0.0f);
        restore.lineTo (100.0f, 45.0f);
        // The last two values are width and height, so the front box reaches from 45 to 145.
        restore.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);

        return new RavixLookAndFeel_DocumentWindowButton ("maximise", LookColours::accent, square,
                                                          strokedWithThickness10 (restore));
    }

    // Other button types have no button in this look.
    return nullptr;
}

//==============================================================================
void RavixLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                        double progress, const juce::String& textToShow)
{
    // The shape of the bar picks the style: 32 x 32 spins, 200 x 20 is a bar. The spinner ignores
    // the progress value.
    if (width == height)
        drawSpinningProgress (g, bar, textToShow);
    else
        drawBarProgress (g, bar, width, height, progress, textToShow);
}

void RavixLookAndFeel::drawSpinningProgress (juce::Graphics& g, juce::ProgressBar& bar, const juce::String& text)
{
    const auto background = bar.findColour (juce::ProgressBar::backgroundColourId);
    const auto foreground = bar.findColour (juce::ProgressBar::foregroundColourId);
    // The inset is half of the 4-pixel stroke, which keeps the ring inside the component. At 32 x
    // 32 the radius is 14 and the stroke's outer edge lies at 16.
    const auto area = bar.getLocalBounds().toFloat().reduced (2.0f);
    // The arc is worked out from the clock, so its speed does not depend on how often the bar is
    // repainted.
    const auto arc = MainLookGeometry::spinnerArc (juce::Time::getMillisecondCounter());
    const auto centre = area.getCentre();
    const float rx = area.getWidth() * 0.5f;
    const float ry = area.getHeight() * 0.5f;

    // A full ring in the background colour forms the track on which the moving arc is laid.
    juce::Path ring;
    ring.addCentredArc (centre.x, centre.y, rx, ry, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
    g.setColour (background);
    g.strokePath (ring, juce::PathStrokeType (4.0f));

    juce::Path spinner;
    spinner.addCentredArc (centre.x, centre.y, rx, ry, 0.0f, juce::degreesToRadians (arc.startDegrees),
                           juce::degreesToRadians (arc.endDegrees), true);
    // The arc's ends change with time, and the whole arc is also turned about the centre; the two
    // motions add up.
    spinner.applyTransform (juce::AffineTransform::rotation (arc.rotationRadians, centre.x, centre.y));
    g.setColour (foreground);
    g.strokePath (spinner, juce::PathStrokeType (4.0f));

    if (text.isNotEmpty())
    {
        g.setColour (bar.findColour (juce::TextButton::textColourOffId));
        g.setFont (juce::Font (12.0f, juce::Font::italic));
        g.drawText (text, area, juce::Justification::centred, false);
    }
}

void RavixLookAndFeel::drawBarProgress (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                        double progress, const juce::String& text)
{
    g.setColour (bar.findColour (juce::ProgressBar::backgroundColourId));
    g.fillRect (0, 0, width, height);

    // A value outside 0 to 1, such as -1, means that the progress is unknown and gets the moving
    // stripes. NaN fails both comparisons and ends up there too.
    if (progress >= 0.0 && progress <= 1.0)
    {
        // Undoes the narrower clip at the end of this block, before the text is drawn.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (0, 0, width, height);
        g.setColour (LookColours::accent);
        g.fillRect (0.0f, 0.0f, MainLookGeometry::barProgressWidth (progress, width), (float) height);
    }
    else
    {
        // The spacing comes from the height, so taller bars get wider stripes, and the offset
        // shifts them with the clock.
        const float spacing = (float) MainLookGeometry::stripeSpacing (height);
        const float offset = (float) MainLookGeometry::stripeOffset (juce::Time::getMillisecondCounter(), height);

        juce::Path stripes;
        // Starting at -offset and running one spacing past the width covers both ends while the
        // stripes move. The test for a positive spacing prevents an endless loop, as x would
        // otherwise not advance.
        for (float x = -offset; spacing > 0.0f && x < (float) width + spacing; x += spacing)
            stripes.addQuadrilateral (x, 0.0f, x + spacing * 0.5f, 0.0f, x, (float) height, x - spacing * 0.5f,
                                      (float) height);

        // An image needs at least one pixel each way, hence the lower limits.
        juce::Image fill (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
        {
            juce::Graphics imageGraphics (fill);
            imageGraphics.fillAll (LookColours::accent);
        }

        // The stripes are filled from a plain accent image at 85 %, so a little of the background
        // shows through.
        g.setTiledImageFill (fill, 0, 0, 0.85f);
        g.fillPath (stripes);
    }

    if (text.isNotEmpty())
    {
        g.setColour (LookColours::lightText);
        // The text takes 60 % of the bar's height: 12 in a bar 20 high.
        g.setFont ((float) height * 0.6f);
        g.drawText (text, 0, 0, width, height, juce::Justification::centred, false);
    }
}

void RavixLookAndFeel::drawStretchableLayoutResizerBar (juce::Graphics& g, int w, int h, bool isVerticalBar, bool, bool)
{
    const auto shapes = MainLookGeometry::resizerBar (w, h, isVerticalBar);

    // The line and the grip come first, since the white ridges have to lie on top of the grip.
    g.setColour (LookColours::accent);
    g.drawLine (shapes.centreLine, 1.0f);
    g.fillRoundedRectangle (shapes.grip, 2.0f);

    g.setColour (juce::Colours::white);
    g.drawLine (shapes.ridge1, 1.0f);
    g.drawLine (shapes.ridge2, 1.0f);
}
