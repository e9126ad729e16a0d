/*
 * Shows the texts that StatusUpdater broadcasts and paints the strip around them. A message is
 * split at its first colon, the prefix picks the label, and a new right text also moves the
 * button, because the layout is measured from that text. The reconnect button reports to
 * StatusUpdater and not to the bar. Constructor and destructor mirror each other in what they
 * register with the updater.
 */
#include "StatusBar.h"

#include "StatusUpdater.h"
#include "core/TranslationManager.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/lookandfeel/MainLookGeometry.h"

namespace
{
const juce::Colour textColour (0xffd7d7d7);
}

StatusBar::StatusBar()
{
    const auto font = fontWithHeight (appRegularFont, 15.0f);
    for (auto* label : { &leftLabel, &rightLabel, &centreLabel })
    {
        label->setFont (font);
        label->setColour (juce::Label::textColourId, textColour);
        // The labels' boxes are measured to their text: no side margins inside them, or the
        // right label's text would wrap.
        label->setBorderSize ({ 0, 0, 0, 0 });
        addAndMakeVisible (*label);
    }
    leftLabel.setJustificationType (juce::Justification::centredLeft);
    rightLabel.setJustificationType (juce::Justification::centredRight);
    centreLabel.setJustificationType (juce::Justification::centred);

    reconnectButton.setButtonText (translateText ("Connect To Stream Deck"));
    // A click goes to StatusUpdater::buttonClicked, whose "ConnectStreamdeck" message also comes
    // back to this bar and is ignored there.
    reconnectButton.addListener (StatusUpdater::getInstance());
    addAndMakeVisible (reconnectButton);

    if ((usbSymbol = LookResources::drawable ("usb_svg")) != nullptr)
        usbSymbol->replaceColour (juce::Colours::black, textColour);

    StatusUpdater::getInstance()->addActionListener (this);
}

StatusBar::~StatusBar()
{
    stopTimer();
    // One pointer serves both removals, and the instance is let go last: asking getInstance again
    // after that would create a new updater.
    auto* updater = StatusUpdater::getInstance();
    updater->removeActionListener (this);
    reconnectButton.removeListener (updater);
    updater->clearSingletonInstance();
}

void StatusBar::actionListenerCallback (const juce::String& message)
{
    if (message.isEmpty())
        return;

    // Only the first colon splits, so later ones stay in the text. Without a colon the whole
    // message becomes the prefix and matches no label.
    const auto prefix = message.upToFirstOccurrenceOf (":", false, false);
    auto text = message.fromFirstOccurrenceOf (":", false, false);
    // An empty text becomes a lone line break, so "l:" clears the label to "\n".
    if (! text.containsAnyOf ("\r\n"))
        text << "\n";

    if (prefix == "l")
    {
        leftLabel.setText (text, juce::dontSendNotification);
    }
    else if (prefix == "r")
    {
        rightLabel.setText (text, juce::dontSendNotification);
        // The right label is as wide as its text, so a new text needs a new layout; the left
        // label's width depends on the bar alone.
        resized();
    }
}

void StatusBar::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Rounded up, since a box a fraction too narrow would wrap the text.
    const int textWidth = (int) std::ceil (rightLabel.getFont().getStringWidthFloat (rightLabel.getText()));
    leftLabel.setBounds (40, 7, w / 3 - 40, 16);
    // With a width of 1000 and a text of 200, the label starts at 760 and the button below spans
    // 588 to 752, which leaves 8 pixels between them.
    rightLabel.setBounds (w - textWidth - 40, 7, textWidth, 16);
    reconnectButton.setBounds (w - textWidth - 212, 4, 164, h - 6);
}

juce::Rectangle<int> StatusBar::ReconnectButton::getCaptionArea()
{
    const auto lookFont = getLookAndFeel().getTextButtonFont (*this, getHeight());
    return MainLookGeometry::textButtonTextArea (getWidth(), getHeight(), lookFont.getHeight(), isConnectedOnLeft(),
                                                 isConnectedOnRight());
}

juce::Font StatusBar::ReconnectButton::getCaptionFont()
{
    auto font = getLookAndFeel().getTextButtonFont (*this, getHeight());
    const auto area = getCaptionArea();
    const float width = font.getStringWidthFloat (getButtonText());
    // Without room or text there is nothing to fit, and the division below would have a zero
    // width.
    if (area.isEmpty() || width <= 0.0f)
        return font;
    // A little room is left so that rounding in the layout never pushes the last letter out.
    const float scale = juce::jmin (1.0f, ((float) area.getWidth() - 2.0f) / width,
                                    (float) area.getHeight() / font.getHeight());
    // A caption 184 wide and 16 high in an area of 140 by 20 gives the smaller of 138/184 and
    // 20/16, so 0.75 and a height of 12. A caption that fits is not enlarged.
    return scale < 1.0f ? font.withHeight (font.getHeight() * scale) : font;
}

void StatusBar::ReconnectButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto& look = getLookAndFeel();
    look.drawButtonBackground (
        g, *this, findColour (getToggleState() ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId),
        highlighted, down);
    g.setFont (getCaptionFont());
    g.setColour (MainLookGeometry::buttonTextColour (
        findColour (getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId),
        isEnabled()));
    // One line at full horizontal scale: getCaptionFont has already done the shrinking, so the
    // letters are not squeezed as well.
    const auto area = getCaptionArea();
    if (! area.isEmpty())
        g.drawFittedText (getButtonText(), area, juce::Justification::centred, 1, 1.0f);
}

void StatusBar::drawSymbol (juce::Graphics& g, juce::Drawable* symbol, juce::Rectangle<float> area)
{
    if (symbol != nullptr)
        symbol->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}

void StatusBar::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.fillAll (juce::Colour (0xff2d3230));
    g.setColour (juce::Colour (0xff59b1b6));
    g.drawLine (0.0f, 0.0f, (float) w, 0.0f);

    const float side = (float) (h - 10);
    // The symbol ends 5 pixels before the left label: in a bar 30 high it is 20 wide and spans 15
    // to 35, with the label at 40.
    drawSymbol (g, usbSymbol.get(), { (float) leftLabel.getX() - side - 5.0f, 6.0f, side, side });

    // The resize grip: small squares stepping down to the bottom-right corner.
    const juce::Rectangle<float> grip ((float) w - side - 5.0f, 6.0f, side, side);
    g.setColour (textColour);
    // Five cells hold three squares and the two gaps between them. The rows draw one, two and
    // three squares, aligned at the right.
    const float cell = side / 5.0f;
    for (int row = 0; row < 3; ++row)
        for (int column = 2 - row; column < 3; ++column)
            g.fillRect (grip.getX() + (float) (column * 2) * cell, grip.getY() + (float) (row * 2) * cell, cell, cell);
}
