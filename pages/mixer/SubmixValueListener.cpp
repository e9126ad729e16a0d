#include "SubmixValueListener.h"

#include "MixerLevel.h"

#include "core/UserSettings.h"
#include "device/control/DiceInterface.h"
#include "device/control/VendorCommand.h"

#include <cmath>

SubmixValueListener::SubmixValueListener (juce::Value& mixA, juce::Value& mixB, juce::Value& link, juce::Value& ratio,
                                          juce::Slider& sliderA, juce::Slider& sliderB, uint8_t deviceChannel,
                                          DeviceFinder deviceFinder)
    : mixALevel (mixA), mixBLevel (mixB), linkValue (link), ratioValue (ratio), mixASlider (sliderA),
      mixBSlider (sliderB), channel (deviceChannel), findDevice (std::move (deviceFinder))
{
    mixALevel.addListener (this);
    mixBLevel.addListener (this);
    linkValue.addListener (this);
    if (UserSettings::isOpen())
        UserSettings::get().addChangeListener (this);
}

SubmixValueListener::~SubmixValueListener()
{
    stopTimer();
    if (UserSettings::isOpen())
        UserSettings::get().removeChangeListener (this);
    mixALevel.removeListener (this);
    mixBLevel.removeListener (this);
    linkValue.removeListener (this);
}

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

SubmixLevels SubmixValueListener::capture (int movedMix) const
{
    return { movedMix, (double) mixALevel.getValue(), (double) mixBLevel.getValue(), (bool) linkValue.getValue() };
}

void SubmixValueListener::bindLinkTarget (juce::Value& target)
{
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

void SubmixValueListener::sendLevel (DiceInterface& device, uint8_t deviceChannel, int mix, double percent)
{
    const uint8_t level = MixerLevel::deviceByte (percent);
    device.sendCommand ((int32_t) VendorCommand::level, deviceChannel | (mix << 4), &level, 1, nullptr, nullptr);
}

void SubmixValueListener::sendLevels (DiceInterface& device, uint8_t deviceChannel, const SubmixLevels& levels)
{
    const auto levelOf = [&levels] (int mix) { return mix == 0 ? levels.mixA : levels.mixB; };
    sendLevel (device, deviceChannel, levels.movedMix, levelOf (levels.movedMix));
    if (levels.linked)
        sendLevel (device, deviceChannel, 1 - levels.movedMix, levelOf (1 - levels.movedMix));
}

void SubmixValueListener::timerCallback()
{
    if (auto device = findDevice())
        sendLevels (*device, channel, capture (lastMovedMix));
}
