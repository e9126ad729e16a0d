#pragma once

#include "CircleComponent.h"
#include "PreviewCircleCursor.h"

#include <memory>

// A hue and saturation wheel: hue by the angle from three o'clock, saturation by the distance
// from the centre. Its picture is drawn once and shared through the framework's image cache;
// a change of radius only rescales it. While the button is held the containing picker follows
// the pointer silently; the release hands the colour to the wheel view.
class ColourWheel : public CircleComponent
{
public:
    // The cache key of the rescaled picture.
    static constexpr int scaledImageHashCode = 3;

    ColourWheel (const juce::String& nameOfComponent, int imageHashCode, float initialRadius);
    ~ColourWheel() override;

    bool hitTest (int x, int y) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void resized() override;

    // The colour under the mouse event being handled; transparent black outside one.
    juce::Colour getColourAtPosition() const;
    // The position of the event being handled, pulled onto the circle.
    juce::Point<int> getClampedPosition() const;

    juce::Colour colourAt (juce::Point<float> position) const;
    juce::Point<int> clampedPosition (juce::Point<float> position) const;

    void updatePreviewCursor (juce::Colour colour);
    // Draws the full-size picture (179 spokes) and puts it into the image cache.
    void renderWheelImage();
    // The full-size picture of a new wheel of that radius, drawn on any thread; drawAhead puts
    // it into the image cache, where the first wheel of that radius finds it made.
    static juce::Image drawPicture (float wheelRadius);
    static void drawAhead (int imageHashCode, float wheelRadius);
    static int pictureSide (float wheelRadius);
    void setRadius (float newRadius);

    const PreviewCircleCursor& getPreviewCursor() const noexcept { return *previewCursor; }
    juce::Colour getSelectedColour() const noexcept { return selectedColour; }
    const juce::Image& getShownImage() const noexcept { return shownImage; }

private:
    class ScopedEvent;
    void chooseColourUnderPointer();

    juce::ImageComponent wheelImage;
    const juce::MouseEvent* currentEvent = nullptr;
    juce::Image renderedImage;
    juce::Image scaledImage;
    juce::Image shownImage;
    std::unique_ptr<PreviewCircleCursor> previewCursor;
    juce::Colour selectedColour;
    int imageHashCode;
    int scaledHashCode = scaledImageHashCode;
    float brightness = 1.0f;
    float alpha = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourWheel)
};
