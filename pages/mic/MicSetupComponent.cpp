/*
 * Shows a microphone button and manages the single dialog it opens. A press leads to
 * openGainSetup(), which gets its panel from the maker registered with MicConfig, hands it to a
 * dialog and returns while the dialog stays open. The dialog member links the two: it decides
 * whether a press opens a window or raises the present one, and the closing callback clears it.
 */
#include "MicSetupComponent.h"

#include "MicConfig.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/GlobalDrawableButtonLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/ShellDialog.h"

namespace
{
// A microphone on its stand in a 40 x 40 box, stroked in the given colour.
std::unique_ptr<juce::Drawable> makeMicrophone (juce::Colour colour)
{
    juce::Path outline;
    outline.addRoundedRectangle (14.0f, 3.0f, 12.0f, 20.0f, 6.0f);
    outline.startNewSubPath (9.0f, 17.0f);
    outline.cubicTo (9.0f, 31.0f, 31.0f, 31.0f, 31.0f, 17.0f);
    outline.startNewSubPath (20.0f, 29.0f);
    outline.lineTo (20.0f, 36.0f);
    outline.startNewSubPath (13.0f, 37.0f);
    outline.lineTo (27.0f, 37.0f);

    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (outline);
    // A path drawable is filled with black unless told otherwise, which would turn the open curve
    // into a solid shape; only the stroke should show.
    drawable->setFill (juce::Colours::transparentBlack);
    drawable->setStrokeFill (colour);
    drawable->setStrokeType (juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return drawable;
}
} // namespace

MicSetupComponent::MicSetupComponent (const juce::String& name, std::shared_ptr<juce::ValueTree> modelRoot)
    : root (std::move (modelRoot))
{
    setName (name);
    setComponentID (name);

    const auto normal = makeMicrophone (juce::Colour (0xff8c8f8e));
    const auto over = makeMicrophone (juce::Colour (0xffd7d7d7));
    const auto down = makeMicrophone (juce::Colour (0xff59b1b6));
    // The button takes copies of the three images, so the local drawables may go when the
    // constructor ends.
    button.setImages (normal.get(), over.get(), down.get());
    button.setButtonText (translateText ("Mic Setup"));
    button.setTooltip (translateText ("Set mic type and gain"));
    button.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0xff252927));
    if (auto* look = GlobalDrawableButtonLookAndFeel::getInstance())
        button.setLookAndFeel (look);
    button.setClickingTogglesState (false);
    button.addListener (this);
    addAndMakeVisible (button);
}

MicSetupComponent::~MicSetupComponent()
{
    // The panel was made with a reference to this component, so an open dialog is discarded before
    // the members it could use are destroyed.
    ShellDialog::discard (dialog.getComponent());
    button.removeListener (this);
    button.setLookAndFeel (nullptr);
}

void MicSetupComponent::buttonClicked (juce::Button* clicked)
{
    if (clicked == &button)
        openGainSetup();
}

void MicSetupComponent::openGainSetup()
{
    if (dialog != nullptr)
    {
        dialog->toFront (true);
        return;
    }
    const auto& makePanel = MicConfig::getGainSetupPanelMaker();
    // With no maker registered, or when the maker returns null, the press has no effect.
    if (! makePanel)
        return;
    auto panel = makePanel (*this, root);
    if (panel == nullptr)
        return;
    panel->setBounds (0, 0, scaledLength (690.0f), scaledLength (340.0f));

    ShellDialog::Style style;
    style.centreAround = getTopLevelComponent();
    style.titleBarHeight = scaledLength (44.0f);
    style.background = juce::Colour (0x00000000);
    style.alwaysOnTop = true;
    // The dialog closes later, perhaps after this component is gone. The callback therefore holds
    // a pointer that turns null by itself instead of a plain this.
    juce::Component::SafePointer<MicSetupComponent> self (this);
    // release() gives up the panel here, so it must not be used through the local pointer
    // afterwards.
    dialog = ShellDialog::launch (translateText ("MIC SETUP"), panel.release(), style, [self] (int) {
        if (self == nullptr)
            return;
        // Cleared at once, so that the next press opens a new dialog even if the old window still
        // exists.
        self->dialog = nullptr;
        if (auto* topLevel = self->getTopLevelComponent())
            topLevel->repaint();
    });
}

void MicSetupComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2d3230));
}

void MicSetupComponent::resized()
{
    button.setEdgeIndent (scaledLength (35.0f));
    button.setBounds (scaledLength (16.0f), scaledLength (44.0f), scaledLength (130.0f), scaledLength (170.0f));
}
