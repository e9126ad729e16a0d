/*
 * Gives ALSA as the device type the engine scans for.
 */
#include "SamplerDeviceManager.h"

juce::String SamplerDeviceManager::scannedTypeName()
{
    return "ALSA";
}
