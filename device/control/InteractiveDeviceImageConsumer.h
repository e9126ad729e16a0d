#pragma once

#include "InteractiveDeviceImageInterface.h"

// Mix-in for whoever needs the device picture that is currently shown; the setup area hands
// it over whenever the picture changes. The pointer may be null.
class InteractiveDeviceImageConsumer
{
public:
    virtual ~InteractiveDeviceImageConsumer() = default;

    virtual void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) { deviceImage = image; }
    InteractiveDeviceImageInterface* getInteractiveDeviceImage() const noexcept { return deviceImage; }

protected:
    InteractiveDeviceImageInterface* deviceImage = nullptr;
};
