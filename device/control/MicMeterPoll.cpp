/*
 * Polls the device for the microphone level on a timer and writes it to the setup tree. While the
 * meter is shown the gate is switched off on the device and the mixer is in meter mode; hiding the
 * meter undoes both from the model and saved values. Reads are asynchronous and at most one is
 * outstanding. A failed read halts polling until deviceConnected() is called.
 */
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
    // Polling starts here without meterModeActive being set, so hiding a meter that was never
    // shown restores nothing.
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
        // Products other than the full-size one also have their gate attenuation set to 0 while
        // the meter is shown.
        if (! fullSize)
            saveGateAttenuation();
        timer.startTimer (kPollMilliseconds);
        meterModeActive = true;
    }
    else if (meterModeActive)
    {
        // Showing the meter changed the gate only in the queued parameter, so the model still
        // holds the value to go back to.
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
    // The value is kept because the model itself is overwritten next; 100 stands in when the
    // property is missing.
    savedGateAttenuation = dsp.getProperty (Ids::MIC_GATE_ATTEN, 100);
    dsp.setProperty (Ids::MIC_GATE_ATTEN, 0, nullptr);
}

void MicMeterPoll::restoreGateAttenuation()
{
    model.getRoot().getChildWithName (Ids::dspTree).setProperty (Ids::MIC_GATE_ATTEN, savedGateAttenuation, nullptr);
}

void MicMeterPoll::setRunning (bool on)
{
    // Resuming starts the timer only if the meter is shown; otherwise even a call with true stops
    // it. Pending changes are flushed in either case when resuming.
    if (on && meterModeActive)
        timer.startTimer (kPollMilliseconds);
    else
        timer.stopTimer();
    if (on)
        pending.flush();
}

void MicMeterPoll::deviceConnected()
{
    // A read of the device before was dropped with it.
    readUnderWay = false;
    // Only a poll that had failed needs restarting, since that is what stopped the timer.
    if (! pollFailed)
        return;
    pollFailed = false;
    if (meterModeActive)
        timer.startTimer (kPollMilliseconds);
}

void MicMeterPoll::tick()
{
    // Skipping ticks while a read is open keeps a slow device from collecting a queue of reads.
    if (! pending.isDeviceConnected() || pollFailed || readUnderWay)
        return;
    const auto showLevel = [this] (int32_t level) {
        auto setup = model.getRoot().getChildWithName (Ids::setupTree);
        if (setup.isValid())
            setup.setProperty (Ids::micMeterLevel, level, nullptr);
    };
    auto* target = pending.currentDevice();
    if (target == nullptr)
    {
        showLevel (0);
        return;
    }
    readUnderWay = true;
    // The answer may arrive after this object is gone, so the callback holds a weak reference to
    // aliveToken and tests it before touching a member.
    target->readCommand ((int32_t) VendorCommand::micMeter, 0, 2,
                         [this, showLevel, alive = std::weak_ptr<bool> (aliveToken)] (
                             bool answered, const std::vector<uint8_t>& output) {
        if (alive.lock() == nullptr)
            return;
        readUnderWay = false;
        if (! answered)
        {
            // One unanswered read is enough to stop polling, so a device that doesn't respond
            // isn't asked four times a second.
            pollFailed = true;
            timer.stopTimer();
            return;
        }
        if (output.empty())
            return;
        // The level is two bytes, low byte first: 0x10, 0x02 gives 16 + 512 = 528. A single byte
        // counts as it is, and an empty answer leaves the last level showing.
        showLevel (output[0] | (output.size() > 1 ? output[1] << 8 : 0));
    });
}
