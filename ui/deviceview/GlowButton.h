#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A lit button of the device picture (mutes, cough and bleep, pads and banks, effect presets
// and effect buttons). It is bound to the model child named like it: it shows that element's
// colours, off style and state, follows the LED animation mode, and writes its own state when
// pressed. Its creator decides whether a click toggles it and gives it its pictures.
class GlowButton : public juce::Button,
                   private juce::Button::Listener,
                   private juce::ValueTree::Listener
{
public:
    GlowButton (juce::Component* owner, const juce::String& elementName, juce::ValueTree* model);
    // Parses the built-in styles that new effect buttons' banks take, on any thread.
    static void parseStylesAhead();
    ~GlowButton() override;

    // The button picture drawn on top and the shape that lights; masks rebuilt at 0.5.
    void setImages (const juce::Image& basePicture, const juce::Image& glowPicture);
    // The same with pictures that are taken when the button is first drawn (decoding them
    // costs more than the rest of building the device picture).
    using PictureSource = std::function<juce::Image()>;
    void setImages (PictureSource basePicture, PictureSource glowPicture);
    // Both masks from the glow picture in the current colours: a pixel lights when its alpha
    // reaches the threshold. A picture without alpha leaves the masks as they are. They are
    // made when the button is next drawn, so hidden buttons and colours replaced before a
    // paint cost nothing.
    void setGlowMask (float threshold, const juce::Image& glowPicture);
    // Rebuilds the masks at 0.6 when a glow picture is set.
    virtual void setColours (juce::Colour onColour, juce::Colour offColour);

    juce::Colour getOnColour() const { return onColour; }
    juce::Colour getOffColour() const { return offColour; }
    bool isShowingRainbow() const { return rainbow; }

    void resized() override {}

protected:
    using juce::Button::buttonStateChanged;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    juce::ValueTree& getElementTree() { return element; }

private:
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::String text (const char* suffix) const;
    juce::Identifier id (const char* suffix) const;
    void writeInitialProperties();
    void addEffectPresets();
    void showState();
    void deriveColours();
    void applyColours (juce::Colour on, juce::Colour off);
    void applyModelColours();
    void applyDefaultColours (bool turnHue);
    int animationMode() const;
    void makeMasks();
    void takePictures();
    void useGlowPicture (float threshold, const juce::Image& glowPicture);

    juce::Component* owner;
    juce::ValueTree* model;
    juce::ValueTree element, animation;
    juce::Colour onColour { juce::Colours::white }, offColour { 0xff808080 };
    juce::Image basePicture, glowPicture, onMask, offMask;
    PictureSource baseSource, glowSource;
    float maskThreshold = 0.5f;
    bool masksStale = false;
    bool rainbow = false;
    bool handling = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlowButton)
};
