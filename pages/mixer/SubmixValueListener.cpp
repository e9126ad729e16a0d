/*
 * Holds the two mixes of a strip in their stored ratio while the link is on. A changed level
 * enters through valueChanged, which hands the moved mix to applyLinkRule; that sets the other
 * slider and notes the level it gave, so that the later announcement of that level is dropped
 * once. The values and sliders are held by reference and must outlive the listener.
 */
#include "SubmixValueListener.h"

#include "core/UserSettings.h"

#include <cmath>

SubmixValueListener::SubmixValueListener (juce::Value& mixA, juce::Value& mixB, juce::Value& link, juce::Value& ratio,
                                          juce::Slider& sliderA, juce::Slider& sliderB)
    : mixALevel (mixA), mixBLevel (mixB), linkValue (link), ratioValue (ratio), mixASlider (sliderA),
      mixBSlider (sliderB)
{
    mixALevel.addListener (this);
    mixBLevel.addListener (this);
    linkValue.addListener (this);
    if (UserSettings::isOpen())
        UserSettings::get().addChangeListener (this);
}

SubmixValueListener::~SubmixValueListener()
{
    if (UserSettings::isOpen())
        UserSettings::get().removeChangeListener (this);
    mixALevel.removeListener (this);
    mixBLevel.removeListener (this);
    linkValue.removeListener (this);
}

// NaN is caught first because jlimit would pass it through. The lower limit of 0.01 also keeps
// applyLinkRule from dividing by zero.
double SubmixValueListener::clampRatio (double ratio)
{
    return std::isnan (ratio) ? 1.0 : juce::jlimit (0.01, 100.0, ratio);
}

double SubmixValueListener::clampLevel (double level)
{
    if (std::isnan (level))
    {
        ratioValue = clampRatio ((double) ratioValue.getValue());
        return 0.0;
    }
    return juce::jlimit (0.0, 100.0, level);
}

// With a ratio of 2, Mix A at 80 puts Mix B at 40, while Mix B at 60 asks for 120 and leaves Mix A
// at 100.
void SubmixValueListener::applyLinkRule (int movedMix)
{
    if (! (bool) linkValue.getValue())
        return;
    const double ratio = clampRatio ((double) ratioValue.getValue());
    ratioValue = ratio;
    auto& partner = movedMix == 0 ? mixBSlider : mixASlider;
    partner.setValue (
        clampLevel (movedMix == 0 ? (double) mixALevel.getValue() / ratio : (double) mixBLevel.getValue() * ratio),
        juce::dontSendNotification);
    // The partner's level value announces this later too; that echo must not work the moved
    // mix back out of the partner, which a limit or the slider's whole steps may have changed.
    partnerEcho = { 1 - movedMix, partner.getValue() };
}

void SubmixValueListener::bindLinkTarget (juce::Value& target)
{
    // Refer first, then write: the other way round the link state would go into the old source.
    linkTarget.referTo (target);
    linkTargetBound = true;
    linkTarget = (bool) linkValue.getValue();
}

void SubmixValueListener::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (mixALevel) || value.refersToSameSourceAs (mixBLevel))
    {
        const int mix = value.refersToSameSourceAs (mixBLevel) ? 1 : 0;
        if (partnerEcho.has_value() && partnerEcho->first == mix)
        {
            // The note is used up by the next change of that mix, whatever its level. A different
            // level is a real move and goes on to the link rule.
            const bool echo = partnerEcho->second == (double) value.getValue();
            partnerEcho.reset();
            if (echo)
                return;
        }
        lastMovedMix = mix;
        applyLinkRule (lastMovedMix);
    }
    else if (value.refersToSameSourceAs (linkValue) && linkTargetBound)
    {
        linkTarget = (bool) linkValue.getValue();
        ratioValue = clampRatio ((double) ratioValue.getValue());
    }
}
