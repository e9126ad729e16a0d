#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A sliding on/off switch: a dark track with a knob covering one half. State 1
// puts the knob on the left half, state 0 on the right. A click flips the state,
// slides the knob over 150 ms with the desktop's animator and then tells the
// button listeners; the knob's caption and colour follow when the slide ends.
class TwoStateSwitch : public juce::Button,
                       public juce::ChangeListener
{
public:
    class SwitchIndicator : public juce::Component
    {
    public:
        explicit SwitchIndicator (const juce::String& nameOfComponent);

        void setText (const juce::String& text);
        // which 0: text colour (only stored once built), which 1: fill colour.
        void setColour (juce::Colour colour, int which);
        void setCaptionShown (bool shown);

        const juce::String& getText() const noexcept { return captionText; }
        juce::Colour getFillColour() const noexcept { return fillColour; }
        bool isCaptionShown() const noexcept { return captionShown; }

        void paint (juce::Graphics&) override;
        void resized() override;

        float lineThickness = 2.0f;
        float cornerSize = 0.0f;

    private:
        bool captionShown = true;
        juce::String captionText { "ON" };
        juce::Label captionLabel;
        juce::Colour fillColour { 0xff59b1b6 };
        juce::Colour textColour { 0xff282828 };
        juce::Font captionFont;
    };

    static constexpr int slideMilliseconds = 150;

    explicit TwoStateSwitch (const juce::String& nameOfComponent);
    ~TwoStateSwitch() override;

    // Only 0 and 1 are taken. Without animation the knob stays where it is until
    // the next layout.
    void setSwitchState (int state, bool animate);
    int getSwitchState() const noexcept { return state; }
    void setSideLabels (const juce::String& leftText, const juce::String& rightText);
    void setStateAlpha (int state, float alpha);
    void setLineThicknessAndCornerSize (float thickness, float corner);
    void setStateColour (juce::Colour colour) { stateColours[0] = colour; }
    void setOutlineColour (juce::Colour colour)
    {
        outlineColour = colour;
        repaint();
    }

    // The knob's place for a state, from the track.
    static juce::Rectangle<int> knobPlace (int state, juce::Rectangle<int> track, int margin);
    static juce::Rectangle<int> trackArea (int width, int height, int margin);

    SwitchIndicator& getIndicator() noexcept { return knob; }
    juce::Rectangle<int> getTrack() const noexcept { return track; }
    const juce::Label& getLeftCaption() const noexcept { return leftCaption; }
    const juce::Label& getRightCaption() const noexcept { return rightCaption; }

    void enablementChanged() override;
    void resized() override;
    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void computeKnobPlaces();
    void slideKnobToState();

    juce::Font captionFont;
    juce::Rectangle<int> track;
    float lineThickness = 3.0f;
    float cornerSize = 0.0f;
    int margin = 2;
    int state = 1;
    juce::StringArray captions { "OFF", "ON" };
    float stateAlphas[2] { 0.75f, 1.0f };
    juce::Colour stateColours[2] { juce::Colour (0xff59b1b6), juce::Colour (0xff59b1b6) };
    juce::ComponentAnimator& animator;
    juce::Colour outlineColour { 0xff282828 };
    juce::Colour hoverColour { 0xffd7d7d7 };
    juce::Colour trackColour { 0x7f282828 };
    bool sideLabelsShown = false;
    juce::Label leftCaption, rightCaption;
    juce::Rectangle<int> knobPlaces[2];
    SwitchIndicator knob { "indicator" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoStateSwitch)
};
