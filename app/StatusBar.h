#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The strip at the bottom of the main content: the device connection on the left, the
// Stream Deck link on the right, and the button that reconnects the link between them.
class StatusBar : public juce::Component,
                  private juce::Timer,
                  public juce::ActionListener
{
public:
    // "Connect To Stream Deck": the main look's bold caption does not fit the button's 164 pixels
    // on one line, so this button draws it on one line in the look's font, made smaller to fit.
    class ReconnectButton : public juce::TextButton
    {
    public:
        using juce::TextButton::TextButton;
        juce::Font getCaptionFont();
        juce::Rectangle<int> getCaptionArea();
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };

    StatusBar();
    ~StatusBar() override;

    void actionListenerCallback (const juce::String& message) override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    const juce::Label& getLeftLabel() const { return leftLabel; }
    const juce::Label& getRightLabel() const { return rightLabel; }
    const juce::Label& getCentreLabel() const { return centreLabel; }
    const juce::TextButton& getReconnectButton() const { return reconnectButton; }

private:
    void timerCallback() override {}
    static void drawSymbol (juce::Graphics& g, juce::Drawable* symbol, juce::Rectangle<float> area);

    juce::Label leftLabel { "left status bar label" };
    juce::Label rightLabel { "right status bar label" };
    juce::Label centreLabel { "center status bar label" };
    ReconnectButton reconnectButton { "ReconnectToStreamdeck" };
    std::unique_ptr<juce::Drawable> usbSymbol;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};
