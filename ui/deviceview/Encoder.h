#pragma once

#include "ui/lookandfeel/EncoderLookState.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary encoder of the device picture ("reverbEncoder", "echoEncoder", "pitchEncoder",
// "genderEncoder"). The knob shows the knob position of the selected effect bank; a mouse
// gesture writes it when it ends. The encoder also makes its effect's six bank trees. Reverb and
// echo run 0 … 24; pitch and gender are centred and run -24 … 24.
class Encoder : public juce::Slider,
                public EncoderLookState,
                private juce::Slider::Listener,
                private juce::ValueTree::Listener,
                private juce::AsyncUpdater
{
public:
    Encoder (const juce::String& elementName, juce::ValueTree* modelRoot, bool centred);
    // Parses the built-in styles that new encoders' banks take, on any thread.
    static void parseStylesAhead();
    ~Encoder() override;

    // Moves the knob without telling anyone and without writing the model.
    void setValueSilently (double position);

    // Ring colour 0, 1 or 2 (any other index is 0), kept as the component property "colourN"
    // and, when asked, in the element tree.
    void setEncoderColour (int index, juce::uint32 argb, bool writeToModel);

    bool isShowingDefaultColours() const { return useDefaultColours; }

private:
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void handleAsyncUpdate() override {}

    void createBankTrees();
    juce::ValueTree currentBankTree() const;
    juce::String propertyPrefix() const;
    void applyHardtuneStep();
    void refreshColourFromModel (const juce::Identifier& colourId);
    void applyDefaultColours();

    juce::ValueTree* root;
    juce::ValueTree element, animation, hardtune;
    juce::Identifier valueId, colour0Id, colour1Id, colour2Id, selectedId;
    juce::UndoManager* undoManager = nullptr;
    bool useDefaultColours = false;
    bool updating = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Encoder)
};
