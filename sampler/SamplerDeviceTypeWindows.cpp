#include "SamplerDeviceManager.h"

juce::String SamplerDeviceManager::scannedTypeName()
{
    // WASAPI in shared mode.
    return "Windows Audio";
}
