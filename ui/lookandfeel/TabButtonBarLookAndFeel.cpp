/*
 * Draws tab bars that show icons in place of captions. For each tab drawTabButton trims the
 * caption, asks iconFor for a picture and falls back to laid-out text if there is none; icons are
 * cached by caption, in one map for coloured and one for grey. drawTabAreaBehindFrontButton paints
 * the base line that the front tab's outline meets. Both hand a bar that is not at the top to the
 * V3 look, and both take their shapes from TabBarGeometry at the shared uiScale.
 */
#include "TabButtonBarLookAndFeel.h"

#include "AppFonts.h"
#include "LookColours.h"
#include "LookResources.h"
#include "TabBarGeometry.h"
#include "UiScale.h"

namespace
{
// One row per known caption, with the names of its two image resources. The match is exact and
// case-sensitive, so a renamed tab needs its row changed too or it shows text.
struct TabIcons
{
    const char* caption;
    const char* coloured;
    const char* grey;
};

const TabIcons tabIcons[] = {
    { "PROFILES", "PROFILES_png", "PROFILES_GREY_png" },
    { "SAMPLES", "SAMPLES_png", "SAMPLES_GREY_png" },
    { "PRESETS", "PRESETS_png", "PRESETS_GREY_png" },
    { "MIC", "mic_png", "MIC_GREY_png" },
    { "MIXER", "MIXER_png", "MIXER_GREY_png" },
    { "EFFECTS", "EFFECTS_png", "EFFECTS_GREY_png" },
    { "SAMPLER", "SAMPLER_png", "SAMPLER_GREY_png" },
    { "LIGHTING", "LIGHTING_png", "LIGHTING_GREY_png" },
    { "CONFIGURE", "CONFIGURE_png", "CONFIGURE_GREY_png" },
    { "ROUTING", "ROUTING_png", "ROUTING_GREY_png" },
    { "SYSTEM", "SYSTEM_png", "SYSTEM_GREY_png" },
};
} // namespace

TabButtonBarLookAndFeel::TabButtonBarLookAndFeel() = default;

juce::Image TabButtonBarLookAndFeel::tabIcon (const juce::String& caption, bool coloured)
{
    // Decoded when a tab first shows it: a hidden tab's icons never are.
    auto& icons = coloured ? colouredTabIcons : greyTabIcons;
    if (const auto known = icons.find (caption); known != icons.end())
        return known->second;
    // An unknown caption leaves the icon null, and that null is cached as well, so the table is
    // searched once per caption and colour.
    juce::Image icon;
    for (const auto& names : tabIcons)
        if (caption == names.caption)
            icon = LookResources::image (coloured ? names.coloured : names.grey);
    icons[caption] = icon;
    return icon;
}

int TabButtonBarLookAndFeel::getTabButtonOverlap (int)
{
    return TabBarGeometry::tabOverlap;
}

int TabButtonBarLookAndFeel::getTabButtonBestWidth (juce::TabBarButton&, int)
{
    // Caption and depth are ignored: equal widths are what lets the base line find the front tab
    // by its index.
    return TabBarGeometry::tabWidth (uiScale);
}

juce::Image TabButtonBarLookAndFeel::iconFor (const juce::String& caption, bool front)
{
    // A front tab without a coloured picture shows the grey one; if that is null too,
    // drawTabButton draws text.
    if (front)
        if (const auto coloured = tabIcon (caption, true); coloured.isValid())
            return coloured;

    return tabIcon (caption, false);
}

void TabButtonBarLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                             bool isMouseDown)
{
    auto& bar = button.getTabbedButtonBar();

    if (bar.getOrientation() != juce::TabbedButtonBar::TabsAtTop)
    {
        juce::LookAndFeel_V3::drawTabButton (button, g, isMouseOver, isMouseDown);
        return;
    }

    const auto active = button.getActiveArea();
    const bool front = button.getToggleState();
    const bool first = button.getIndex() == 0;

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0));
    g.fillRect (g.getClipBounds());

    if (front)
    {
        g.setColour (LookColours::accent);
        g.strokePath (TabBarGeometry::frontTabOutline (active.getWidth(), active.getHeight(), first, uiScale),
                      juce::PathStrokeType (TabBarGeometry::outlineThickness (uiScale), juce::PathStrokeType::mitered,
                                            juce::PathStrokeType::butt));
    }

    // A colour set on the bar wins, then one set on this look, then a contrast to the tab's
    // background. Only the text path below uses the result; icons keep their own colours.
    auto captionColour = button.getTabBackgroundColour().contrasting (1.0f);
    if (bar.isColourSpecified (juce::TabbedButtonBar::tabTextColourId))
        captionColour = bar.findColour (juce::TabbedButtonBar::tabTextColourId);
    else if (isColourSpecified (juce::TabbedButtonBar::tabTextColourId))
        captionColour = findColour (juce::TabbedButtonBar::tabTextColourId);

    if (! front)
        captionColour = captionColour.darker (0.4f);

    const auto area = TabBarGeometry::captionArea (button.getTextArea().toFloat(), first, uiScale);
    const auto caption = button.getButtonText().trim();
    const auto icon = iconFor (caption, front);

    if (icon.isValid())
    {
        // Images take the context's opacity, still that of the clear fill on tabs behind.
        g.setOpacity (1.0f);
        const auto iconArea = TabBarGeometry::iconArea (area, uiScale);
        g.drawImageWithin (icon, iconArea.getX(), iconArea.getY(), iconArea.getWidth(), iconArea.getHeight(),
                           juce::RectanglePlacement::centred, false);
        return;
    }

    juce::TextLayout layout;
    makeTabTextLayout (button, area.getWidth(), captionColour, layout);

    // The text is centred on the whole active area, not on the caption area, which is narrower on
    // the first tab.
    const auto centre = juce::Point<int> (active.getX() + active.getWidth() / 2,
                                          active.getY() + active.getHeight() / 2);
    layout.draw (g, juce::Rectangle<float> (area.getWidth(), area.getHeight()).withCentre (centre.toFloat()));
}

void TabButtonBarLookAndFeel::makeTabTextLayout (const juce::TabBarButton& button, float length, juce::Colour colour,
                                                 juce::TextLayout& layout)
{
    auto font = fontWithHeight (appRegularFont, 15.0f, 0.022f);
    // The underline marks keyboard focus on this tab itself.
    font.setUnderline (button.hasKeyboardFocus (false));

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (button.getButtonText().trim(), font, colour);
    layout.createLayout (text, length);
}

void TabButtonBarLookAndFeel::drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h)
{
    if (bar.getOrientation() != juce::TabbedButtonBar::TabsAtTop)
    {
        juce::LookAndFeel_V3::drawTabAreaBehindFrontButton (bar, g, w, h);
        return;
    }

    const int front = bar.getCurrentTabIndex();
    auto* frontButton = bar.getTabButton (front);

    // No current tab: nothing to join the base line to.
    if (frontButton == nullptr)
        return;

    // The step from one tab to the next: a 156 pixel tab less the 16 overlap gives 140.
    const float tw = (float) (frontButton->getWidth() - getTabButtonOverlap (0));
    const auto outline = bar.findColour (juce::TabbedButtonBar::tabOutlineColourId);

    g.setColour (outline);
    g.fillRect (TabBarGeometry::baseLineRight (front, tw, w, h, uiScale));

    const float a1 = (float) scaledLength (1.0f);
    // For tab 2 at a step of 140 the line fades in from about x = 42 and strengthens towards the
    // tab's left edge at 280.
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.15f * (float) front * tw,
                                             (float) h - a1, outline, (float) front * tw, a1, false));
    g.fillRect (TabBarGeometry::baseLineLeft (front, tw, h, uiScale));
}
