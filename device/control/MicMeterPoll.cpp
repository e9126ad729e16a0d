#include "MicMeterPoll.h"

#include "MixerDeviceLink.h"
#include "ModelElements.h"
#include "PendingDeviceState.h"
#include "VendorCommand.h"

#include "core/Identifiers.h"
#include "device/transport/BusConfig.h"

namespace
{
constexpr int kPollMilliseconds = 250;
} // namespace

MicMeterPoll::MicMeterPoll (const ModelElements& modelElements, PendingDeviceState& pendingState, MixerDeviceLink& link)
    : model (modelElements), pending (pendingState), mixerLink (link)
{}

void MicMeterPoll::startWithModel()
{
    pending.queueNamedEffectParameter (Ids::MIC_GATE_ENABLE.toString(), 0);
    timer.startTimer (kPollMilliseconds);
}

void MicMeterPoll::setMeterShown (bool shown)
{
    const bool fullSize = ModelElements::connectedProductId() == kelva::dice::kProductIdFull;
    if (shown)
    {
        pending.queueNamedEffectParameter (Ids::MIC_GATE_ENABLE.toString(), 0);
        mixerLink.enterMeterMode();
        if (! fullSize)
            saveGateAttenuation();
        timer.startTimer (kPollMilliseconds);
        meterModeActive = true;
    }
    else if (meterModeActive)
    {
        pending.queueNamedEffectParameter (Ids::MIC_GATE_ENABLE.toString(),
                                           (int) model.getRoot().getChildWithName (Ids::dspTree)[Ids::MIC_GATE_ENABLE]);
        mixerLink.restoreMicLevelAfterMeter();
        if (! fullSize)
            restoreGateAttenuation();
        mixerLink.restoreMicMutesAfterMeter();
        timer.stopTimer();
        meterModeActive = false;
    }
}

void MicMeterPoll::saveGateAttenuation()
{
    auto dsp = model.getRoot().getChildWithName (Ids::dspTree);
    savedGateAttenuation = dsp.getProperty (Ids::MIC_GATE_ATTEN, 100);
    dsp.setProperty (Ids::MIC_GATE_ATTEN, 0, nullptr);
}

void MicMeterPoll::restoreGateAttenuation()
{
    model.getRoot().getChildWithName (Ids::dspTree).setProperty (Ids::MIC_GATE_ATTEN, savedGateAttenuation, nullptr);
}

void MicMeterPoll::setRunning (bool on)
{
    if (on && meterModeActive)
        timer.startTimer (kPollMilliseconds);
    else
        timer.stopTimer();
    if (on)
        pending.flush();
}

void MicMeterPoll::deviceConnected()
{
    if (! pollFailed)
        return;
    pollFailed = false;
    if (meterModeActive)
        timer.startTimer (kPollMilliseconds);
}

void MicMeterPoll::tick()
{
    if (! pending.isDeviceConnected() || pollFailed)
        return;
    int32_t level = 0;
    if (auto* target = pending.currentDevice())
    {
        uint8_t buffer[2] {};
        uint32_t length = sizeof (buffer);
        if (! target->sendCommand ((int32_t) VendorCommand::micMeter, 0, nullptr, 0, buffer, &length))
        {
            pollFailed = true;
            timer.stopTimer();
            return;
        }
        if (length == 0)
            return;
        level = buffer[0] | (buffer[1] << 8);
    }
    auto setup = model.getRoot().getChildWithName (Ids::setupTree);
    if (setup.isValid())
        setup.setProperty (Ids::micMeterLevel, level, nullptr);
}
