#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The small display above a fader of the full-size device picture: the strip's colour, the
// picture the fader lighting page made for it, and a faint white sheen. During the rainbow
// animations it shows the element's default colour instead of the stored one.
class ScribbleStrip : public juce::Component,
                      public juce::ValueTree::Listener
{
public:
    ScribbleStrip (const juce::String& elementName, juce::ValueTree* modelRoot);
    ~ScribbleStrip() override;

    // The maker the shell registers with the device picture's fader strips; none without a model.
    static std::unique_ptr<juce::Component> makeForFaderStrip (juce::Component* owner, const juce::String& elementName,
                                                               juce::ValueTree* modelRoot);

    void setColour (juce::Colour colour, bool writeToModel);
    // Takes only a bare file name in the application-data folder: profiles name the picture,
    // and a path would let a shared profile open any file or reach any host.
    void loadPicture (const juce::String& fileName);
    void showDefaultColour();
    void showModelColour();

    void paint (juce::Graphics&) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    juce::Colour getStripColour() const noexcept { return stripColour; }
    const juce::Image& getStripPicture() const noexcept { return stripPicture; }

private:
    juce::ValueTree* model;
    juce::ValueTree elementTree;
    juce::ValueTree animationTree;
    juce::Identifier selectedId, colourId, bitmapId;
    bool inNotification = false;
    bool useDefaultColour = false;
    juce::Colour stripColour { 0xff00ffffu };
    juce::Image stripPicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScribbleStrip)
};
