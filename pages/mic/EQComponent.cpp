/*
 * Shows the equaliser either as macro sliders or, in advanced mode, as bands, which are plain gain
 * sliders or fine-tune columns with gain and frequency. The mode and the fine-tune choice are read
 * from the UI tree at construction; the fine-tune button writes its choice back, while the mode
 * toggle only announces the change. Sliders are added one at a time, each widening the section,
 * and clearSliders must come before a refill. Values pushed in by property name are silent,
 * whereas a reset notifies the slider listener, so its changes travel the same way as a user's
 * moves.
 */
#include "EQComponent.h"

#include "DSPComponent.h"
#include "SectionToggle.h"

#include "core/Identifiers.h"
#include "core/TranslationManager.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/LeftAlternateAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
// The columns of the equaliser line up with those of the other mic sections.
constexpr int leftMargin = DSPComponent::leftMargin;
constexpr int columnWidth = DSPComponent::columnWidth;
constexpr int toggleWidth = DSPComponent::toggleWidth;

// Default band frequencies in hertz, in the order of the shared band lists.
const juce::Array<double> fullSizeDefaultHertz { 31.5,   63.0,   125.0,  250.0,  500.0,
                                                 1000.0, 2000.0, 4000.0, 8000.0, 16000.0 };
// Reset pairs these with the frequency names by index, so the order here must follow that of the
// name list.
const juce::Array<double> miniDefaultHertz { 90.0, 160.0, 480.0, 1500.0, 4500.0, 7800.0 };
} // namespace

EQComponent::EQComponent (std::shared_ptr<juce::ValueTree> modelRoot, juce::ValueTree profileUiTree,
                          const juce::String& componentId, bool withToggle, const juce::String& title,
                          juce::ChangeListener* changeListener)
    : uiTree (std::move (profileUiTree)), hasToggle (withToggle)
{
    setComponentID (componentId);
    // Without a model root, or without this child, dspTree stays invalid, and reset checks for
    // that before it writes.
    if (modelRoot != nullptr)
        dspTree = modelRoot->getChildWithName (Ids::dspTree);
    if (changeListener != nullptr)
        addChangeListener (changeListener);

    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    // A missing property counts as simple mode. The value is read before any slider is added,
    // because showAdded takes each slider's visibility from it.
    advanced = (bool) uiTree.getProperty (Ids::eqAdvanced, false);
    addChildComponent (advancedToggle);
    advancedToggle.setVisible (hasToggle);
    SectionToggle::setUp (advancedToggle, *this);
    advancedToggle.setToggleState (advanced, juce::dontSendNotification);

    fineTune = (bool) uiTree.getProperty (Ids::eqFineTuneEnabled, false);
    fineTuneToggle.setButtonText (translateText ("Enable Fine Tune"));
    if (auto* look = LeftAlternateAdvancedToggleLookAndFeel::getInstance())
        fineTuneToggle.setLookAndFeel (look);
    fineTuneToggle.setToggleState (fineTune, juce::dontSendNotification);
    fineTuneToggle.addListener (this);
    addChildComponent (fineTuneToggle);

    resetButton.setButtonText (translateText ("RESET"));
    resetButton.setTooltip (translateText ("Resets the frequency selection for each slider"));
    for (const auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId })
        resetButton.setColour (id, juce::Colour (0xff3b413f));
    for (const auto id : { juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        resetButton.setColour (id, juce::Colour (0xff8c8f8e));
    resetButton.addListener (this);
    addChildComponent (resetButton);
}

EQComponent::~EQComponent()
{
    SectionToggle::tearDown (advancedToggle, *this);
    fineTuneToggle.removeListener (this);
    // The look and feel is a shared instance that this component does not own, so the button lets
    // go of it before it is destroyed.
    fineTuneToggle.setLookAndFeel (nullptr);
    resetButton.removeListener (this);
    removeAllChangeListeners();
}

// The width has to grow before setSize, because getPreferredWidth reads it. The explicit resized
// call is needed when the size does not change, for instance when a macro is added while the bands
// are showing.
void EQComponent::showAdded (juce::Component& control, bool shown, int& width)
{
    addChildComponent (control);
    control.setVisible (shown);
    width += columnWidth;
    setSize (getPreferredWidth(), getHeight());
    resized();
}

void EQComponent::addMacroSlider (const juce::String& title, const juce::String& property, int group, double minimum,
                                  double maximum, double step)
{
    auto* slider = macroSliders.add (new EQSlider (title, property, group, minimum, maximum, step));
    if (sliderListener != nullptr)
        slider->getSlider().addListener (sliderListener);
    showAdded (*slider, ! advanced, simpleWidth);
}

// Plain bands and fine-tune bands both add to advancedWidth, so filling both lists at once would
// make the section as wide as the two together.
void EQComponent::addBandSlider (const juce::String& title, const juce::String& property, int group, double minimum,
                                 double maximum, double step)
{
    auto* slider = bandSliders.add (new EQSlider (title, property, group, minimum, maximum, step));
    if (sliderListener != nullptr)
        slider->getSlider().addListener (sliderListener);
    showAdded (*slider, advanced, advancedWidth);
}

void EQComponent::addFineTuneBand (const juce::String&, const juce::String& gainProperty, bool kilohertz, int group,
                                   double gainMinimum, double gainMaximum, double gainStep, double frequencyMinimum,
                                   double frequencyMaximum, double frequencyStep)
{
    auto* band = fineTuneBands.add (new EQFineTuneSlider (gainProperty, kilohertz, group, gainMinimum, gainMaximum,
                                                          gainStep, frequencyMinimum, frequencyMaximum, frequencyStep));
    if (sliderListener != nullptr)
        band->addListener (sliderListener);
    showAdded (*band, advanced, advancedWidth);
}

// Deletes the sliders, which also takes them out of this component, so pointers to them must not
// be kept across this call. The widths restart at zero for the refill, but the section keeps its
// old size until the next slider is added. The stored listener stays and is attached to the new
// sliders.
void EQComponent::clearSliders()
{
    macroSliders.clear();
    bandSliders.clear();
    fineTuneBands.clear();
    simpleWidth = 0;
    advancedWidth = 0;
}

// Looks for a macro first, and stops there unless alsoOthers is true. Without a macro match, both
// fine-tune and plain bands are searched; with one, alsoOthers extends the search to the fine-tune
// bands only. Names that match nothing are ignored, which lets setControlValuesFromTree pass in a
// whole tree.
void EQComponent::setControlValue (const juce::String& property, bool alsoOthers, double value)
{
    bool macroMatched = false;
    for (auto* macro : macroSliders)
    {
        if (macro->getPropertyName() == property)
        {
            macro->getSlider().setValue (value, juce::dontSendNotification);
            macroMatched = true;
            break;
        }
    }
    if (macroMatched && ! alsoOthers)
        return;

    for (auto* band : fineTuneBands)
    {
        if (band->getGainPropertyName() == property)
        {
            band->getGainSlider().setValue (value, juce::dontSendNotification);
            break;
        }
        // A fine-tune band answers to two properties, its gain and its frequency, so one column
        // can be updated by two separate calls.
        if (band->getFrequencyPropertyName() == property)
        {
            band->setFrequency (value);
            break;
        }
    }

    if (! macroMatched)
    {
        for (auto* band : bandSliders)
        {
            if (band->getPropertyName() == property)
            {
                band->getSlider().setValue (value, juce::dontSendNotification);
                break;
            }
        }
    }
}

void EQComponent::setControlValuesFromTree (const juce::ValueTree& tree)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        // Going through text accepts numbers stored either as numbers or as strings; text that
        // does not start with a number becomes 0.
        setControlValue (name.toString(), false, tree[name].toString().getDoubleValue());
    }
}

// Only the first match gets the tooltip, with macros searched before plain bands. Fine-tune bands
// are not searched.
void EQComponent::setControlTooltip (const juce::String& property, const juce::String& text)
{
    for (auto* list : { &macroSliders, &bandSliders })
        for (auto* slider : *list)
            if (slider->getPropertyName() == property)
                return slider->setTitleTooltip (text);
}

void EQComponent::addSliderListener (juce::Slider::Listener* listener)
{
    sliderListener = listener;
    for (auto* list : { &macroSliders, &bandSliders })
        for (auto* slider : *list)
            slider->getSlider().addListener (listener);
    for (auto* band : fineTuneBands)
        band->addListener (listener);
}

// Exactly one kind of column is left visible: macros in simple mode, otherwise plain or fine-tune
// bands according to fineTune. Size and layout are not touched, nor is the mode stored in the UI
// tree.
void EQComponent::setAdvanced (bool shouldBeAdvanced)
{
    advanced = shouldBeAdvanced;
    if (advancedToggle.getToggleState() != advanced)
        advancedToggle.setToggleState (advanced, juce::dontSendNotification);
    for (auto* band : bandSliders)
        band->setVisible (advanced && ! fineTune);
    for (auto* band : fineTuneBands)
        band->setVisible (advanced && fineTune);
    for (auto* macro : macroSliders)
        macro->setVisible (! advanced);
}

// Updates the flag and the button only. Column visibility follows at the next setAdvanced, and the
// UI tree is not written.
void EQComponent::setFineTuneEnabled (bool enabled)
{
    fineTune = enabled;
    fineTuneToggle.setToggleState (enabled, juce::dontSendNotification);
}

int EQComponent::getPreferredWidth() const
{
    if (! isVisible())
        return 0;
    // Ten bands in advanced mode give 8 + 16 + 32 + 960 = 1016 before scaling, and six give 632.
    const int base = scaledLength (8.0f) + scaledLength ((float) leftMargin);
    if (advanced)
        return base + scaledLength ((float) toggleWidth) + scaledLength ((float) advancedWidth);
    return base + scaledLength ((float) simpleWidth) + (hasToggle ? scaledLength ((float) toggleWidth) : 0);
}

void EQComponent::buttonClicked (juce::Button* button)
{
    if (button == &advancedToggle)
    {
        setAdvanced (! advanced);
        // This message is asynchronous, so listeners run later from the message loop and not
        // inside the click.
        sendChangeMessage();
    }
    else if (button == &fineTuneToggle)
    {
        // The button has already changed its own state by the time of this call, so the field
        // copies it. The choice is stored before the message goes out, so a listener that reads
        // the tree finds the new value.
        fineTune = fineTuneToggle.getToggleState();
        uiTree.setProperty (Ids::eqFineTuneEnabled, fineTune, nullptr);
        sendChangeMessage();
    }
    else if (button == &resetButton)
    {
        reset();
    }
}

void EQComponent::reset()
{
    // The number of bands in use tells which model's defaults and names apply. A count that fits
    // neither gain list, such as zero before any band is added, leaves everything as it is.
    const int count = fineTune ? fineTuneBands.size() : bandSliders.size();
    const bool fullSize = count == Ids::micEqGainIds.size();
    if (! fullSize && count != Ids::micMiniEqGainIds.size())
        return;
    const auto& defaults = fullSize ? fullSizeDefaultHertz : miniDefaultHertz;
    const auto& frequencyNames = fullSize ? Ids::micEqFreqIds : Ids::micMiniEqFreqIds;

    if (fineTune)
    {
        for (int i = 0; i < count; ++i)
        {
            auto* band = fineTuneBands[i];
            const auto hertz = defaults[i];
            // Sliders marked as kilohertz hold thousands, so a default of 16000 Hz is set as 16.
            // The synchronous notification lets the slider listener handle each changed value
            // before the loop goes on.
            band->getFrequencySlider().setValue (band->isKilohertz() ? hertz / 1000.0 : hertz,
                                                 juce::sendNotificationSync);
            band->getGainSlider().setValue (0.0, juce::sendNotificationSync);
        }
        return;
    }

    for (auto* band : bandSliders)
        band->getSlider().setValue (0.0, juce::sendNotificationSync);
    // Plain bands have no frequency slider to carry the change, so the default frequencies are
    // written straight into the tree. The gains above went through their sliders.
    if (dspTree.isValid())
        for (int i = 0; i < count; ++i)
            dspTree.setProperty (frequencyNames[i], defaults[i], nullptr);
    // Sent last, so listeners find gains and frequencies already reset.
    sendSynchronousChangeMessage();
}

void EQComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2d3230));
}

// Leaves x just past the last column, which resized uses to place the buttons. Hidden columns are
// laid out too, so a caller should pass only a list whose columns are shown or hidden together.
template <typename Column>
void EQComponent::layOutColumns (const juce::OwnedArray<Column>& columns, int& x)
{
    for (auto* column : columns)
    {
        column->setBounds (x, scaledLength (44.0f), scaledLength (92.0f), getHeight() - scaledLength (54.0f));
        x += scaledLength ((float) columnWidth);
    }
}

// Needs the bounds of both the title and RESET, so it must run after they are set. With six bands,
// before scaling, RESET starts at 352 and the room is 344; the title is 600 wide with its centre
// at 300, so text wider than 88 is moved.
void EQComponent::keepTitleClearOfReset()
{
    // With few bands RESET comes close to the middle of the panel: a centred title that would reach
    // it is centred over the room left of it instead.
    const int room = resetButton.getX() - scaledLength (8.0f);
    const auto textWidth = titleLabel.getFont().getStringWidthFloat (titleLabel.getText())
                           + (float) titleLabel.getBorderSize().getLeftAndRight();
    // The title starts at x = 0, so narrowing it is enough to shift its centre. The lower bound of
    // zero covers a section without bands, where RESET would start left of the edge.
    if ((float) titleLabel.getBounds().getCentreX() + textWidth * 0.5f > (float) room)
        titleLabel.setSize (juce::jmax (0, room), titleLabel.getHeight());
}

void EQComponent::resized()
{
    advancedToggle.setEdgeIndent (scaledLength (4.0f));
    titleLabel.setFont (fontWithHeight (appRegularFont, juce::jlimit (0.1f, 10000.0f, scaledPointSize (14.0f)), 0.1f));
    titleLabel.setBounds (0, scaledLength (11.0f), getWidth() - (hasToggle ? scaledLength ((float) toggleWidth) : 0),
                          scaledLength (22.0f));

    int x = scaledLength ((float) leftMargin);
    layOutColumns (macroSliders, x);
    // The bands start again at the left margin because they share the space with the macros, of
    // which only one group is visible. From here on, x follows the bands.
    x = scaledLength ((float) leftMargin);
    if (fineTune)
        layOutColumns (fineTuneBands, x);
    else
        layOutColumns (bandSliders, x);

    fineTuneToggle.setVisible (advanced);
    resetButton.setVisible (advanced);
    if (advanced)
    {
        // Both buttons are placed back from the end of the last band. With ten bands x is 976
        // before scaling, so RESET spans 736 to 836 and the fine-tune button 856 to 960.
        resetButton.setBounds (x - scaledLength (240.0f), scaledLength (6.0f), scaledLength (100.0f),
                               scaledLength (30.0f));
        fineTuneToggle.setBounds (x - scaledLength (120.0f), scaledLength (11.0f), scaledLength (104.0f),
                                  scaledLength (20.0f));
        keepTitleClearOfReset();
    }

    // The toggle follows the width of the current mode's columns, so a mode change has to be
    // followed by a new layout to move it.
    if (hasToggle)
        advancedToggle.setBounds (scaledLength ((float) leftMargin)
                                      + scaledLength ((float) (advanced ? advancedWidth : simpleWidth))
                                      + scaledLength (8.0f),
                                  0, scaledLength ((float) toggleWidth), getHeight());
}
