/*
 * Previews an icon reduced to one colour by an adjustable threshold and collects what happened as
 * bits in changeFlags. setIcon and the slider supply the image and threshold from which
 * rebuildPreview draws the picture. Presses, toggle clicks and slider releases go through report,
 * which adds a bit and sends a change message. Those messages are asynchronous and may merge, so
 * the bits accumulate until the receiver clears them.
 */
#include "IconComponent.h"

#include "core/AppFolders.h"
#include "core/PictureHeader.h"
#include "core/TranslationManager.h"
#include "device/control/ScribblePicture.h"
#include "ui/lookandfeel/AlternateAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/lookandfeel/SettingsFaderLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

#include <cmath>

namespace
{
constexpr juce::uint32 panelColour = 0xff3b413f;
constexpr juce::uint32 hoverColour = 0xff49514e;

// A plus sign: the preview's invitation to choose an icon.
constexpr const char* addSymbolSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 6.72 6.72">)"
                                     R"(<path d="M0 3.36H6.72M3.36 0V6.72" fill="none" stroke="#adc6c6" )"
                                     R"(stroke-width="0.5"/></svg>)";

void styleLabel (juce::Label& label)
{
    label.setColour (juce::Label::backgroundColourId, juce::Colour (panelColour));
    label.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    label.setJustificationType (juce::Justification::centred);
}
} // namespace

IconComponent::IconComponent (const juce::String&, const juce::String& title)
    : titleLabel ("Title", title), alphaLabel ("alphaLabel", translateText ("Alpha")),
      alphaSlider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), frameColour (panelColour)
{
    styleLabel (titleLabel);
    styleLabel (alphaLabel);
    alphaLabel.setTooltip (translateText (
        "Changes how higher resolution or color images show up on the screen. Play with the slider, then look at "
        "the screen to see how it adjusts clarity and definition in the icon image."));

    // An interval of 0 makes the slider continuous.
    alphaSlider.setRange (0.0, 0.99, 0.0);
    alphaSlider.setValue (defaultThreshold, juce::dontSendNotification);
    alphaSlider.setLookAndFeel (SettingsFaderLookAndFeel::getInstance());
    iconToggle.setLookAndFeel (AlternateAdvancedToggleLookAndFeel::getInstance());

    for (auto* child :
         std::initializer_list<juce::Component*> { &titleLabel, &alphaLabel, &preview, &alphaSlider, &iconToggle })
        addAndMakeVisible (child);

    iconToggle.addListener (this);
    alphaSlider.addListener (this);
    preview.addMouseListener (this, true);
}

IconComponent::~IconComponent()
{
    // The listeners and shared look-and-feel objects are detached while the child components still
    // exist.
    preview.removeMouseListener (this);
    alphaSlider.removeListener (this);
    iconToggle.removeListener (this);
    alphaSlider.setLookAndFeel (nullptr);
    iconToggle.setLookAndFeel (nullptr);
}

juce::Image IconComponent::loadIcon (const juce::String& iconFileName)
{
    // Profiles carry the name: only a file directly inside the icons folder is read.
    if (! ScribblePicture::isBareFileName (iconFileName))
        return {};

    juce::String why;
    auto icon = PictureHeader::loadFile (getIconsFolder().getChildFile (iconFileName), why);
    if (! icon.isValid())
        return {};

    const auto width = icon.getWidth(), height = icon.getHeight();
    if (width <= maxIconWidth && height <= maxIconHeight)
        return icon;

    // The smaller ratio makes both sides fit and keeps the proportions: 512 x 512 gives min (0.5,
    // 0.25) = 0.25 and becomes 128 x 128. Smaller icons returned above are not enlarged.
    const auto scale = juce::jmin ((double) maxIconWidth / width, (double) maxIconHeight / height);
    return icon.rescaled ((int) (width * scale), (int) (height * scale), juce::Graphics::lowResamplingQuality);
}

float IconComponent::brightness (juce::Colour colour)
{
    const auto r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
    // The weights add up to 1, so white gives 1 and black 0. Pure green gives about 0.83 and pure
    // blue about 0.26, so at a threshold of 0.8 green counts as bright and blue as dark.
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}

juce::Image IconComponent::toOneColour (const juce::Image& icon, float threshold)
{
    juce::Image result (juce::Image::ARGB, icon.getWidth(), icon.getHeight(), true);
    for (int y = 0; y < icon.getHeight(); ++y)
    {
        for (int x = 0; x < icon.getWidth(); ++x)
        {
            const auto colour = icon.getPixelAt (x, y);
            // One threshold serves both tests. At 0.8 an opaque mid grey of brightness 0.5 turns
            // black, while the same grey at half opacity vanishes. At 0 no pixel can be darker
            // than the threshold, so the result is wholly transparent.
            const auto dark = colour.getFloatAlpha() > threshold && brightness (colour) < threshold;
            result.setPixelAt (x, y, juce::Colour (dark ? 0xff000000u : 0x00ffffffu));
        }
    }
    return result;
}

void IconComponent::setIcon (const juce::String& iconFileName, float threshold)
{
    // Stored before rebuildPreview runs, which reads it to decide between the icon and the plus
    // sign.
    iconFile = iconFileName;
    if (iconFileName.isNotEmpty())
    {
        alphaThreshold = threshold;
        // No notification, as sliderValueChanged would otherwise rebuild the preview with the
        // previous image. alphaThreshold keeps the value passed in, even where the slider limits
        // it to its own range.
        alphaSlider.setValue (threshold, juce::dontSendNotification);
        // A name that can't be loaded leaves an invalid image: the preview falls back to the plus
        // sign, yet the toggle is still switched on and iconFile keeps the name.
        iconImage = loadIcon (iconFileName);
        rebuildPreview();
        changeFlags |= iconSetBit;
        // Set silently, so that a change made by code does not raise toggleClickedBit.
        iconToggle.setToggleState (true, juce::dontSendNotification);
    }
    else
    {
        iconToggle.setToggleState (false, juce::dontSendNotification);
        changeFlags |= iconSetBit;
        rebuildPreview();
    }
    sendChangeMessage();
}

void IconComponent::rebuildPreview()
{
    const auto width = preview.getWidth(), height = preview.getHeight();
    // The preview has no size until it has been laid out, and an image can't be created without
    // one.
    if (width <= 0 || height <= 0)
        return;

    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        // The enclosing block ends this drawing context before the finished image is handed to the
        // preview.
        juce::Graphics g (image);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        // Leaves 4 pixels free on each side: a preview of 100 x 60 draws into 92 x 52.
        const juce::Rectangle<float> area (4.0f, 4.0f, (float) width - 8.0f, (float) height - 8.0f);

        // Both conditions are needed: an empty name leaves the old image loaded, so a valid image
        // alone doesn't mean that the icon is on.
        if (iconImage.isValid() && iconFile.isNotEmpty())
            g.drawImage (toOneColour (iconImage, alphaThreshold), area, juce::RectanglePlacement::centred);
        else if (auto symbol = LookResources::drawableFromSvg (addSymbolSvg))
            symbol->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
    }
    // The image was made at the preview's own size, so this placement shows it unscaled.
    preview.setImage (image, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop);
}

void IconComponent::report (uint32_t bit)
{
    changeFlags |= bit;
    sendChangeMessage();
}

void IconComponent::buttonClicked (juce::Button* button)
{
    if (button == &iconToggle)
        report (toggleClickedBit);
}

void IconComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &alphaSlider)
        return;
    // While the slider moves, just the local preview follows; the owner hears of the new threshold
    // in sliderDragEnded.
    alphaThreshold = (float) alphaSlider.getValue();
    rebuildPreview();
}

void IconComponent::sliderDragEnded (juce::Slider* slider)
{
    if (slider == &alphaSlider)
        report (iconSetBit);
}

void IconComponent::mouseEnter (const juce::MouseEvent& event)
{
    // Events of this component itself also arrive here, so the source has to be compared before
    // the frame lights up.
    if (event.eventComponent == &preview)
    {
        frameColour = juce::Colour (hoverColour);
        repaint();
    }
}

void IconComponent::mouseExit (const juce::MouseEvent& event)
{
    if (event.eventComponent == &preview)
    {
        frameColour = juce::Colour (panelColour);
        repaint();
    }
}

void IconComponent::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent != &preview)
        return;
    // The press drops the hover colour although the pointer is still inside; it returns with the
    // next mouseEnter.
    frameColour = juce::Colour (panelColour);
    repaint();
    report (previewPressedBit);
}

void IconComponent::paint (juce::Graphics& g)
{
    const auto titleHeight = scaledLength (33.0f);
    g.setColour (juce::Colour (0xff353937));
    g.fillRect (0, titleHeight, getWidth(), getHeight() - titleHeight);
    // The frame colour fills the area behind the preview image and shows through wherever that
    // image is transparent, so a repaint of this component is enough to show hovering.
    g.setColour (frameColour);
    g.fillRect (preview.getBounds());
    g.setColour (juce::Colour (panelColour));
    g.fillRect (scaledLength (10.0f), getHeight() - scaledLength (78.0f), getWidth() - scaledLength (20.0f),
                scaledLength (66.0f));
}

void IconComponent::resized()
{
    const auto width = getWidth(), height = getHeight();
    const auto margin = scaledLength (10.0f), inner = width - scaledLength (20.0f);
    titleLabel.setBounds (0, 0, width, scaledLength (33.0f));
    iconToggle.setBounds (width - scaledLength (29.0f), scaledLength (7.0f), scaledLength (19.0f),
                          scaledLength (19.0f));
    // The 131 units cover the 45 above the preview and 86 below it. At a scale of 1 and a height
    // of 300 the preview spans 45 to 214, and the block that paint draws behind the alpha controls
    // starts at 222.
    preview.setBounds (margin, scaledLength (45.0f), inner, height - scaledLength (131.0f));
    alphaLabel.setBounds (margin, height - scaledLength (70.0f), inner, scaledLength (22.0f));
    alphaSlider.setBounds (margin, height - scaledLength (38.0f), inner, scaledLength (30.0f));

    // The limits keep the font height positive even if uiScale is 0; at a scale of 1 it is about
    // 18.7.
    const auto font = fontWithHeight (appRegularFont, juce::jlimit (0.1f, 10000.0f, 14.0f * 1.3333334f * uiScale),
                                      0.1f);
    titleLabel.setFont (font);
    alphaLabel.setFont (font);
}
