#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// The ICON panel of the fader lighting page: the channel's scribble-strip icon as the strip
// shows it (opaque dark pixels only, in one colour), the "Alpha" threshold of that reduction and
// an on/off toggle. It writes nothing itself: the owner reads the public state when told of a
// change and clears the flags it handled.
class IconComponent : public juce::Component,
                      public juce::ChangeBroadcaster,
                      public juce::Button::Listener,
                      public juce::Slider::Listener
{
public:
    enum ChangeBits : uint32_t
    {
        previewPressedBit = 1u << 0,
        iconSetBit = 1u << 1, // setIcon ran, or the slider was released after a change
        toggleClickedBit = 1u << 2
    };

    static constexpr float defaultThreshold = 0.8f;
    // The largest icon kept: a strip's picture.
    static constexpr int maxIconWidth = 256, maxIconHeight = 128;

    IconComponent (const juce::String& name, const juce::String& title);
    ~IconComponent() override;

    // An empty name switches the icon off and keeps the loaded image and threshold.
    void setIcon (const juce::String& iconFileName, float threshold);
    void setIcon (const juce::String& iconFileName) { setIcon (iconFileName, defaultThreshold); }

    const juce::String& getIconFile() const noexcept { return iconFile; }
    bool isIconEnabled() const { return iconToggle.getToggleState(); }

    // The icon of the icons folder named by a bare file name, fitted into a strip's picture;
    // invalid for any other name or an unreadable file.
    static juce::Image loadIcon (const juce::String& iconFileName);
    // Opaque black where a pixel is more opaque than the threshold and darker than it,
    // transparent everywhere else.
    static juce::Image toOneColour (const juce::Image& icon, float threshold);
    // Perceived brightness of the colour, 0 to 1, as the strip's one-colour conversions use it.
    static float brightness (juce::Colour colour);

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Slider& getAlphaSlider() noexcept { return alphaSlider; }
    juce::ToggleButton& getIconToggle() noexcept { return iconToggle; }
    juce::ImageComponent& getPreview() noexcept { return preview; }
    const juce::Image& getIconImage() const noexcept { return iconImage; }
    juce::Colour getFrameColour() const noexcept { return frameColour; }

    float alphaThreshold = defaultThreshold;
    juce::String iconFile;
    uint32_t changeFlags = 0;

private:
    void rebuildPreview();
    void report (uint32_t bit);

    juce::Label titleLabel;
    juce::Label alphaLabel;
    juce::ImageComponent preview { "iconImage" };
    juce::Slider alphaSlider;
    juce::ToggleButton iconToggle;
    juce::Image iconImage;
    juce::Colour frameColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconComponent)
};
