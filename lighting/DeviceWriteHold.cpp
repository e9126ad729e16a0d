#include "DeviceWriteHold.h"

#include "core/MainContentServices.h"

DeviceWriteHold::DeviceWriteHold (juce::Component& page) : services (MainContentServices::findFor (page))
{
    if (services != nullptr)
        services->setSendingSwitch (false);
}

DeviceWriteHold::~DeviceWriteHold()
{
    // The main content keeps sending off while a profile load holds it.
    if (services != nullptr)
        services->setSendingSwitch (true);
}
