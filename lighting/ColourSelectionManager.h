#pragma once

#include "ColourSelectionContentComponent.h"
#include "ColourWheelColourSelectionToggle.h"
#include "ColourWheelContentComponent.h"

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/ColourPalette.h"

// The colour picker every lighting page embeds once per colour it edits: a title, the wheel
// view or the swatch view, a preview of the current colour, a field of six hexadecimal digits
// and the toggle between the views. Every colour the user picks becomes current, reaches the
// owner as a change message and goes first in the recent colours.
class ColourSelectionManager : public juce::Component,
                               public juce::ChangeBroadcaster,
                               public juce::TextEditor::Listener,
                               public InteractiveDeviceImageConsumer,
                               public juce::Button::Listener,
                               public juce::ChangeListener
{
public:
    ColourSelectionManager (const juce::String& nameOfComponent, const juce::String& title,
                            ColourPalette* recentColours, ColourPalette* predefinedColours);
    ~ColourSelectionManager() override;

    // Shows the colour; with notify the owner hears of it.
    void setColour (juce::Colour colour, bool notify);
    juce::Colour getColour() const noexcept { return currentColour; }
    void setTitleTooltip (const juce::String& text);

    // What the hexadecimal field shows for a colour: its six red, green and blue digits, or
    // nothing (the field then reads "NONE") for the fully transparent "no colour".
    static juce::String hexFieldText (juce::Colour colour);
    // The opaque colour an entry of up to six digits stands for; the digits fill from the left.
    static juce::Colour colourFromHexEntry (const juce::String& digits);

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::TextEditor& getHexField() noexcept { return hexField; }
    juce::Rectangle<int> getPreviewArea() const noexcept { return previewArea; }
    ColourSelectionContentComponent& getSwatchView();
    ColourWheelContentComponent& getWheelView() noexcept { return *wheelView; }
    ColourWheelColourSelectionToggle& getViewToggle() noexcept { return *viewToggle; }

private:
    juce::String name;
    juce::Label titleLabel;
    juce::TextEditor hexField;
    juce::Rectangle<int> previewArea;
    juce::Colour currentColour;
    ColourPalette* recentPalette;
    ColourPalette* predefinedPalette;
    // Made when it is first asked for (the toggle's first click): the wheel shows first.
    std::unique_ptr<ColourSelectionContentComponent> swatchView;
    std::unique_ptr<ColourWheelContentComponent> wheelView;
    std::unique_ptr<ColourWheelColourSelectionToggle> viewToggle;
    // The palette's last dropped colour as this picker last saw it; only a new one is taken
    // out of the toggle icon's queue.
    uint32_t seenLastRemovedColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSelectionManager)
};
