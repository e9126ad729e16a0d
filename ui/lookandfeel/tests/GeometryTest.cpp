/*
 * Checks the numbers behind the looks: sizes, rectangles, colours and angles are computed from
 * plain arguments and compared with values worked out beforehand. Nothing is painted, so a failure
 * points at a calculation and not at a drawing call. The tests follow the geometry headers one by
 * one, from scaling and colours through buttons, menus, tabs and file rows to sliders and
 * encoders. Whole pixels and simple fractions are compared exactly, while most angles are given a
 * small tolerance. Since the expected values include the rounding, a change to when or how
 * something is rounded can show up here.
 */
#include "ui/lookandfeel/ButtonLookGeometry.h"
#include "ui/lookandfeel/EncoderGeometry.h"
#include "ui/lookandfeel/FileRowGeometry.h"
#include "ui/lookandfeel/LookColours.h"
#include "ui/lookandfeel/MainLookGeometry.h"
#include "ui/lookandfeel/MenuLookGeometry.h"
#include "ui/lookandfeel/SliderLookGeometry.h"
#include "ui/lookandfeel/TabBarGeometry.h"
#include "ui/lookandfeel/TitleBarGeometry.h"
#include "ui/lookandfeel/UiScale.h"

#include <gtest/gtest.h>

using juce::Rectangle;

// Checks lengths and font point sizes at two scales. The expected points agree with n * scale * 4
// / 3 rounded to a whole number, as in 16 * 4 / 3 = 21.33, which gives 21.
TEST (UiScale, ScaledSizesFollowTheScale)
{
    struct Case
    {
        float scale;
        float n;
        int length;
        float points;
    };
    // At scale 1.5 a size of 13 becomes 19.5. The length rounds to 20, but the points come from
    // the unrounded value: 19.5 * 4 / 3 = 26, whereas 20 * 4 / 3 would round to 27.
    const Case cases[] = {
        { 1.0f, 13.0f, 13, 17.0f }, { 1.5f, 13.0f, 20, 26.0f }, // 19.5 rounds to even
        { 1.0f, 16.0f, 16, 21.0f }, { 1.5f, 16.0f, 24, 32.0f }, { 1.0f, 14.0f, 14, 19.0f },
        { 1.5f, 14.0f, 21, 28.0f }, { 1.0f, 10.0f, 10, 13.0f }, { 1.0f, 11.0f, 11, 15.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (scaledLength (c.n, c.scale), c.length) << c.n << " at " << c.scale;
        EXPECT_EQ (scaledPointSize (c.n, c.scale), c.points) << c.n << " at " << c.scale;
    }
}

TEST (UiScale, ScaleIsDisplayHeightOver1080ButNeverBelowOne)
{
    // 720 / 1080 is about 0.67 and is raised to 1. The next line is the boundary itself, where the
    // quotient is exactly 1.
    EXPECT_FLOAT_EQ (uiScaleForDisplayHeight (720), 1.0f);
    EXPECT_FLOAT_EQ (uiScaleForDisplayHeight (1080), 1.0f);
    EXPECT_FLOAT_EQ (uiScaleForDisplayHeight (1620), 1.5f);
    EXPECT_FLOAT_EQ (uiScaleForDisplayHeight (2160), 2.0f);
}

TEST (LookColours, BaseColourForStateContrastsMostWhenDown)
{
    const juce::Colour thumb (0xff4080c0);
    const auto plain = thumb.withMultipliedSaturation (0.9f);
    // The first flag selects the saturation factor, 0.9 when clear and 1.3 when set. The second
    // flag alone adds a contrast of 0.1; together with the third it is 0.2.
    EXPECT_EQ (baseColourForState (thumb, false, false, false), plain);
    EXPECT_EQ (baseColourForState (thumb, false, true, false), plain.contrasting (0.1f));
    EXPECT_EQ (baseColourForState (thumb, false, true, true), plain.contrasting (0.2f));
    EXPECT_EQ (baseColourForState (thumb, true, false, false), thumb.withMultipliedSaturation (1.3f));
    // Saturation is capped at 1.
    EXPECT_FLOAT_EQ (baseColourForState (juce::Colour (0xffff0000), true, false, false).getSaturation(), 1.0f);
}

TEST (MainLook, TextButtonCaptionIndents)
{
    // 100 × 30 button, font height 15: fontHeight 9, corner 15.
    EXPECT_EQ (MainLookGeometry::textButtonTextArea (100, 30, 15.0f, false, false), Rectangle<int> (9, 4, 82, 22));
    // A 10-high button keeps an indent of 3 (0.3 × 10).
    EXPECT_EQ (MainLookGeometry::textButtonTextArea (100, 10, 15.0f, false, false).getY(), 3);
    // Joined on the left: 2 + 15/4 = 5.
    EXPECT_EQ (MainLookGeometry::textButtonTextArea (100, 30, 15.0f, true, false).getX(), 5);
    // The indents of the two sides use up the 8 pixels, and the result has to be empty.
    EXPECT_TRUE (MainLookGeometry::textButtonTextArea (8, 30, 15.0f, false, false).isEmpty());
}

TEST (MainLook, TextButtonFaceColours)
{
    const juce::Colour face (0xff2d3230);
    const auto base = face.withMultipliedSaturation (0.9f);
    EXPECT_EQ (MainLookGeometry::textButtonFaceColour (face, false, true, false), base);
    EXPECT_EQ (MainLookGeometry::textButtonFaceColour (face, false, true, true), base.brighter (0.4f));
    // With the third argument false, the face gets alpha 0x80, about half of 0xff. The caption
    // colour below is faded to the same alpha, so face and text fade together.
    EXPECT_EQ (MainLookGeometry::textButtonFaceColour (face, false, false, false).getAlpha(), 0x80);
    EXPECT_EQ (MainLookGeometry::buttonTextColour (juce::Colour (0xffd7d7d7), false).getAlpha(), 0x80);
}

TEST (MainLook, AlertButtonsAndIcon)
{
    // A single button is 120 wide; as soon as there are two or more, each gets 90.
    EXPECT_EQ (MainLookGeometry::alertButtonWidths (1), std::vector<int> ({ 120 }));
    EXPECT_EQ (MainLookGeometry::alertButtonWidths (2), std::vector<int> ({ 90, 90 }));
    EXPECT_EQ (MainLookGeometry::alertButtonWidths (3), std::vector<int> ({ 90, 90, 90 }));

    // The three sizes fit three limits: a fixed 130, the first argument plus 20 (80 + 20 = 100),
    // and, when the flag is set, the second argument plus 50 (40 + 50 = 90). The smallest one that
    // applies decides.
    EXPECT_EQ (MainLookGeometry::alertIconSize (200, 40, false), 130);
    EXPECT_EQ (MainLookGeometry::alertIconSize (80, 40, false), 100);
    EXPECT_EQ (MainLookGeometry::alertIconSize (200, 40, true), 90);
    // The icon starts a tenth of its size outside the top left corner, so it is partly cut off on
    // purpose by the negative position.
    EXPECT_EQ (MainLookGeometry::alertIconArea (130), Rectangle<float> (-13.0f, -13.0f, 130.0f, 130.0f));

    // No icon: text from x = 0 at y = 40.
    EXPECT_EQ (MainLookGeometry::alertTextArea (0, 300, 200), Rectangle<int> (0, 40, 300, 150));
}

TEST (MainLook, SpinnerArcGrowsThenShrinks)
{
    struct Case
    {
        juce::uint32 ms;
        float start, end;
    };
    // A full turn takes 3600 ms, so 450 ms is n = 0.125: the start is at 360 * 0.125 = 45 and the
    // end 22.5 further. At 1350 ms the start is at 135, and the end at 135 + 22.5 + 157.5 = 315.
    const Case cases[] = {
        { 0, 0.0f, 22.5f },
        { 450, 45.0f, 67.5f }, // n = 0.125
        { 1350, 135.0f, 157.5f + 157.5f }, // n = 0.375: half of 315 added
    };
    for (const auto& c : cases)
    {
        const auto arc = MainLookGeometry::spinnerArc (c.ms);
        EXPECT_FLOAT_EQ (arc.startDegrees, c.start) << c.ms;
        EXPECT_FLOAT_EQ (arc.endDegrees, c.end) << c.ms;
    }

    // n = 0.5: the end runs 337.5 ahead, the start catches up the whole way.
    const auto half = MainLookGeometry::spinnerArc (1800);
    // In numbers, the end is at 517.5 and the start at 517.5 - 337.5 = 180. The end is allowed to
    // pass 360 and is not wrapped, which keeps it ahead of the start.
    EXPECT_FLOAT_EQ (half.endDegrees, 180.0f + 337.5f);
    EXPECT_FLOAT_EQ (half.startDegrees, half.endDegrees - 22.5f - 315.0f);
    EXPECT_FLOAT_EQ (half.rotationRadians, 0.5f * 2.25f * juce::MathConstants<float>::pi);
}

TEST (MainLook, ProgressBarFillAndStripes)
{
    EXPECT_FLOAT_EQ (MainLookGeometry::barProgressWidth (0.5, 200), 100.0f);
    EXPECT_EQ (MainLookGeometry::stripeSpacing (20), 40);
    // The stripes move one pixel in 15 ms and repeat after the spacing of 40: 15 * 41 ms is 41
    // pixels, and 41 % 40 leaves 1.
    EXPECT_EQ (MainLookGeometry::stripeOffset (15 * 41, 20), 1);
    // A bar of height 0 has a spacing of 0, and taking a remainder by that would be undefined. The
    // result has to be 0.
    EXPECT_EQ (MainLookGeometry::stripeOffset (0, 0), 0);
}

TEST (MainLook, ResizerBarShapes)
{
    // A bar 10 wide and 100 high has its middle at (5, 50). The grip is 6 by 20 around that point,
    // and the ridges run from y = 45 to 55.
    const auto vertical = MainLookGeometry::resizerBar (10, 100, true);
    EXPECT_EQ (vertical.grip, Rectangle<float> (2.0f, 40.0f, 6.0f, 20.0f));
    EXPECT_EQ (vertical.ridge1.getStart(), juce::Point<float> (5.0f, 45.0f));
    EXPECT_EQ (vertical.ridge2.getEnd(), juce::Point<float> (7.0f, 55.0f));

    // The horizontal bar is the same shape with x and y exchanged.
    const auto horizontal = MainLookGeometry::resizerBar (100, 10, false);
    EXPECT_EQ (horizontal.grip, Rectangle<float> (40.0f, 2.0f, 20.0f, 6.0f));
    EXPECT_EQ (horizontal.centreLine.getStart(), juce::Point<float> (0.0f, 5.0f));
}

TEST (TitleBar, TitlePlacementAndLogo)
{
    using TitleBarGeometry::titlePlacement;
    // Centred on the window when it fits in the title space.
    EXPECT_EQ (titlePlacement (400, 10, 300, 100, 0, false).textX, 150);
    // Left-aligned on request; pushed back inside the title space when too far right.
    EXPECT_EQ (titlePlacement (400, 10, 300, 100, 0, true).textX, 10);
    // Centring would give (400 - 80) / 2 = 160, which lies left of the title space starting at
    // 250, so the text begins at 250.
    EXPECT_EQ (titlePlacement (400, 250, 100, 80, 0, false).textX, 250);
    // A text of 500 is cut to the 300 pixels of the title space.
    EXPECT_EQ (titlePlacement (400, 10, 300, 500, 0, false).textW, 300);

    // The logo is centred: (1152 - 120) / 2 = 516 and (30 - 22) / 2 = 4. Setting the flag moves it
    // down by 3 pixels.
    EXPECT_EQ (TitleBarGeometry::logoArea (1152, 30, false), Rectangle<float> (516.0f, 4.0f, 120.0f, 22.0f));
    EXPECT_EQ (TitleBarGeometry::logoArea (1152, 30, true), Rectangle<float> (516.0f, 7.0f, 120.0f, 22.0f));

    // The symbol's square: side = height, centred, 30 % in on each side.
    EXPECT_EQ (TitleBarGeometry::buttonSymbolArea (40, 20), Rectangle<float> (16.0f, 6.0f, 8.0f, 8.0f));
    // Starting from the identity transform, the result is the bare shift.
    EXPECT_EQ (TitleBarGeometry::maximisedButtonTransform ({}), juce::AffineTransform::translation (-3.5f, 7.0f));
}

TEST (MenuLooks, SeparatorItemArrowAndTextBox)
{
    EXPECT_EQ (MenuLookGeometry::menuSeparatorLine ({ 0, 0, 100, 10 }), Rectangle<float> (5.0f, 3.0f, 90.0f, 0.5f));
    EXPECT_EQ (MenuLookGeometry::menuItemTextArea ({ 0, 20, 100, 30 }), Rectangle<int> (5, 25, 90, 20));
    // An inset of 5 on each side would leave 6 - 10 = -4, so width and height stop at 0 and do not
    // turn negative.
    EXPECT_EQ (MenuLookGeometry::menuItemTextArea ({ 0, 0, 6, 6 }), Rectangle<int> (5, 5, 0, 0));

    // The arrow points down. Its top corners are 9 apart, the tip lies midway at 189.5, and its
    // height from 12 to 18 is centred on the box's middle at 15.
    const auto arrow = MenuLookGeometry::comboArrow (200, 30);
    EXPECT_EQ (arrow.a, juce::Point<float> (185.0f, 12.0f));
    EXPECT_EQ (arrow.b, juce::Point<float> (194.0f, 12.0f));
    EXPECT_EQ (arrow.c, juce::Point<float> (189.5f, 18.0f));

    EXPECT_EQ (MenuLookGeometry::comboTextArea (200, 30), Rectangle<int> (1, 1, 185, 28));
    // The thumb is drawn one pixel inside its space on each side: the start of 50 becomes 51, and
    // the length of 40 becomes 38.
    EXPECT_EQ (MenuLookGeometry::scrollbarThumb (0, 0, 10, 200, true, 50, 40), Rectangle<int> (1, 51, 8, 38));
    EXPECT_EQ (MenuLookGeometry::scrollbarThumb (0, 0, 200, 10, false, 50, 40), Rectangle<int> (51, 1, 38, 8));
}

TEST (MenuLooks, TooltipOpensAwayFromTheNearerEdge)
{
    const Rectangle<int> parent (0, 0, 1000, 800);
    // Right half: to the left of the mouse, 12 pixels between tooltip and pointer.
    EXPECT_EQ (MenuLookGeometry::tooltipBounds (100, 20, { 700, 100 }, parent), Rectangle<int> (588, 106, 100, 20));
    // Left half, lower half: to the right and above.
    EXPECT_EQ (MenuLookGeometry::tooltipBounds (100, 20, { 300, 700 }, parent), Rectangle<int> (324, 674, 100, 20));
    // Kept inside the parent area.
    EXPECT_EQ (MenuLookGeometry::tooltipBounds (100, 20, { 990, 100 }, { 900, 0, 100, 800 }).getX(), 900);
}

TEST (TabBar, TabsAndBaseLines)
{
    EXPECT_EQ (TabBarGeometry::tabWidth (1.0f), 156);
    EXPECT_EQ (TabBarGeometry::tabWidth (1.5f), 234);
    EXPECT_FLOAT_EQ (TabBarGeometry::outlineThickness (1.0f), 2.0f);

    // Neighbouring tabs overlap, so the step from one tab to the next is smaller than a tab. The
    // lines expected below belong to a step of 140.
    const float tw = 156.0f - TabBarGeometry::tabOverlap;
    // First tab in front: nothing to its left, the line to its right from tw + 8.
    EXPECT_EQ (TabBarGeometry::baseLineLeft (0, tw, 40, 1.0f).getWidth(), 0);
    EXPECT_EQ (TabBarGeometry::baseLineRight (0, tw, 1000, 40, 1.0f), Rectangle<int> (148, 39, 1000, 1));
    // With the third tab in front, the line covers the two steps before it: 2 * 140 = 280. It sits
    // on the last pixel row, y = 39 of 40.
    EXPECT_EQ (TabBarGeometry::baseLineLeft (2, tw, 40, 1.0f), Rectangle<int> (0, 39, 280, 1));

    // With the flag set, the caption gives up 8 pixels of the tab's 156.
    EXPECT_EQ (TabBarGeometry::captionArea ({ 0, 0, 156, 40 }, true, 1.0f).getWidth(), 148.0f);
    EXPECT_EQ (TabBarGeometry::captionArea ({ 0, 0, 156, 40 }, false, 1.0f).getWidth(), 156.0f);
    // The icon takes half the height, 20 of 40, and is centred at y = 10. The fraction in the x
    // position is dropped.
    EXPECT_EQ (TabBarGeometry::iconArea ({ 0.5f, 0, 148, 40 }, 1.0f), Rectangle<int> (0, 10, 148, 20));

    // The outline starts on the base line and ends at the bottom right corner.
    const auto outline = TabBarGeometry::frontTabOutline (156, 40, false, 1.0f);
    const auto bounds = outline.getBounds();
    EXPECT_FLOAT_EQ (bounds.getX(), 0.0f);
    EXPECT_FLOAT_EQ (bounds.getY(), 0.0f);
    EXPECT_FLOAT_EQ (bounds.getRight(), 156.0f);
    EXPECT_FLOAT_EQ (bounds.getBottom(), 40.0f);
    EXPECT_EQ (outline.getCurrentPosition(), juce::Point<float> (156.0f, 40.0f));
}

TEST (FileRows, ProfileRowTextAndMarker)
{
    // The paths are built with the platform's separator, so the test gives the same results on
    // Windows and elsewhere.
    const auto sep = juce::File::getSeparatorString();
    const auto profile = "Profiles" + sep + "Default.ravix";
    const auto backup = "Profiles" + sep + "Default.ravix.bak";

    EXPECT_TRUE (FileRowGeometry::isLastLoadedProfile (profile, "Default.ravix"));
    // The comparison is by file name, and the folder makes no difference.
    EXPECT_TRUE (FileRowGeometry::isLastLoadedProfile ("Other" + sep + "Default.ravix", "Default.ravix"));
    // The stored name has to match the whole file name: a backup that merely contains it is not
    // the loaded profile.
    EXPECT_FALSE (FileRowGeometry::isLastLoadedProfile (backup, "Default.ravix"));
    // With no stored name, no row may count as loaded.
    EXPECT_FALSE (FileRowGeometry::isLastLoadedProfile (profile, ""));

    // The third argument decides whether the extension is shown: at 200 it is kept, at 300 it is
    // left out. A folder keeps its full name at 300, because a dot there does not start an
    // extension.
    EXPECT_EQ (FileRowGeometry::profileRowText (profile, "Default.ravix", 200, false), "Default.ravix");
    EXPECT_EQ (FileRowGeometry::profileRowText (profile, "Default.ravix", 300, false), "Default");
    EXPECT_EQ (FileRowGeometry::profileRowText (profile, "Profiles.d", 300, true), "Profiles.d");

    // The 16-pixel marker is centred in the row: (30 - 16) / 2 = 7.
    EXPECT_EQ (FileRowGeometry::markerArea (30, 1.0f), Rectangle<float> (16.0f, 7.0f, 16.0f, 16.0f));
    EXPECT_EQ (FileRowGeometry::textIndent (1.5f), 72);
    // An inset of 5 leaves 10 of the height but nothing of the 8-pixel width, which stops at 0.
    EXPECT_EQ (FileRowGeometry::plusMinusArea ({ 0, 0, 8, 20 }, 1.0f), Rectangle<float> (5.0f, 5.0f, 0.0f, 10.0f));
}

// Covers how the row's text and marker follow from the stored path, the stored name and the
// changed flag. The asterisk needs both a match and the flag; the flag alone changes nothing.
TEST (FileRows, MicProfileRowMarksTheLoadedProfile)
{
    const auto sep = juce::File::getSeparatorString();
    const auto path = "Mic" + sep + "Condenser.ravixMicProfile";
    const auto name = juce::String ("Condenser.ravixMicProfile");

    struct Case
    {
        juce::String loadedPath, loadedName;
        bool dirty, isDirectory;
        juce::String text;
        bool marked;
    };
    // A stored path takes precedence over a stored name. In the fourth case the name matches, but
    // the path leads to another folder, so the row stays unmarked even though the flag is set.
    const Case cases[] = {
        { path, "", true, false, "Condenser*", true },
        { path, "", false, false, "Condenser", true },
        { "", name, true, false, "Condenser*", true }, // by name when no full path is stored
        { "Else" + sep + "Condenser.ravixMicProfile", name, true, false, "Condenser", false },
        { "", "", true, false, "Condenser", false },
        { path, "", false, true, name, true }, // a folder row shows the filename argument
    };
    for (const auto& c : cases)
    {
        const auto row = FileRowGeometry::micProfileRow (path, name, c.isDirectory, c.loadedPath, c.loadedName,
                                                         c.dirty);
        EXPECT_EQ (row.text, c.text) << c.loadedPath << " / " << c.loadedName;
        EXPECT_EQ (row.marked, c.marked) << c.loadedPath << " / " << c.loadedName;
    }

    // The dot in the folder name must not be taken for the start of an extension, and a file
    // without one keeps its name.
    EXPECT_EQ (FileRowGeometry::micProfileRow ("Mic.d" + sep + "Plain", "Plain", false, "", "", false).text, "Plain");
}

TEST (ButtonLooks, RoutingTickCircle)
{
    // The circle is a sixth of the width, 60 / 6 = 10, and centred in the cell. The tall cell
    // below gives 30 / 6 = 5 whatever its height.
    EXPECT_EQ (ButtonLookGeometry::routingTickCircle (60, 30), Rectangle<float> (25.0f, 10.0f, 10.0f, 10.0f));
    EXPECT_EQ (ButtonLookGeometry::routingTickCircle (30, 200).getWidth(), 5.0f);
    // Wider than high: the size falls back to a sixth of the height.
    EXPECT_EQ (ButtonLookGeometry::routingTickCircle (60, 6).getWidth(), 1.0f);

    const auto tick = ButtonLookGeometry::routingTickShapeArea ({ 0.0f, 0.0f, 16.0f, 16.0f });
    // The tick is set in by 3.5 at the sides and 4.5 at top and bottom, leaving 16 - 7 = 9 by 16 -
    // 9 = 7.
    EXPECT_EQ (tick, Rectangle<float> (3.5f, 4.5f, 9.0f, 7.0f));
}

TEST (ButtonLooks, CaptionsAndBands)
{
    // 40 × 30 button, text 10 wide at height 18: x = 20 - 5 + 2, y = 15 - 9 - 1.
    EXPECT_EQ (ButtonLookGeometry::centredCaptionArea (40, 30, 10, 18.0f), Rectangle<int> (17, 5, 10, 18));
    // The band lies along the bottom edge. It is 40 high at scale 1 and 60 at scale 1.5, so its
    // top rises from 60 to 40.
    EXPECT_EQ (ButtonLookGeometry::drawableTextBand (100, 100, 1.0f), Rectangle<int> (0, 60, 100, 40));
    EXPECT_EQ (ButtonLookGeometry::drawableTextBand (100, 100, 1.5f), Rectangle<int> (0, 40, 100, 60));
}

TEST (ButtonLooks, ToggleLayoutsPerStyle)
{
    using Style = ButtonLookGeometry::ToggleStyle;
    const int h = 20, tw = 50;

    // The box is a square with the height of the button. Its caption starts 8 pixels to the right
    // of it, at 28.
    EXPECT_EQ (ButtonLookGeometry::toggleBoxArea (Style::alternate, 200, h), Rectangle<int> (0, 0, 20, 20));
    EXPECT_EQ (ButtonLookGeometry::toggleCaptionArea (Style::alternate, 200, h, tw, 1.0f),
               Rectangle<int> (28, 0, 50, 20));

    // This style is mirrored: the box is at the right edge, 200 - 20 = 180, and the caption runs
    // from 0 to 176, stopping 4 pixels before it.
    EXPECT_EQ (ButtonLookGeometry::toggleBoxArea (Style::leftAlternate, 200, h), Rectangle<int> (180, 0, 20, 20));
    EXPECT_EQ (ButtonLookGeometry::toggleCaptionArea (Style::leftAlternate, 200, h, tw, 1.0f),
               Rectangle<int> (0, 0, 176, 20));

    // W = tw + H + 16: the caption starts at H + 16; each further pixel moves it half a pixel.
    const int w = tw + h + 16;
    EXPECT_EQ (ButtonLookGeometry::toggleCaptionArea (Style::analytics, w, h, tw, 1.0f).getX(), h + 16);
    // Ten extra pixels move the caption by five, while the box stays at the left edge, as the next
    // line but one checks.
    EXPECT_EQ (ButtonLookGeometry::toggleCaptionArea (Style::analytics, w + 10, h, tw, 1.0f).getX(), h + 16 + 5);
    EXPECT_EQ (ButtonLookGeometry::toggleBoxArea (Style::analytics, w + 10, h).getX(), 0);

    // A caption wider than the room beside the box is given that room and no more.
    EXPECT_EQ (ButtonLookGeometry::toggleCaptionArea (Style::analytics, w - 10, h, tw, 1.0f),
               Rectangle<int> (h + 16, 0, tw - 10, h));
    // The caption starts at 28, so 60 - 28 = 32 pixels are left for a text that wants 50.
    EXPECT_EQ (ButtonLookGeometry::toggleCaptionArea (Style::alternate, 60, h, tw, 1.0f),
               Rectangle<int> (28, 0, 32, 20));

    EXPECT_EQ (ButtonLookGeometry::toggleFontHeight (Style::leftAlternate, 1.0f), 13.0f);
    EXPECT_EQ (ButtonLookGeometry::toggleFontHeight (Style::analytics, 1.0f), 15.0f);
    EXPECT_EQ (ButtonLookGeometry::toggleFontHeight (Style::alternate, 1.5f), 11.0f);
    EXPECT_EQ (ButtonLookGeometry::toggleCaptionColour (Style::analytics), juce::Colour (0xff8c8f8e));
}

TEST (SliderLooks, ThumbsAndCaps)
{
    EXPECT_EQ (SliderLookGeometry::settingsThumbRadius (1.0f), 16);
    EXPECT_EQ (SliderLookGeometry::settingsThumbRadius (1.5f), 24);

    EXPECT_EQ (SliderLookGeometry::faderThumbRadius (true, 62, 300), 37);
    // The low fader gets a smaller radius than the 40-pixel one below it, so the thumb shrinks
    // when there is little height.
    EXPECT_EQ (SliderLookGeometry::faderThumbRadius (false, 200, 10), 7);
    EXPECT_EQ (SliderLookGeometry::faderThumbRadius (false, 200, 40), 9);
    // A 62-wide fader: a 35 × 70 cap whose top is 35 above the value.
    EXPECT_EQ (SliderLookGeometry::faderCapArea (0, 62, 100.7f, 37), Rectangle<int> (14, 65, 35, 70));

    // The thumb is centred on the value. Half of 17 is 8 in whole pixels, so x = 20 - 8 = 12 and y
    // = 100 - 8 = 92. Rounding 100.9 up first would give 93.
    EXPECT_EQ (SliderLookGeometry::verticalThumb (0, 40, 100.9f, 17), Rectangle<int> (12, 92, 17, 17));
    EXPECT_EQ (SliderLookGeometry::horizontalThumb (0, 40, 100.9f, 15), Rectangle<int> (93, 13, 15, 15));
    // This variant rests its lower edge on the value instead: 100 - 17 = 83.
    EXPECT_EQ (SliderLookGeometry::thumbAboveValue (0, 40, 100.0f, 17), Rectangle<int> (12, 83, 17, 17));
}

TEST (SliderLooks, TracksAndFields)
{
    const auto vertical = SliderLookGeometry::verticalTrack (0, 17, 40, 200, 100.0f, 16);
    EXPECT_EQ (vertical.back, Rectangle<float> (19.0f, 17.0f - 6.8f, 2.0f, 200.0f));
    // The filled part is as long as the way from the start of the track to the value, 100 - 17 =
    // 83. It is wider than the track behind it, 4 against 2; in the horizontal layout the back is
    // the thicker one.
    EXPECT_EQ (vertical.front, Rectangle<float> (18.0f, 8.5f, 4.0f, 83.0f));

    const auto horizontal = SliderLookGeometry::horizontalTrack (17, 0, 200, 20, 100.0f, 16);
    EXPECT_EQ (horizontal.back, Rectangle<float> (17.0f, 8.0f, 200.0f, 4.0f));
    EXPECT_EQ (horizontal.front, Rectangle<float> (17.0f, 9.0f, 83.0f, 2.0f));

    EXPECT_EQ (SliderLookGeometry::valueStrip (40, 200, 20), Rectangle<int> (0, 180, 40, 20));
    // With a text box height of 0, the field takes the whole slider.
    EXPECT_EQ (SliderLookGeometry::sliderField (40, 200, 0), Rectangle<int> (0, 0, 40, 200));
}

// Covers the encoder that starts at one end. Its positions from 0 to 1 stand for the values 0 to
// 24, and the angle moves in steps of 0.392699, an eighth of pi.
TEST (Encoder, UnipolarDetents)
{
    const auto steps = EncoderGeometry::makePositionToStep();
    const float start = 1.2f * juce::MathConstants<float>::pi;

    struct Case
    {
        float position;
        float angle;
    };
    // The second position lies just below 1 / 24 and must still give the start angle. Value 12
    // gives 3.769912 + 6 * 0.392699 = 6.126106, and value 23 already reaches the last step, the
    // same as position 1.
    const Case cases[] = {
        { 0.0f, start },
        { 0.041665f, start },
        { 1.0f / 24.0f, 3.76991153f + 0.392699f }, // value 1 is step 1
        { 0.5f, 6.126106f }, // value 12, step 6
        { 23.0f / 24.0f, 8.482300f }, // value 23, step 12
        { 1.0f, 8.482300f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (EncoderGeometry::unipolarDetentAngle (steps, c.position, start), c.angle, 1.0e-5) << c.position;

    const auto arcs = EncoderGeometry::valueArcs (false, steps, 1.0f, start, 2.8f * juce::MathConstants<float>::pi,
                                                  juce::Colours::red, juce::Colours::green, juce::Colours::white);
    ASSERT_EQ (arcs.size(), 3u);
    // The last step is at 8.482300 and the marker is one step long, which ends at 8.874999. The
    // end angle passed in is 2.8 * pi, about 8.7965.
    EXPECT_NEAR (arcs[1].to, 8.874999f, 1.0e-5); // the marker runs past the end angle
    EXPECT_EQ (arcs[0].colour, juce::Colours::green);
    EXPECT_EQ (arcs[2].colour, juce::Colours::red);

    const auto atStart = EncoderGeometry::valueArcs (false, steps, 0.0f, start, 2.8f * juce::MathConstants<float>::pi,
                                                     juce::Colours::red, juce::Colours::green, juce::Colours::white);
    // At position 0 the first arc has no length but remains in the list, so the marker is still
    // found at index 1.
    EXPECT_EQ (atStart[0].from, atStart[0].to);
    EXPECT_NEAR (atStart[1].to, start + 0.392699f, 1.0e-6);
}

// Covers the encoder that turns both ways from its centre. Values from -24 to 24 are mapped to
// positions from 0 to 1, with 0 at position 0.5.
TEST (Encoder, CentredDetents)
{
    const auto angles = EncoderGeometry::makePositionToAngle();

    struct Case
    {
        int value;
        float angle;
    };
    // Values 1 and 4 share one angle and 5 is a step further: 6.710606 + 0.392699 = 7.103305. The
    // negative side has the same step size, but its first angle is nearer to the centre: 0.327606
    // away from 6.183, against 0.527606 on the positive side.
    const Case cases[] = {
        { 0, 6.183f },     { 1, 6.710606f },  { 4, 6.710606f },  { 5, 7.103305f },   { -1, 5.855394f },
        { -4, 5.855394f }, { -5, 5.462695f }, { 24, 8.674101f }, { -24, 3.891899f },
    };
    for (const auto& c : cases)
    {
        const float position = (float) (c.value + 24) / 48.0f;
        EXPECT_NEAR (EncoderGeometry::centredDetentAngle (angles, position), c.angle, 1.0e-6) << c.value;
    }

    const auto centre = EncoderGeometry::valueArcs (true, angles, 0.5f, 0.0f, 0.0f, juce::Colours::red,
                                                    juce::Colours::green, juce::Colours::white);
    // The centre yields two arcs where the other encoder had three. The first spans 0.2 from
    // 6.183, and the second ends one step after 6.183, at 6.575699. The start and end angles are
    // passed as 0 and do not show up in the results.
    ASSERT_EQ (centre.size(), 2u);
    EXPECT_FLOAT_EQ (centre[0].from, 6.183f);
    EXPECT_FLOAT_EQ (centre[0].to, 6.383f);
    EXPECT_NEAR (centre[1].to, 6.575699f, 1.0e-6);

    const auto right = EncoderGeometry::valueArcs (true, angles, 25.0f / 48.0f, 0.0f, 0.0f, juce::Colours::red,
                                                   juce::Colours::green, juce::Colours::white);
    // Position 25 / 48 is the value 1. The arc runs from the centre angle up to the detent, in the
    // first colour passed.
    EXPECT_FLOAT_EQ (right[0].from, 6.183f);
    EXPECT_FLOAT_EQ (right[0].to, 6.710606f);
    EXPECT_EQ (right[0].colour, juce::Colours::red);

    const auto left = EncoderGeometry::valueArcs (true, angles, 23.0f / 48.0f, 0.0f, 0.0f, juce::Colours::red,
                                                  juce::Colours::green, juce::Colours::white);
    // Position 23 / 48 is the value -1. The arc starts at the detent and runs to 6.383, the far
    // edge of the centre arc, in the second colour.
    EXPECT_FLOAT_EQ (left[0].from, 5.855394f);
    EXPECT_FLOAT_EQ (left[0].to, 6.383f);
    EXPECT_EQ (left[0].colour, juce::Colours::green);
}

TEST (Encoder, SkinsAndKnob)
{
    // The match ignores case but needs the whole word: "whitish" below falls back to the other
    // skin, as do the empty name and "silver".
    for (const char* white : { "white", "WHITE", "White", "wHiTe" })
        EXPECT_STREQ (EncoderGeometry::skinFor (white).ringPicture, "rotary_encoder_ring_white_png") << white;

    for (const char* black : { "", "black", "whitish", "silver" })
    {
        const auto skin = EncoderGeometry::skinFor (black);
        EXPECT_STREQ (skin.knobPicture, "rotary_encoder_knob_png") << black;
        EXPECT_EQ (skin.marker, juce::Colour (0xffffffff));
    }

    EXPECT_EQ (EncoderGeometry::skinFor ("white").marker, juce::Colour (0xff555555));
    // With the first flag clear, the disc is a half-transparent grey whatever the colour passed
    // in. Otherwise the colour is kept and its alpha replaced: 0xff with the second flag set, 0xb3
    // (about 70 %) without it.
    EXPECT_EQ (EncoderGeometry::knobDiscColour (juce::Colour (0x00123456), false, true), juce::Colour (0x80808080));
    EXPECT_EQ (EncoderGeometry::knobDiscColour (juce::Colour (0x00123456), true, true), juce::Colour (0xff123456));
    EXPECT_EQ (EncoderGeometry::knobDiscColour (juce::Colour (0x00123456), true, false), juce::Colour (0xb3123456));
    // The shorter side counts: half of 81 is 40 in whole pixels, and 2 less gives 38.
    EXPECT_EQ (EncoderGeometry::ringRadius (81, 100), 38);
    EXPECT_FLOAT_EQ (EncoderGeometry::knobRotation (true, 5.0f), 5.0f - 3.13f);
    EXPECT_FLOAT_EQ (EncoderGeometry::knobRotation (false, 5.0f), 5.0f - 2.22f);
}
