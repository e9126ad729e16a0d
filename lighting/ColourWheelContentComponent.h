#pragma once

#include "ColourWheel.h"

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/ColourPalette.h"
#include "ui/widgets/RectangularColouredButton.h"

// The wheel view of a colour picker: the wheel and a row of five swatches with the most recent
// colours, topped up with predefined ones. Its change message means that the user released the
// mouse after choosing on the wheel.
class ColourWheelContentComponent : public juce::Component,
                                    public juce::ChangeBroadcaster,
                                    public InteractiveDeviceImageConsumer,
                                    public juce::Button::Listener,
                                    public juce::ChangeListener
{
public:
    // The cache key of the full-size wheel picture that every picker shares.
    static constexpr int wheelImageHashCode = 13;
    // The radius of a new picker's wheel at the current interface scale.
    static float wheelRadius();
    static constexpr int swatchCount = 5;

    ColourWheelContentComponent (const juce::String& nameOfComponent, ColourPalette* recentColours,
                                 ColourPalette* predefinedColours);
    ~ColourWheelContentComponent() override;

    void createSwatches();
    void refreshSwatches();
    // The wheel's release: the colour goes to the recent colours and the view announces it.
    void wheelGestureEnded (juce::Colour colour);

    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void resized() override;
    void paint (juce::Graphics&) override {}
    void layoutWheel();

    ColourWheel& getWheel() noexcept { return *wheel; }
    RectangularColouredButton& getSwatch (int index) { return *primarySwatches[index]; }

private:
    std::unique_ptr<ColourWheel> wheel;
    ColourPalette* recentPalette;
    ColourPalette* predefinedPalette;
    juce::OwnedArray<RectangularColouredButton> primarySwatches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourWheelContentComponent)
};
