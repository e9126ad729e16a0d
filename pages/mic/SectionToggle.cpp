#include "SectionToggle.h"

#include "ui/lookandfeel/GlobalDrawableButtonLookAndFeel.h"

namespace
{
// The toggle's chevron in a 20 x 20 box, pointing right; the "on" image is its mirror. The
// mirror is drawn as its own path: the button replaces a drawable's transform when it fits it.
std::unique_ptr<juce::Drawable> makeChevron (bool pointingLeft)
{
    const float tip = pointingLeft ? 7.0f : 13.0f, back = pointingLeft ? 13.0f : 7.0f;
    juce::Path chevron;
    chevron.startNewSubPath (back, 4.0f);
    chevron.lineTo (tip, 10.0f);
    chevron.lineTo (back, 16.0f);
    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (chevron);
    drawable->setFill (juce::Colours::transparentBlack);
    drawable->setStrokeFill (juce::Colour (0xff8c8f8e));
    drawable->setStrokeType (juce::PathStrokeType (2.0f));
    return drawable;
}
} // namespace

void SectionToggle::setUp (juce::DrawableButton& toggle, juce::Button::Listener& listener)
{
    const auto right = makeChevron (false);
    const auto left = makeChevron (true);
    toggle.setImages (right.get(), nullptr, nullptr, nullptr, left.get());
    toggle.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0xff3b413f));
    if (auto* look = GlobalDrawableButtonLookAndFeel::getInstance())
        toggle.setLookAndFeel (look);
    toggle.setClickingTogglesState (true);
    toggle.addListener (&listener);
}

void SectionToggle::tearDown (juce::DrawableButton& toggle, juce::Button::Listener& listener)
{
    toggle.removeListener (&listener);
    toggle.setLookAndFeel (nullptr);
}
