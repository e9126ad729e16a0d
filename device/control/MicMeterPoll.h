#pragma once

#include "LambdaRepeatingTimer.h"

#include <cstdint>
#include <memory>

class MixerDeviceLink;
class ModelElements;
class PendingDeviceState;

// The mic meter of the setup page. While "pollMeterLevel" of "setupTree" is on, the mic gate
// is off, the mic faders are unmuted at the metering level (the Mini's gate attenuation is
// parked at 0), and every 250 ms the device's mic level goes into "micMeterLevel". A failed
// read stops the poll until the device connects again, so that a failing device does not
// raise an alert four times a second.
class MicMeterPoll
{
public:
    MicMeterPoll (const ModelElements& model, PendingDeviceState& pending, MixerDeviceLink& mixerLink);

    // The meter was on when the bridge started: the gate goes off and the poll runs.
    void startWithModel();
    void setMeterShown (bool shown);
    void tick();
    // Pauses the poll (a firmware update) and resumes it; changes held back meanwhile go out.
    void setRunning (bool on);
    bool isRunning() const noexcept { return timer.isTimerRunning(); }
    bool isMeterModeActive() const noexcept { return meterModeActive; }
    void deviceConnected();
    void saveGateAttenuation();
    void restoreGateAttenuation();

private:
    const ModelElements& model;
    PendingDeviceState& pending;
    MixerDeviceLink& mixerLink;
    bool meterModeActive = false;
    bool pollFailed = false;
    // A slow device's answer comes later: no second read is asked for meanwhile.
    bool readUnderWay = false;
    std::shared_ptr<bool> aliveToken = std::make_shared<bool> (true);
    int32_t savedGateAttenuation = 100;
    LambdaRepeatingTimer timer { [this] { tick(); } };
};
