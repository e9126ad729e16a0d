#include "SamplerDeviceManager.h"

namespace
{
SamplerDeviceManager::TypeFactory& typeFactory()
{
    static SamplerDeviceManager::TypeFactory factory;
    return factory;
}
} // namespace

void SamplerDeviceManager::setTypeFactory (TypeFactory factory)
{
    typeFactory() = std::move (factory);
}

void SamplerDeviceManager::createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    if (typeFactory())
        typeFactory() (types);
    else
        AudioDeviceManager::createAudioDeviceTypes (types);
}
