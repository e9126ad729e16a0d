#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A channel fader of the device picture: a vertical fader knob over two columns of 15 lit
// segments, both showing the level setting of the mixer channel the fader is assigned to
// (<name>"listIndex" into FaderLevelSources). A drag sets that level when the mouse is released.
class FaderMeter : public juce::Component,
                   private juce::ValueTree::Listener,
                   private juce::AsyncUpdater,
                   private juce::Slider::Listener
{
public:
    FaderMeter (const juce::String& elementName, juce::ValueTree* model);
    ~FaderMeter() override;

    enum Which
    {
        unlit = 0, // colour0, above the lit segments
        lit = 1 // colour1
    };
    void setMeterColour (Which which, juce::Colour colour, bool writeToModel);
    void refreshColourFromModel (const juce::Identifier& colourProperty);
    void applyDefaultColours (bool turnHue);

    juce::Slider& getSlider() { return slider; }
    // The point (in the meter's coordinates) lies on the fader's knob as drawn.
    bool isOnKnob (juce::Point<int> point);
    int getLitSegmentCount() const { return litSegmentCount; }
    juce::Colour getUnlitColour() const { return unlitColour; }
    juce::Colour getLitColour() const { return litColour; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }

protected:
    void handleAsyncUpdate() override;

private:
    // The event for the slider, moved by the grab offset.
    juce::MouseEvent toSlider (const juce::MouseEvent& e);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Identifier id (const char* suffix) const;
    int listIndex() const;
    // The level of the list index from the model, counted as a change of the list index does.
    void showListedLevel();
    static double sliderPositionOf (const juce::var& level);
    static int segmentsByListIndex (double position);

    juce::ValueTree* model;
    juce::ValueTree element, animation;
    // The element's own properties, named once: the model's every change is compared with them.
    juce::Identifier colour0Id, colour1Id, listIndexId;
    juce::Colour unlitColour { 0xff00ffff }, litColour { juce::Colours::white };
    int litSegmentCount = 0;
    bool rainbow = false;
    bool handling = false;
    // Without a value box from the start: the look and colour set later would make it again.
    juce::Slider slider { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
    // From the point where the knob was grabbed to its centre, while a press that began on it lasts.
    float grabOffset = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaderMeter)
};
