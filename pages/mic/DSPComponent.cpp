/*
 * Keeps two lists of slider columns under one title and shows the one that matches the current
 * mode. Each slider added widens its list's total, kept in unscaled units, and that total decides
 * both the preferred width and the place of the toggle. A click on the toggle swaps the visible
 * list and tells the change listeners, but changes neither size nor layout itself. User moves go
 * out through one stored slider listener, while values come in by property name without
 * notification, so the two directions do not feed each other.
 */
#include "DSPComponent.h"

#include "SectionToggle.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
const juce::Colour sectionTextColour { 0xffd7d7d7 };
} // namespace

DSPComponent::DSPComponent (const juce::String& sectionName, const juce::String& title, bool withToggle)
    : titleLabel ("titleLabel", title), hasToggle (withToggle)
{
    setComponentID (sectionName);
    titleLabel.setColour (juce::Label::textColourId, sectionTextColour);
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    addChildComponent (advancedToggle);
    advancedToggle.setVisible (hasToggle);
    SectionToggle::setUp (advancedToggle, *this);
}

DSPComponent::~DSPComponent()
{
    SectionToggle::tearDown (advancedToggle, *this);
}

void DSPComponent::addSlider (const juce::String& title, const juce::String& parameterName, double maximum, double step,
                              bool toAdvanced, int kind, const juce::String& suffix, double minimum)
{
    auto* slider = new SettingsSlider (title + " Slider", title, minimum, maximum, step, kind, suffix);
    slider->setParameterName (parameterName);
    // Sliders may be added before or after addSliderListener: that method covers the ones already
    // present, and this check covers later ones.
    if (controlListener != nullptr)
        slider->addListener (controlListener);

    (toAdvanced ? advancedSliders : simpleSliders).add (slider);
    (toAdvanced ? advancedWidth : simpleWidth) += columnWidth;

    // Only a slider for the current mode appears at once. One for the other mode stays hidden and
    // leaves the size alone, because the preferred width counts just the current list.
    const bool shown = toAdvanced == advanced;
    addChildComponent (slider);
    slider->setVisible (shown);
    if (shown)
        fitToPreferredWidth();
}

SettingsSlider* DSPComponent::firstNamed (const juce::OwnedArray<SettingsSlider>& list, const juce::String& name)
{
    for (auto* slider : list)
        if (slider->getParameterName() == name)
            return slider;
    return nullptr;
}

SettingsSlider* DSPComponent::findSlider (const juce::String& parameterName) const
{
    if (auto* simple = firstNamed (simpleSliders, parameterName))
        return simple;
    return firstNamed (advancedSliders, parameterName);
}

int DSPComponent::visibleWidth (const juce::OwnedArray<SettingsSlider>& list)
{
    int width = 0;
    for (auto* slider : list)
        if (slider->isVisible())
            width += columnWidth;
    return width;
}

// Acts on every slider of the name in both lists, whatever the mode. The flags set here last until
// the next setAdvanced, which sets them again for whole lists.
void DSPComponent::setSliderVisible (const juce::String& parameterName, bool visible)
{
    for (auto* list : { &simpleSliders, &advancedSliders })
        for (auto* slider : *list)
            if (slider->getParameterName() == parameterName)
                slider->setVisible (visible);

    simpleWidth = visibleWidth (simpleSliders);
    advancedWidth = visibleWidth (advancedSliders);
    fitToPreferredWidth();
}

void DSPComponent::setControlTooltip (const juce::String& parameterName, const juce::String& tooltip)
{
    if (auto* slider = firstNamed (advancedSliders, parameterName))
        slider->setTitleTooltip (tooltip);
    if (auto* slider = firstNamed (simpleSliders, parameterName))
        slider->setTitleTooltip (tooltip);
}

void DSPComponent::setTitleTooltip (const juce::String& tooltip)
{
    titleLabel.setTooltip (tooltip);
}

// Zero for a hidden section, so it takes no room in a row. Otherwise margin, columns, gap and
// toggle are scaled one by one and added: three simple sliders with a toggle give 16 + 288 + 8 +
// 32 = 344 before scaling.
int DSPComponent::getPreferredWidth() const
{
    if (! isVisible())
        return 0;
    if (advanced)
        return scaledLength ((float) leftMargin) + scaledLength ((float) advancedWidth) + scaledLength (8.0f)
               + scaledLength ((float) toggleWidth);
    return scaledLength ((float) leftMargin) + scaledLength ((float) simpleWidth) + scaledLength (8.0f)
           + (hasToggle ? scaledLength ((float) toggleWidth) : 0);
}

// The pointer is not owned, and it is kept for sliders added later. A second call replaces it but
// does not detach the earlier listener from existing sliders.
void DSPComponent::addSliderListener (juce::Slider::Listener* listener)
{
    controlListener = listener;
    for (auto* list : { &simpleSliders, &advancedSliders })
        for (auto* slider : *list)
            slider->addListener (listener);
}

// The simple list wins: the advanced slider of the same name is set only when there is no simple
// one or bothLists is true. An unknown name changes nothing. No notification is sent, or the owner
// would take a value loaded from the model for a user's move.
void DSPComponent::setControlValue (const juce::String& parameterName, bool bothLists, double value)
{
    auto* simple = firstNamed (simpleSliders, parameterName);
    if (simple != nullptr)
        simple->getSlider().setValue (value, juce::dontSendNotification);
    if (simple == nullptr || bothLists)
        if (auto* inAdvanced = firstNamed (advancedSliders, parameterName))
            inAdvanced->getSlider().setValue (value, juce::dontSendNotification);
}

void DSPComponent::setControlValuesFromTree (juce::ValueTree tree)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        setControlValue (name.toString(), false, (double) tree[name]);
    }
}

// Changes only the flags and the toggle state. The caller has to resize and lay out the section
// afterwards, as the two lists can differ in width.
void DSPComponent::setAdvanced (bool shouldBeAdvanced)
{
    advanced = shouldBeAdvanced;
    if (advancedToggle.getToggleState() != advanced)
        advancedToggle.setToggleState (advanced, juce::dontSendNotification);
    for (auto* slider : advancedSliders)
        slider->setVisible (advanced);
    for (auto* slider : simpleSliders)
        slider->setVisible (! advanced);
}

void DSPComponent::buttonClicked (juce::Button* button)
{
    if (button != &advancedToggle)
        return;
    // Flips the stored mode instead of reading the button, and setAdvanced then brings the button
    // into line. Listeners already see the new mode when the message arrives.
    setAdvanced (! advanced);
    sendSynchronousChangeMessage();
}

void DSPComponent::fitToPreferredWidth()
{
    setSize (getPreferredWidth(), getHeight());
    // setSize calls resized only when the size really changes, so this call places the columns
    // when the width stays the same.
    resized();
}

void DSPComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2d3230));
}

// Hidden sliders take no column, so the visible ones close up at 16, 112, 208 and so on before
// scaling. Each is 92 wide in a step of 96, which leaves a gap of 4.
void DSPComponent::layOutColumns (const juce::OwnedArray<SettingsSlider>& list)
{
    int x = scaledLength ((float) leftMargin);
    for (auto* slider : list)
    {
        if (! slider->isVisible())
            continue;
        slider->setBounds (x, scaledLength (44.0f), scaledLength (92.0f), getHeight() - scaledLength (54.0f));
        x += scaledLength ((float) columnWidth);
    }
}

void DSPComponent::resized()
{
    advancedToggle.setEdgeIndent (scaledLength (4.0f));
    advancedToggle.repaint();

    titleLabel.setFont (fontWithHeight (appRegularFont, juce::jlimit (0.1f, 10000.0f, scaledPointSize (14.0f)), 0.1f));
    titleLabel.setBounds (0, scaledLength (11.0f), getWidth() - (hasToggle ? scaledLength ((float) toggleWidth) : 0),
                          scaledLength (22.0f));

    layOutColumns (simpleSliders);
    layOutColumns (advancedSliders);

    // Uses the same terms as getPreferredWidth, so the toggle ends exactly at the right edge when
    // the section has its preferred width.
    if (hasToggle)
        advancedToggle.setBounds (scaledLength ((float) leftMargin)
                                      + scaledLength ((float) (advanced ? advancedWidth : simpleWidth))
                                      + scaledLength (8.0f),
                                  0, scaledLength ((float) toggleWidth), getHeight());
}
