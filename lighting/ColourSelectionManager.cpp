/*
 * Keeps one current colour in step between the wheel view, the preview, the hexadecimal field and
 * the owner. setColour is the common entry: it stores the colour, rewrites the field and repaints
 * the preview, and its notify flag decides whether the owner is told at once. During a drag on the
 * wheel it runs silently, and the owner's message follows when the wheel view reports the end of
 * the gesture. The wheel view and the swatch view share one place and take turns in it.
 */
#include "ColourSelectionManager.h"

#include "LightingFont.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/RAVIXTextEditorLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/widgets/TextEditorClickListener.h"

namespace
{
constexpr auto pickerBackground = 0xff353937;
constexpr auto pickerTextColour = 0xffd7d7d7;
const juce::String hexFieldId { "hexEntrySelected" };

juce::Rectangle<int> scaledRectangle (float x, float y, float w, float h)
{
    return { scaledLength (x), scaledLength (y), scaledLength (w), scaledLength (h) };
}
} // namespace

// The remembered removed colour starts at the palette's present value, so a colour dropped before
// this picker existed is not mistaken for a new drop.
ColourSelectionManager::ColourSelectionManager (const juce::String& nameOfComponent, const juce::String& title,
                                                ColourPalette* recentColours, ColourPalette* predefinedColours)
    : juce::Component (nameOfComponent), name (nameOfComponent), titleLabel ("title", translateText (title)),
      hexField ("hexEntrySelected"), previewArea (scaledRectangle (8, 189, 28, 28)),
      currentColour (juce::Colours::transparentBlack), recentPalette (recentColours),
      predefinedPalette (predefinedColours), wheelView (std::make_unique<ColourWheelContentComponent> (
                                                 "ColourWheelContent", recentColours, predefinedColours)),
      viewToggle (std::make_unique<ColourWheelColourSelectionToggle> ("expandedSelectionButton", scaledLength (30.0f),
                                                                      scaledLength (30.0f))),
      seenLastRemovedColour (recentColours->getLastRemovedColour())
{
    addAndMakeVisible (titleLabel);
    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff3b413f));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (pickerTextColour));
    titleLabel.setJustificationType (juce::Justification::centred);

    stopListeningToDesktopClicks (hexField);
    hexField.setFont (fontWithScaledHeight (13.0f, 0.0f));
    hexField.setComponentID (hexFieldId);
    addAndMakeVisible (hexField);
    hexField.setLookAndFeel (RAVIXTextEditorLookAndFeel::getInstance());
    hexField.addListener (this);
    // Six digits at most, so that an entry still fits 32 bits with the two alpha digits
    // colourFromHexEntry puts in front.
    hexField.setInputRestrictions (6, "0123456789abcdefABCDEF");
    hexField.setTooltip (translateText ("Hex value and colour of what's currently selected"));
    hexField.setTextToShowWhenEmpty (translateText ("NONE"), juce::Colour (pickerTextColour));

    addAndMakeVisible (*viewToggle);
    viewToggle->animatedIcon.setColours (*recentPalette, *predefinedPalette);
    viewToggle->addListener (this);

    addAndMakeVisible (*wheelView);
    recentPalette->addChangeListener (this);
    wheelView->addChangeListener (this);

    // The painted picture is cached from here on, so a change shows only after a repaint of the
    // area it touches.
    setBufferedToImage (true);
}

ColourSelectionManager::~ColourSelectionManager()
{
    viewToggle->removeListener (this);
    hexField.removeListener (this);
    hexField.setLookAndFeel (nullptr);
    // The palette is not owned and lives on, so it must stop calling this picker before the picker
    // is gone.
    recentPalette->removeChangeListener (this);
    wheelView->removeChangeListener (this);
    viewToggle.reset();
    wheelView.reset();
    swatchView.reset();
}

juce::String ColourSelectionManager::hexFieldText (juce::Colour colour)
{
    // Every colour the preview draws shows all six digits; only "no colour" leaves the field empty.
    if (colour.getAlpha() == 0)
        return {};

    // Masking off alpha leaves at most six digits and the padding restores leading zeros:
    // 0xff00000a becomes a, then 00000a.
    return juce::String::toHexString ((int) (colour.getARGB() & 0x00ffffffu)).paddedLeft ('0', 6);
}

juce::Colour ColourSelectionManager::colourFromHexEntry (const juce::String& digits)
{
    // Alpha goes in front before the padding, so short entries stay opaque: 12 becomes FF12 and
    // then FF120000, a dark red, while an empty entry gives FF000000, opaque black.
    auto text = "FF" + digits;
    while (text.length() < 8)
        text += "0";

    return juce::Colour ((juce::uint32) text.getHexValue32());
}

void ColourSelectionManager::setColour (juce::Colour colour, bool notify)
{
    currentColour = colour;
    hexField.setText (hexFieldText (colour), true);
    repaint (previewArea);

    if (notify)
        sendChangeMessage();
}

void ColourSelectionManager::setTitleTooltip (const juce::String& text)
{
    titleLabel.setTooltip (text);
}

void ColourSelectionManager::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    wheelView->setInteractiveDeviceImage (image);
}

void ColourSelectionManager::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (editor.getComponentID() != hexFieldId)
        return;

    // Writing the parsed colour back also completes the field: after an entry of F it shows
    // f00000.
    const auto colour = colourFromHexEntry (editor.getText());
    setColour (colour, true);
    recentPalette->addColour (colour);
}

ColourSelectionContentComponent& ColourSelectionManager::getSwatchView()
{
    if (swatchView == nullptr)
    {
        swatchView = std::make_unique<ColourSelectionContentComponent> (recentPalette, predefinedPalette);
        // Below the wheel, in the wheel's place, hidden.
        addChildComponent (*swatchView, getIndexOfChildComponent (wheelView.get()));
        // resized() skips a swatch view that does not exist yet, so a late one takes its bounds
        // from the wheel view.
        swatchView->setBounds (wheelView->getBounds());
    }
    return *swatchView;
}

void ColourSelectionManager::buttonClicked (juce::Button* button)
{
    if (button != viewToggle.get())
        return;

    auto& swatches = getSwatchView();
    if (wheelView->isVisible())
    {
        wheelView->setVisible (false);
        swatches.refreshRecentSwatches();
        swatches.setVisible (true);
    }
    else
    {
        wheelView->setVisible (true);
        swatches.setVisible (false);
    }
}

void ColourSelectionManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != recentPalette)
    {
        // The wheel view: a wheel gesture ended.
        sendChangeMessage();
        return;
    }

    // The icon's queue follows the palette by differences: with A, B, C queued, a drop of A and a
    // new D leave B, C, D. Comparing with the remembered drop keeps a colour from being taken out
    // again when a later change drops nothing.
    auto& queue = viewToggle->animatedIcon.colourQueue;
    const auto dropped = recentPalette->getLastRemovedColour();
    if (dropped != seenLastRemovedColour)
    {
        seenLastRemovedColour = dropped;
        queue.removeFirstMatchingValue (juce::Colour (dropped));
    }

    queue.add (recentPalette->getMostRecentColour());
}

void ColourSelectionManager::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
    repaint();
}

void ColourSelectionManager::paint (juce::Graphics& g)
{
    const auto top = scaledLength (26.0f);
    g.setColour (juce::Colour (pickerBackground));
    g.fillRect (0, top, getWidth(), getHeight() - top);

    if (currentColour.getAlpha() != 0)
    {
        // A disabled picker is already drawn at half alpha, so an opaque preview colour ends at
        // about a quarter.
        g.setColour (isEnabled() ? currentColour : currentColour.withMultipliedAlpha (0.5f));
        g.fillRect (previewArea);
    }
    else
    {
        drawEmptyColourSwatch (g, previewArea.getX(), previewArea.getY(), previewArea.getWidth(),
                               previewArea.getHeight());
    }
}

void ColourSelectionManager::resized()
{
    titleLabel.setBounds (0, 0, getWidth(), scaledLength (33.0f));
    titleLabel.setFont (fontWithScaledHeight (14.0f, 0.1f));
    // The view ends 50 units above the bottom while the row below it starts at a fixed 189, so the
    // two stay apart only up to a height of 239 units.
    const juce::Rectangle<int> viewArea (0, scaledLength (33.0f), scaledLength (200.0f),
                                         getHeight() - scaledLength (83.0f));
    wheelView->setBounds (viewArea);
    if (swatchView != nullptr)
        swatchView->setBounds (viewArea);
    previewArea = scaledRectangle (10, 189, 28, 28);
    // setFont would reach only text entered later; this also resizes the digits already shown.
    hexField.applyFontToAllText (fontWithScaledHeight (13.0f, 0.0f));
    hexField.setBounds (scaledRectangle (47, 189, 66, 30));
    viewToggle->setBounds (scaledRectangle (160, 189, 30, 30));
}
