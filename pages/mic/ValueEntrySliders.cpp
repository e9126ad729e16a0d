/*
 * Connects the value-entry sliders to the settings slider by registering, under each kind number,
 * a function that makes the matching slider type.
 */
#include "ValueEntrySliders.h"

#include "RAVIXAttackSlider.h"
#include "RAVIXEQBWSlider.h"
#include "RAVIXEQFreqSlider.h"
#include "RAVIXGateAttRelSlider.h"
#include "RAVIXGateThresSlider.h"
#include "RAVIXRatioSlider.h"
#include "RAVIXReleaseSlider.h"
#include "RAVIXReverbDecaySlider.h"
#include "RAVIXWaveFormSlider.h"

#include "ui/widgets/SettingsSlider.h"

namespace
{
// The slider type is fixed by the template argument, so the registered function captures nothing
// and makes a new slider, owned by the caller, at each call.
template <typename SliderType>
void registerKind (int kind)
{
    SettingsSlider::registerSliderKind (kind, [] { return std::make_unique<SliderType>(); });
}
} // namespace

void ValueEntrySliders::registerKinds()
{
    registerKind<RAVIXRatioSlider> (SettingsSlider::ratio);
    registerKind<RAVIXAttackSlider> (SettingsSlider::attack);
    registerKind<RAVIXReleaseSlider> (SettingsSlider::release);
    registerKind<RAVIXReverbDecaySlider> (SettingsSlider::reverbDecay);
    registerKind<RAVIXGateAttRelSlider> (SettingsSlider::gateAttackRelease);
    registerKind<RAVIXGateThresSlider> (SettingsSlider::gateThreshold);
    registerKind<RAVIXEQFreqSlider> (SettingsSlider::eqFrequency);
    registerKind<RAVIXEQBWSlider> (SettingsSlider::eqBandwidth);
    registerKind<RAVIXWaveFormSlider> (SettingsSlider::waveForm);
}

void ValueEntrySliders::unregisterKinds()
{
    // The loop relies on the kinds being consecutive with ratio first and waveForm last; a kind
    // numbered outside that range would stay registered.
    for (int kind = SettingsSlider::ratio; kind <= SettingsSlider::waveForm; ++kind)
        SettingsSlider::unregisterSliderKind (kind);
}
