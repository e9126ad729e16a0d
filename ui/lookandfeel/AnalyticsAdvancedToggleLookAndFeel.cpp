/*
 * Passes both toggle hooks of the framework on to TogglePainter, choosing the analytics style for
 * the whole button.
 */
#include "AnalyticsAdvancedToggleLookAndFeel.h"

#include "TogglePainter.h"

void AnalyticsAdvancedToggleLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                           bool highlighted, bool down)
{
    TogglePainter::drawToggle (*this, ButtonLookGeometry::ToggleStyle::analytics, g, button, highlighted, down);
}

void AnalyticsAdvancedToggleLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w,
                                                      float h, bool ticked, bool, bool, bool)
{
    // Only the tick reaches drawBox; the enabled, highlighted and down flags are dropped here.
    TogglePainter::drawBox (g, x, y, w, h, ticked);
}
