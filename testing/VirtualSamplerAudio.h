#pragma once

#include "sampler/SamplerDeviceManager.h"
#include "standins/audio/VirtualAudioHost.h"

#include <gtest/gtest.h>

#include <memory>

// Gives every playback engine of the program the virtual audio device type, free-running, so
// that no test opens a system audio device and what the pads play lands in a capture.
class VirtualSamplerAudio : public ::testing::Environment
{
public:
    void SetUp() override
    {
        host = std::make_unique<VirtualAudioHost> (SamplerDeviceManager::scannedTypeName());
        SamplerDeviceManager::setTypeFactory (
            [this] (juce::OwnedArray<juce::AudioIODeviceType>& types) { types.add (host->createType().release()); });
        host->startFreeRunning();
    }

    void TearDown() override
    {
        host->stopFreeRunning();
        SamplerDeviceManager::setTypeFactory ({});
        host.reset();
    }

    VirtualAudioHost& getHost() const { return *host; }

private:
    std::unique_ptr<VirtualAudioHost> host;
};
