/*
 * Turns pointer positions into colours and shows them on a picture of the same colour circle. The
 * picture comes from the image cache or is drawn once, and later radii get rescaled copies. A
 * mouse callback that needs a colour publishes its event through ScopedEvent, and the look-ups
 * read the position from there. Press and drag store the colour and pass it silently to the
 * picker; the release passes the stored colour to the wheel view. A new radius must be set before
 * the bounds, because resized() works from the radius and not from the component's size.
 */
#include "ColourWheel.h"

#include "ColourSelectionManager.h"
#include "ColourWheelContentComponent.h"

#include "ui/lookandfeel/UiScale.h"

#include <cmath>

// Makes the event reachable from the colour look-ups for the length of one mouse callback.
class ColourWheel::ScopedEvent
{
public:
    ScopedEvent (ColourWheel& w, const juce::MouseEvent& e) : wheel (w) { wheel.currentEvent = &e; }
    // Runs on every way out of the callback; the event belongs to the caller, so a kept pointer
    // would dangle.
    ~ScopedEvent() { wheel.currentEvent = nullptr; }

private:
    ColourWheel& wheel;
};

ColourWheel::ColourWheel (const juce::String& nameOfComponent, int hashCode, float initialRadius)
    : CircleComponent (nameOfComponent, initialRadius), wheelImage (juce::String()), imageHashCode (hashCode)
{
    wheelImage.setImagePlacement (juce::RectanglePlacement::centred);
    renderedImage = juce::ImageCache::getFromHashCode (imageHashCode);
    // A picture drawn ahead for another radius is no picture of this wheel.
    if (renderedImage.getWidth() != pictureSide (radius))
        renderedImage = {};

    previewCursor = std::make_unique<PreviewCircleCursor> ("previewCursor", radius / 2.0f, *this);
    previewCursor->setBufferedToImage (true);
    const auto cursorSide = juce::roundToInt (radius + previewCursor->outlineThickness);
    previewCursor->setBounds (0, 0, cursorSide, cursorSide);
    previewCursor->setAlwaysOnTop (true);
    // Without this the disc near the pointer would take mouse events meant for the wheel.
    previewCursor->setInterceptsMouseClicks (false, false);
    previewCursor->setOutlineColour (juce::Colour (0xff252927));
    previewCursor->setFillColour (juce::Colours::white);

    if (! renderedImage.isValid())
        renderWheelImage();

    shownImage = renderedImage;
    wheelImage.setImage (renderedImage);

    addAndMakeVisible (wheelImage);
    addChildComponent (*previewCursor);
    previewCursor->toFront (false);
    wheelImage.setInterceptsMouseClicks (false, false);
}

ColourWheel::~ColourWheel()
{
    removeChildComponent (previewCursor.get());
}

int ColourWheel::pictureSide (float wheelRadius)
{
    // At least one pixel, so a missing cache entry, whose width is zero, never passes for a
    // matching picture.
    return juce::jmax (1, juce::roundToInt (2.0f * wheelRadius));
}

juce::Image ColourWheel::drawPicture (float wheelRadius)
{
    // A new wheel's circle, centred in its square; hue by the angle over a full turn, at full
    // brightness and opaque.
    const auto side = pictureSide (wheelRadius);
    juce::Image picture (juce::Image::ARGB, side, side, true);
    juce::Graphics g (picture);
    const juce::Point<float> centre (wheelRadius, wheelRadius);
    const auto turn = 360.0f;

    // The last spoke stands at 356 degrees, which makes 179. At a radius of 50 spokes two degrees
    // apart are about 1.7 pixels apart at the rim, so strokes this wide overlap and leave no gaps.
    for (float a = 0.0f; a < turn - 2.0f; a += 2.0f)
    {
        const auto end = pointFromPolar (centre, wheelRadius, a).toFloat();
        const auto hue = a / turn;
        g.setGradientFill (juce::ColourGradient (juce::Colour (hue, 0.0f, 1.0f, 1.0f), centre,
                                                 juce::Colour (hue, 1.0f, 1.0f, 1.0f), end, false));
        juce::Path spoke;
        spoke.addLineSegment ({ centre, end }, 1.0f);
        g.strokePath (spoke, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
    }

    // A wide ring in the background colour trims the spokes' square ends to a clean rim.
    g.setColour (juce::Colour (0xff353937));
    // For a radius of 50 the ring's line runs at 52 and, five wide, covers 49.5 to 54.5 from the
    // centre, so it shaves only half a pixel off the circle.
    const auto ring = 2.0f * wheelRadius + 4.0f;
    juce::Path rim;
    rim.addEllipse (centre.x - ring / 2.0f, centre.y - ring / 2.0f, ring, ring);
    g.strokePath (rim, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    return picture;
}

void ColourWheel::drawAhead (int imageHashCode, float wheelRadius)
{
    if (juce::ImageCache::getFromHashCode (imageHashCode).getWidth() != pictureSide (wheelRadius))
        juce::ImageCache::addImageToCache (drawPicture (wheelRadius), imageHashCode);
}

void ColourWheel::renderWheelImage()
{
    renderedImage = drawPicture (radius);
    juce::ImageCache::addImageToCache (renderedImage, imageHashCode);
}

void ColourWheel::setRadius (float newRadius)
{
    CircleComponent::setRadius (newRadius);

    auto& disc = *previewCursor;
    disc.setRadius (newRadius / 2.0f);
    disc.centreX = disc.centreY = disc.radius;
    disc.outlineThickness = (float) scaledLength (3.0f);
    const auto cursorSide = juce::roundToInt (2.0f * disc.radius + disc.outlineThickness);
    disc.setBounds (0, 0, cursorSide, cursorSide);

    const auto side = juce::roundToInt (2.0f * radius);
    // Scaling starts from the drawn picture and not from the last scaled one, so repeated changes
    // of radius do not add up to a blur.
    if (side > 0 && renderedImage.isValid())
        scaledImage = renderedImage.rescaled (side, side, juce::Graphics::highResamplingQuality);

    if (scaledImage.isValid() && side > 0)
    {
        juce::ImageCache::addImageToCache (scaledImage, scaledHashCode);
        shownImage = scaledImage;
        wheelImage.setImage (scaledImage);
    }
}

void ColourWheel::resized()
{
    const auto side = juce::roundToInt (2.0f * radius);
    wheelImage.setBounds (0, 0, side, side);
    centreX = centreY = radius;
}

bool ColourWheel::hitTest (int x, int y)
{
    // The corners of the square do not count as the wheel: with a radius of 50 the point 5, 5 lies
    // about 64 from the centre.
    return getPolarPosition ((float) x, (float) y).distance <= radius;
}

juce::Colour ColourWheel::colourAt (juce::Point<float> position) const
{
    const auto polar = getPolarPosition (position.x, position.y);
    // A drag can leave the circle, so saturation stops at one: with a radius of 50, distance 25
    // gives 0.5 and 80 gives 1. A radius of zero gives no saturation instead of a division by
    // zero.
    const auto saturation = juce::jmin (1.0f, radius > 0.0f ? polar.distance / radius : 0.0f);
    // The factor just under 256 spreads the range over 0 to 255 after truncation; 0.5 becomes 127.
    const auto alphaByte = alpha <= 0.0f ? 0 : alpha >= 1.0f ? 255 : (int) (alpha * 255.996f);
    return juce::Colour (polar.angle / fullTurn, saturation, brightness, (juce::uint8) alphaByte);
}

juce::Point<int> ColourWheel::clampedPosition (juce::Point<float> position) const
{
    const auto polar = getPolarPosition (position.x, position.y);
    return getPointFromPolar (juce::jmin (polar.distance, radius), polar.angle);
}

juce::Colour ColourWheel::getColourAtPosition() const
{
    return currentEvent != nullptr ? colourAt (currentEvent->position) : juce::Colours::transparentBlack;
}

juce::Point<int> ColourWheel::getClampedPosition() const
{
    return currentEvent != nullptr ? clampedPosition (currentEvent->position)
                                   : juce::Point<int> ((int) centreX, (int) centreY);
}

void ColourWheel::updatePreviewCursor (juce::Colour colour)
{
    auto& disc = *previewCursor;
    disc.setFillColour (colour);
    // Needs a ScopedEvent in the caller; without one the disc would be placed from the wheel's
    // centre.
    const auto p = getClampedPosition().toFloat();
    disc.setTopLeftPosition ((int) (p.x - 0.5f * disc.centreX), (int) (p.y - 0.5f * disc.centreY));
    disc.repaint();
}

void ColourWheel::mouseEnter (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const ScopedEvent scope (*this, e);
    setMouseCursor (juce::MouseCursor::NoCursor);
    updatePreviewCursor (getColourAtPosition());
    previewCursor->setVisible (true);
}

void ColourWheel::mouseMove (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const ScopedEvent scope (*this, e);
    updatePreviewCursor (getColourAtPosition());
}

void ColourWheel::chooseColourUnderPointer()
{
    // Kept for mouseUp, which reports this colour and not the one at its own position, so the
    // recent colours get what the picker last showed.
    selectedColour = getColourAtPosition();

    if (auto* picker = findParentComponentOfClass<ColourSelectionManager>())
        picker->setColour (selectedColour, false);
}

void ColourWheel::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const ScopedEvent scope (*this, e);
    chooseColourUnderPointer();
}

void ColourWheel::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const ScopedEvent scope (*this, e);
    chooseColourUnderPointer();
    updatePreviewCursor (selectedColour);
}

void ColourWheel::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const ScopedEvent scope (*this, e);

    // The picker already holds the colour from the press or the last drag, so the view only has to
    // record and announce it.
    if (auto* view = findParentComponentOfClass<ColourWheelContentComponent>())
        view->wheelGestureEnded (selectedColour);
}

void ColourWheel::mouseExit (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    setMouseCursor (juce::MouseCursor::NormalCursor);
    previewCursor->setVisible (false);
}
