/*
 * Draws a toggle in two steps: the box is handed to the look's drawTickBox, so a look can supply
 * its own, and the caption is painted here. Font, colour and both areas come from
 * ButtonLookGeometry by style, with uiScale read at each call. The box itself is an SVG tinted
 * with the accent colour.
 */
#include "TogglePainter.h"

#include "AppFonts.h"
#include "LookColours.h"
#include "LookResources.h"
#include "UiScale.h"

namespace
{
const char* const tickedBoxSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="18" height="18" viewBox="0 0 18 18"><path d=")"
    R"(m16 0h-14c-1.11 0-2 .9-2 2v14c0 1.1.89 2 2 2h14c1.11 0 2-.9 2-2v-14c0-1.1-.89-2-2-2zm-9 14-5-5 1.41-1.41 3.59 3.58 7.59-7.59 1.41 1.42z"/></svg>)";

const char* const emptyBoxSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="18" height="18" viewBox="0 0 18 18"><path d=")"
    R"(m16 2v14h-14v-14zm0-2h-14c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2v-14c0-1.1-.9-2-2-2z"/></svg>)";
} // namespace

void TogglePainter::drawBox (juce::Graphics& g, float x, float y, float w, float h, bool ticked)
{
    auto box = LookResources::drawableFromSvg (ticked ? tickedBoxSvg : emptyBoxSvg);
    if (box == nullptr)
        return;

    // The SVG paths name no fill and so load as black, which is the colour swapped here; giving
    // them a fill would stop the tinting.
    box->replaceColour (juce::Colours::black, LookColours::accent);
    box->drawWithin (g, { x, y, w, h }, juce::RectanglePlacement::centred, 1.0f);
}

juce::Font TogglePainter::captionFont (ButtonLookGeometry::ToggleStyle style)
{
    return fontWithHeight (appRegularFont, ButtonLookGeometry::toggleFontHeight (style, uiScale),
                           ButtonLookGeometry::toggleKerning (style));
}

void TogglePainter::drawToggle (juce::LookAndFeel& look, ButtonLookGeometry::ToggleStyle style, juce::Graphics& g,
                                juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto font = captionFont (style);
    g.setFont (font);

    const int w = button.getWidth(), h = button.getHeight();
    const auto box = ButtonLookGeometry::toggleBoxArea (style, w, h).toFloat();
    look.drawTickBox (g, button, box.getX(), box.getY(), box.getWidth(), box.getHeight(), button.getToggleState(),
                      button.isEnabled(), highlighted, down);

    g.setColour (ButtonLookGeometry::toggleCaptionColour (style));
    // Must follow setColour, which would bring back full opacity. The box is already drawn, so the
    // fading touches just the caption.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // Rounded up so the width passed on is not below the measured one: 41.2 becomes 42.
    const int textWidth = (int) std::ceil (font.getStringWidthFloat (button.getButtonText()));
    g.drawFittedText (button.getButtonText(), ButtonLookGeometry::toggleCaptionArea (style, w, h, textWidth, uiScale),
                      juce::Justification::centredLeft, 1);
}
