/*
 * Fills and lays out the about panel. The constructor takes the texts once, puts them into labels
 * through one table and measures the widths of the right-hand column. Both resized() and paint()
 * work from those widths, so the labels and the drawing beside them stay clear of each other at
 * whatever size the host gives. Nothing is refreshed later: new version texts need a new panel.
 */
#include "AboutRAVIXWindow.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/DialogPanelStyle.h"

#include <cmath>

AboutRAVIXWindow::AboutRAVIXWindow (const juce::String&, const juce::String& serialNumber,
                                    const juce::String& appVersion, const juce::String& firmwareVersion,
                                    const juce::String& diceVersion, const juce::String& fpgaVersion)
{
    const auto headingFont = DialogPanelStyle::font (16.0f, 0.1f);
    const auto bodyFont = DialogPanelStyle::font (13.0f, 0.05f);
    const juce::Colour heading (DialogPanelStyle::headingTextColour), body (DialogPanelStyle::bodyTextColour);
    // Each row binds a label member by reference, so the loop below changes the real labels. The
    // fonts are references too, to the two locals above, which outlive the loop.
    const struct
    {
        juce::Label& label;
        juce::String text;
        juce::Colour colour;
        const juce::Font& font;
    } rows[] = {
        { serialHeader, translateText ("Serial"), heading, headingFont },
        { serialNumberLabel, serialNumber, body, bodyFont },
        { appHeader, translateText ("App Version"), heading, headingFont },
        { appVersionLabel, appVersion, body, bodyFont },
        { hardwareHeader, translateText ("Hardware Version"), heading, headingFont },
        { firmwareLabel, translateText ("Firmware"), heading, bodyFont },
        { diceLabel, translateText ("Dice"), heading, bodyFont },
        { fpgaLabel, translateText ("FPGA"), heading, bodyFont },
        { firmwareNumber, firmwareVersion, body, bodyFont },
        { diceNumber, diceVersion, body, bodyFont },
        { fpgaNumber, fpgaVersion, body, bodyFont },
    };
    for (const auto& row : rows)
    {
        row.label.setText (row.text, juce::dontSendNotification);
        row.label.setColour (juce::Label::textColourId, row.colour);
        row.label.setFont (row.font);
        row.label.setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (row.label);
    }
    // The column fits the longest version any part can report, whatever the texts are now.
    nameWidth = (int) std::ceil (bodyFont.getStringWidthFloat ("Firmware"));
    valueWidth = (int) std::ceil (bodyFont.getStringWidthFloat ("255.255.255.255"));
    // The 4 units are the gap between a part's name and its number. With a name width of 60, a
    // value width of 90 and a scale of 1 the column is 154 wide.
    columnWidth = nameWidth + valueWidth + scaledLength (4.0f);
}

juce::Label* AboutRAVIXWindow::findLabel (const juce::String& name)
{
    // Compares the component names given to the label members in the header, not the displayed
    // texts, so translation does not affect the lookup.
    for (auto* child : getChildren())
        if (child->getName() == name)
            return dynamic_cast<juce::Label*> (child);
    return nullptr;
}

void AboutRAVIXWindow::paint (juce::Graphics& g)
{
    // The background is filled first, so a missing drawing leaves a plain panel.
    g.fillAll (juce::Colour (DialogPanelStyle::panelColour));
    if (auto drawing = LookResources::drawable ("ravxi_svg"))
        drawing->drawWithin (g,
                             juce::Rectangle<int> (scaledLength (40.0f), scaledLength (40.0f),
                                                   getWidth() - columnWidth - scaledLength (120.0f),
                                                   getHeight() - scaledLength (80.0f))
                                 .toFloat(),
                             juce::RectanglePlacement::centred, 1.0f);
}

void AboutRAVIXWindow::resized()
{
    // Both positions count from the right margin. With the widths 60 and 90 they lie 64 apart,
    // which is the name plus the gap, so the numbers line up behind the names.
    const int columnX = getWidth() - columnWidth - scaledLength (40.0f);
    const int valueX = getWidth() - valueWidth - scaledLength (40.0f);
    // Only y and height are scaled here: x and width arrive in pixels already, and scaling them
    // again would move the column.
    const auto place = [] (juce::Label& label, int x, float y, float height, int width) {
        label.setBounds (x, scaledLength (y), width, scaledLength (height));
    };
    place (serialHeader, columnX, 40.0f, 19.0f, columnWidth);
    place (serialNumberLabel, columnX, 67.0f, 17.0f, columnWidth);
    place (appHeader, columnX, 108.0f, 19.0f, columnWidth);
    place (appVersionLabel, columnX, 135.0f, 17.0f, columnWidth);
    place (hardwareHeader, columnX, 176.0f, 19.0f, columnWidth);
    place (firmwareLabel, columnX, 203.0f, 17.0f, columnWidth);
    place (diceLabel, columnX, 226.0f, 17.0f, columnWidth);
    place (fpgaLabel, columnX, 249.0f, 17.0f, columnWidth);
    // The numbers repeat the y values of the three part names above, so a row moved there must be
    // moved here as well.
    place (firmwareNumber, valueX, 203.0f, 17.0f, valueWidth);
    place (diceNumber, valueX, 226.0f, 17.0f, valueWidth);
    place (fpgaNumber, valueX, 249.0f, 17.0f, valueWidth);
}
