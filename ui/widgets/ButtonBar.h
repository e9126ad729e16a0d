#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// A strip of shared buttons of equal width on a dark background. When the bar
// goes, its parent (if it listens to the buttons) stops listening to them, as
// the buttons may outlive the bar.
class ButtonBar : public juce::Component
{
public:
    ButtonBar (int orientation, int gap, int margin);
    ~ButtonBar() override;

    void addButton (std::shared_ptr<juce::Button> button);
    std::shared_ptr<juce::Button> getButton (int index) const;
    int getNumButtons() const noexcept { return (int) buttons.size(); }
    void setBackgroundColour (juce::Colour colour);

    // Button i of n in a row across the given size.
    static juce::Rectangle<int> buttonBounds (int index, int count, int width, int height, int gap, int margin);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int orientation, gap, margin;
    int buttonWidth = 0, buttonHeight = 0;
    juce::Colour backgroundColour { 0xff252927 };
    std::vector<std::shared_ptr<juce::Button>> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonBar)
};
