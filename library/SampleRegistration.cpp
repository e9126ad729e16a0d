#include "SampleRegistration.h"

#include "core/AppFolders.h"
#include "sampler/SampleManager.h"

#include <map>

int SampleRegistration::registerFiles (const juce::Array<juce::File>& files)
{
    auto* table = SampleManager::getInstance();
    if (table == nullptr)
        return 0;

    // What this pass decided per name: the stored path is only read once per name.
    std::map<juce::String, std::pair<juce::String, bool>> changes;
    // Items are written in listing order, as one save per file would have added them.
    juce::StringArray order;
    for (const auto& file : files)
    {
        const auto name = file.getFileName();
        const auto path = file.getFullPathName();
        auto known = changes.find (name);
        const auto stored = known != changes.end() ? known->second.first : table->getPath (name);
        if (stored == path)
            continue;
        const bool isNew = known != changes.end() ? known->second.second : stored.isEmpty();
        changes[name] = { path, isNew };
        order.addIfNotAlreadyThere (name);
    }
    if (changes.empty())
        return 0;

    table->setItems ([&changes, &order] (JsonTable::ItemSetter& setter) {
        for (const auto& name : order)
        {
            const auto& change = changes[name];
            setter.setItemProperty (name, SampleManager::pathKey, change.first);
            if (change.second)
                setter.setItemProperty (name, SampleManager::gainKey, -1.0);
        }
    });
    return (int) changes.size();
}

bool SampleRegistration::isSamplesFolder (const juce::File& folder)
{
    return folder == getSamplesFolder();
}
