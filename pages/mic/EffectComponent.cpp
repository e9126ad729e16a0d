/*
 * Shows one voice effect as a style list, an optional amount slider and extra sliders for advanced
 * mode. Sliders are found by parameter name, which links them to the bank tree: refreshFromTree()
 * passes stored values to setSliderValue(), which sets them without notification, so a refresh is
 * not taken for a user's move. The component ID selects the special cases and must contain
 * "pitch", "gender", "echo" or "reverb" in lower case for them. Style choices and toggle clicks
 * set bits in changeFlags and broadcast, while slider moves go straight to the slider listener.
 */
#include "EffectComponent.h"

#include "SectionToggle.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
const juce::Colour effectBlockText { 0xffd7d7d7 };
const juce::Colour effectBlockBackground { 0xff2d3230 };

// Returns the first match or null; the order of the array decides if two sliders share a name.
SettingsSlider* firstSliderNamed (const juce::OwnedArray<SettingsSlider>& sliders, const juce::String& name)
{
    for (auto* slider : sliders)
        if (slider->getParameterName() == name)
            return slider;
    return nullptr;
}
} // namespace

EffectComponent::EffectComponent (const juce::String& identifier, const juce::String& title, bool withToggle,
                                  bool withAmount)
    : titleLabel ("titleLabel", title), styleList ("styleList", translateText ("STYLE"), false, true, false, false),
      hasToggle (withToggle)
{
    setComponentID (identifier);
    titleLabel.setColour (juce::Label::textColourId, effectBlockText);
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    styleList.setName ("styleList");
    addAndMakeVisible (styleList);
    styleList.addChangeListener (this);

    addChildComponent (advancedToggle);
    SectionToggle::setUp (advancedToggle, *this);
    advancedToggle.setVisible (hasToggle);

    if (withAmount)
    {
        // The range of 0 to 100 is only a start: for pitch and gender, setSliderValue() replaces
        // it when a range value arrives.
        auto* amount = basicSliders.add (
            new SettingsSlider ("amountSlider", translateText ("AMOUNT"), 0.0, 100.0, 1.0, SettingsSlider::plain, {}));
        amount->setName ("amountSlider");
        // The knob position is named from the untranslated title, so it holds in every language.
        const auto untranslated = TranslationManager::getInstance()->untranslate (title);
        // "REVERB" gives "REVERB_KNOB_POSITION". Echo is the exception, because its properties
        // begin with "DELAY".
        amount->setParameterName (untranslated == "ECHO" ? juce::String ("DELAY_KNOB_POSITION")
                                                         : untranslated + "_KNOB_POSITION");
        addAndMakeVisible (amount);
    }
}

EffectComponent::~EffectComponent()
{
    styleList.removeChangeListener (this);
    SectionToggle::tearDown (advancedToggle, *this);
}

void EffectComponent::addSlider (const EffectSliderSpec& spec)
{
    auto* slider = advancedSliders.add (
        new SettingsSlider ({}, spec.title, spec.minimum, spec.maximum, spec.step, spec.kind, spec.suffix));
    // This name comes from the translated title and changes with the language, so code should look
    // sliders up by parameter name instead.
    slider->setName (spec.title.removeCharacters (" ") + "Slider");
    slider->setParameterName (spec.parameterName);
    // Covers sliders added after setSliderListener(); those added before are reached by the loop
    // there, so either order works.
    if (sliderListener != nullptr)
        slider->addListener (sliderListener);

    addChildComponent (slider);
    // In simple mode the slider stays hidden and gets its bounds at the next layout. In advanced
    // mode it must be placed at once, and the preferred width grows with it.
    if (advanced)
    {
        slider->setVisible (true);
        resized();
    }
}

// Changes visibility only. The toggle's position and getPreferredWidth() depend on the mode too,
// so the caller has to lay the block out again. No message is sent, which lets the owner restore a
// mode silently.
void EffectComponent::setAdvancedMode (bool on)
{
    advanced = on;
    if (advancedToggle.getToggleState() != on)
        advancedToggle.setToggleState (on, juce::dontSendNotification);
    for (auto* slider : advancedSliders)
        slider->setVisible (on);
}

SettingsSlider* EffectComponent::findSlider (const juce::String& parameterName) const
{
    if (auto* basic = firstSliderNamed (basicSliders, parameterName))
        return basic;
    return firstSliderNamed (advancedSliders, parameterName);
}

void EffectComponent::refreshFromTree (const juce::ValueTree& bankTree)
{
    // These two need a fixed order of values, whereas the loop below takes properties in whatever
    // order the tree holds them.
    if (getComponentID().contains ("pitch") || getComponentID().contains ("gender"))
    {
        refreshPitchOrGender (bankTree);
        return;
    }

    const bool isEcho = getComponentID().contains ("echo");
    for (int i = 0; i < bankTree.getNumProperties(); ++i)
    {
        const auto name = bankTree.getPropertyName (i).toString();
        const auto text = bankTree[bankTree.getPropertyName (i)].toString();
        // "REVERB_STYLE" leaves "STYLE" and is taken as a list index; "REVERB_KNOB_POSITION"
        // leaves "KNOB_POSITION" and goes on to the sliders.
        if (name.fromFirstOccurrenceOf ("_", false, false) == "STYLE")
        {
            selectStyle (text.getIntValue());
            continue;
        }
        if (isEcho)
        {
            refreshEchoSources (name, text);
            // Read from the tree and not from the current property, so the result does not depend
            // on whether DELAY_SOURCE comes before or after the times.
            const bool tempoSynced = parsedInteger (bankTree["DELAY_SOURCE"]) != 0;
            // The inactive sliders keep what they show: with a source of 1 the two delay times are
            // skipped, with 0 the tempo is.
            if ((name.contains ("DELAY_TIME") && tempoSynced) || (name.contains ("DELAY_TEMPO") && ! tempoSynced))
                continue;
        }
        setSliderValue (name, text.getDoubleValue());
    }
}

// Called for each echo property but acts only on the source. Sliders other than the times and the
// tempo stay as they are.
void EffectComponent::refreshEchoSources (const juce::String& name, const juce::String& text)
{
    if (! name.contains ("DELAY_SOURCE"))
        return;
    // A tempo-synced echo takes its time from the tempo, a free one from the two delay times.
    const bool tempoSynced = text.getIntValue() == 1;
    for (auto* slider : advancedSliders)
    {
        const auto& parameter = slider->getParameterName();
        bool enabled = true;
        if (parameter.contains ("DELAY_TIME"))
            enabled = ! tempoSynced;
        else if (parameter.contains ("DELAY_TEMPO"))
            enabled = tempoSynced;
        else
            continue;
        slider->setEnabled (enabled);
        slider->setAlpha (enabled ? 1.0f : 0.5f);
    }
}

void EffectComponent::refreshPitchOrGender (const juce::ValueTree& bankTree)
{
    if (! bankTree.isValid())
        return;
    const juce::String prefix = getComponentID().contains ("pitch") ? "PITCH" : "GENDER";
    // The range first, so that the knob position is shown in the new range.
    setSliderValue (prefix + "_RANGE", bankTree[juce::Identifier (prefix + "_RANGE")].toString().getDoubleValue());
    selectStyle (parsedInteger (bankTree[juce::Identifier (prefix + "_STYLE")]));
    setSliderValue (prefix + "_KNOB_POSITION",
                    bankTree[juce::Identifier (prefix + "_KNOB_POSITION")].toString().getDoubleValue());
    if (prefix != "PITCH")
        return;
    const juce::Identifier threshold ("PITCH_SHIFT_THRESHOLD"), ratio ("PITCH_SHIFT_INST_RATIO");
    // A bank without these properties shows the defaults -36 and 75 rather than leaving the values
    // of the previous bank. A name without a slider is ignored.
    setSliderValue (threshold.toString(), bankTree.hasProperty (threshold) ? parsedInteger (bankTree[threshold]) : -36);
    setSliderValue (ratio.toString(), bankTree.hasProperty (ratio) ? parsedInteger (bankTree[ratio]) : 75);
}

// The one way for stored values to reach the sliders. It handles three cases in turn: a range,
// which changes the limits of the amount slider; a basic slider, whose knob position is converted;
// and an advanced slider, which takes the value as it is.
void EffectComponent::setSliderValue (const juce::String& parameterName, double value)
{
    const auto& id = getComponentID();
    if ((parameterName == "PITCH_RANGE" && id.contains ("pitch"))
        || (parameterName == "GENDER_RANGE" && id.contains ("gender")))
    {
        // Zero would give an empty range, so it is skipped. A value of 12 makes the slider run
        // from -12 to 12 in whole steps.
        if (value != 0.0 && ! basicSliders.isEmpty())
        {
            basicSliders[0]->getSlider().setRange (-value, value, 1.0);
            basicSliders[0]->repaint();
        }
        return;
    }

    if (auto* basic = firstSliderNamed (basicSliders, parameterName))
    {
        auto& slider = basic->getSlider();
        auto position = value;
        // Knob positions count 24 steps to full scale. For reverb and echo, 12 becomes 50 of 100;
        // for pitch with a range of 12, it becomes 12 * 12 / 24 = 6. The second form reads the
        // slider's maximum, so the range must already be set.
        if (parameterName.contains ("KNOB_POSITION"))
            position = id.contains ("reverb") || id.contains ("echo") ? value * 100.0 / 24.0
                                                                      : value * slider.getMaximum() / 24.0;
        slider.setValue (position, juce::dontSendNotification);
        return;
    }
    if (auto* advancedSlider = firstSliderNamed (advancedSliders, parameterName))
        advancedSlider->getSlider().setValue (value, juce::dontSendNotification);
}

// Keeps both ends and changes only the step; an unknown name does nothing.
void EffectComponent::setSliderInterval (const juce::String& parameterName, double step)
{
    if (auto* settingsSlider = findSlider (parameterName))
    {
        auto& slider = settingsSlider->getSlider();
        slider.setRange (slider.getMinimum(), slider.getMaximum(), step);
    }
}

// Both lists grow together, so one index serves for the row and its data. Only the pointer and
// length are stored, so the data must outlive the block.
void EffectComponent::addStyle (const juce::String& displayName, const char* data, int length)
{
    styleList.addItem (displayName.removeCharacters (" ") + "Button", displayName);
    styleData.emplace_back (data, length);
}

// Gives an empty string for a negative or too large index and for a style without data. The text
// is decoded anew on each call.
juce::String EffectComponent::getStyleData (int index) const
{
    if (! juce::isPositiveAndBelow (index, (int) styleData.size()) || styleData[(size_t) index].first == nullptr)
        return {};
    return juce::String::fromUTF8 (styleData[(size_t) index].first, styleData[(size_t) index].second);
}

// An index outside the list leaves the selection alone. The selection is silent and does not touch
// chosenStyle, which records the user's choice.
void EffectComponent::selectStyle (int index)
{
    if (juce::isPositiveAndBelow (index, styleList.getNumItems()))
        styleList.selectItem (index, juce::dontSendNotification);
}

void EffectComponent::setSliderListener (juce::Slider::Listener* listener)
{
    sliderListener = listener;
    for (auto* list : { &basicSliders, &advancedSliders })
        for (auto* slider : *list)
            slider->addListener (listener);
}

void EffectComponent::setSliderTooltip (const juce::String& parameterName, const juce::String& tooltip)
{
    auto* slider = firstSliderNamed (advancedSliders, parameterName);
    if (slider == nullptr)
        slider = firstSliderNamed (basicSliders, parameterName);
    if (slider != nullptr)
        slider->setTitleTooltip (tooltip);
}

void EffectComponent::setStyleTooltip (const juce::String& tooltip)
{
    styleList.setTitleTooltip (tooltip);
}

void EffectComponent::setTitleTooltip (const juce::String& tooltip)
{
    titleLabel.setTooltip (tooltip);
}

// Without a toggle the advanced sliders do not count towards the width. With one, they are added
// only while advanced mode is on.
int EffectComponent::getPreferredWidth() const
{
    if (! hasToggle)
        return scaledLength (8.0f) + scaledLength ((float) styleColumnWidth)
               + scaledLength ((float) (sliderPitch * basicCount()));
    return scaledLength ((float) (toggleColumnWidth + styleColumnWidth + sliderPitch * basicCount() + 8
                                  + (advanced ? advancedColumnWidth * advancedCount() : 0)));
}

void EffectComponent::paint (juce::Graphics& g)
{
    g.fillAll (effectBlockBackground);
}

// Hidden advanced sliders are placed as well, so showing them later needs no move. They continue
// the row after the basic sliders at the same pitch; the top of 44 and the height less 54 leave 10
// units free below.
void EffectComponent::placeSliders()
{
    const int top = scaledLength (44.0f), height = getHeight() - scaledLength (54.0f), width = scaledLength (92.0f);
    const int pitch = scaledLength ((float) sliderPitch);
    for (int i = 0; i < basicCount(); ++i)
        basicSliders[i]->setBounds (scaledLength ((float) styleColumnWidth) + i * pitch, top, width, height);
    const int advancedStart = scaledLength ((float) styleColumnWidth)
                              + scaledLength ((float) (sliderPitch * basicCount()));
    for (int j = 0; j < advancedCount(); ++j)
        advancedSliders[j]->setBounds (advancedStart + j * pitch, top, width, height);
}

void EffectComponent::resized()
{
    // The clamp keeps the font height above zero even when the UI scale is close to zero.
    titleLabel.setFont (fontWithHeight (appRegularFont, juce::jlimit (0.1f, 10000.0f, scaledPointSize (14.0f)), 0.1f));
    titleLabel.setBounds (0, scaledLength (11.0f), getWidth() - (hasToggle ? scaledLength (32.0f) : 0),
                          scaledLength (22.0f));
    styleList.setBounds (scaledLength (16.0f), scaledLength (44.0f), scaledLength (200.0f),
                         getHeight() - scaledLength (54.0f));
    placeSliders();

    advancedToggle.setEdgeIndent (scaledLength (4.0f));
    // Sits 8 units after the last slider shown, so it moves right when advanced mode opens and
    // back when it closes.
    advancedToggle.setBounds (scaledLength ((float) (styleColumnWidth + sliderPitch * basicCount() + 8
                                                     + (advanced ? sliderPitch * advancedCount() : 0))),
                              0, scaledLength ((float) toggleColumnWidth), getHeight());
}

void EffectComponent::buttonClicked (juce::Button* button)
{
    if (button != &advancedToggle)
        return;
    // Flips the block's own flag, not the button's state, and setAdvancedMode() then aligns the
    // button. It therefore does not matter whether the click has already toggled it.
    setAdvancedMode (! advanced);
    // Bits are added rather than assigned because change messages are asynchronous and may be
    // merged: a toggle click and a style choice can arrive in one callback, and both must still be
    // visible.
    changeFlags |= advancedToggledBit;
    sendChangeMessage();
}

void EffectComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &styleList)
        return;
    // Clears the list's flags as handled, then reads the index. If several choices were merged
    // into one message, this is the latest.
    styleList.eventFlags = 0;
    chosenStyle = styleList.selectedIndex;
    changeFlags |= styleChosenBit;
    sendChangeMessage();
}
