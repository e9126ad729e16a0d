/*
 * Supplies the audio device types: from the factory when one is set, else from a list prepared
 * ahead, else made on the spot. The prepared list is shared under one lock and goes to the first
 * manager that asks for it.
 */
#include "SamplerDeviceManager.h"

#include <mutex>

namespace
{
SamplerDeviceManager::TypeFactory& typeFactory()
{
    // Local to the function, so that it exists on first use whatever order static objects are
    // built in.
    static SamplerDeviceManager::TypeFactory factory;
    return factory;
}

struct PreparedTypes
{
    std::mutex lock;
    juce::OwnedArray<juce::AudioIODeviceType> types;
};

PreparedTypes& preparedTypes()
{
    static PreparedTypes prepared;
    return prepared;
}
} // namespace

void SamplerDeviceManager::setTypeFactory (TypeFactory factory)
{
    typeFactory() = std::move (factory);
}

void SamplerDeviceManager::prepareTypesAhead()
{
#if ! JUCE_WINDOWS
    auto& prepared = preparedTypes();
    const std::scoped_lock hold (prepared.lock);
    if (typeFactory() || ! prepared.types.isEmpty())
        return;
    juce::AudioDeviceManager system;
    system.AudioDeviceManager::createAudioDeviceTypes (prepared.types);
    for (auto* type : prepared.types)
        type->scanForDevices();
#endif
}

void SamplerDeviceManager::createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    if (typeFactory())
    {
        typeFactory() (types);
        return;
    }
    {
        // Waits for a listing still under way: it is the same work.
        auto& prepared = preparedTypes();
        const std::scoped_lock hold (prepared.lock);
        if (! prepared.types.isEmpty())
        {
            // addArray copies the pointers and clear (false) drops them without deleting, so the
            // new manager's array becomes their one owner.
            types.addArray (prepared.types);
            prepared.types.clear (false);
            return;
        }
    }
    AudioDeviceManager::createAudioDeviceTypes (types);
}
