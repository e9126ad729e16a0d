/*
 * Places the button's image from its size, edge indent and style, with the arithmetic in a static
 * method that needs no button.
 */
#include "GlobalSettingsDrawableButton.h"

#include "ui/lookandfeel/UiScale.h"

GlobalSettingsDrawableButton::GlobalSettingsDrawableButton (const juce::String& name, ButtonStyle buttonStyle)
    : juce::DrawableButton (name, buttonStyle)
{}

juce::Rectangle<float> GlobalSettingsDrawableButton::imageArea (int width, int height, int indent,
                                                                ButtonStyle buttonStyle)
{
    if (buttonStyle == ImageStretched)
        return { 0.0f, 0.0f, (float) width, (float) height };

    // The indent takes at most 30% of a side: width 100 with indent 40 gives 30, leaving 40 for
    // the image.
    auto indentX = juce::jmin (indent, juce::roundToInt ((float) width * 0.3f));
    auto indentY = juce::jmin (indent, juce::roundToInt ((float) height * 0.3f));

    if (buttonStyle == ImageOnButtonBackground)
    {
        // Here the indent is at least a quarter of the side: width 100 with indent 10 gives 25,
        // leaving 50.
        indentX = juce::jmax (width / 4, indentX);
        indentY = juce::jmax (height / 4, indentY);
    }

    auto imageHeight = height;

    if (buttonStyle == ImageAboveTextLabel)
        imageHeight -= scaledLength (40.0f);

    // A button smaller than its indents and caption gets an empty image area, not a negative size.
    return { (float) indentX, (float) indentY, (float) juce::jmax (width - 2 * indentX, 0),
             (float) juce::jmax (imageHeight - 2 * indentY, 0) };
}

juce::Rectangle<float> GlobalSettingsDrawableButton::getImageBounds() const
{
    return imageArea (getWidth(), getHeight(), getEdgeIndent(), getStyle());
}
