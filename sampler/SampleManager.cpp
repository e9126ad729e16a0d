/*
 * Wraps one JSON table that maps a sample's file name to its gain and path. Reads go straight to
 * the table, while both setters pass through setItems, so saving and the report of a failed save
 * happen in one place. The instance pointer is cleared on destruction but the created flag stays
 * set, so getInstance returns null from then on and callers have to check for it.
 */
#include "SampleManager.h"

#include "core/AppFolders.h"
#include "core/TranslationManager.h"

#include <mutex>

const juce::Identifier SampleManager::gainKey ("gain");
const juce::Identifier SampleManager::pathKey ("path");

namespace
{
std::mutex sampleManagerLock;
SampleManager* sampleManagerInstance = nullptr;
bool sampleManagerCreated = false;
} // namespace

SampleManager* SampleManager::getInstance()
{
    const std::lock_guard<std::mutex> lock (sampleManagerLock);
    // At most once per run: after shutdown deleted it, nothing may bring it back.
    if (sampleManagerInstance == nullptr && ! sampleManagerCreated)
    {
        sampleManagerCreated = true;
        sampleManagerInstance = new SampleManager();
    }
    return sampleManagerInstance;
}

SampleManager::SampleManager() : table (getAppDataFolder().getChildFile ("sampleTable.json").getFullPathName())
{}

SampleManager::~SampleManager()
{
    // Takes the same lock as getInstance, so a caller there gets either the pointer from before or
    // null.
    const std::lock_guard<std::mutex> lock (sampleManagerLock);
    if (sampleManagerInstance == this)
        sampleManagerInstance = nullptr;
}

float SampleManager::getGain (const juce::String& sampleName) const
{
    const auto gain = table.getItemProperty (sampleName, gainKey);
    // Only a numeric value counts: a missing gain and one stored as text both give -1.
    return gain.isDouble() || gain.isInt() || gain.isInt64() ? (float) gain : -1.0f;
}

void SampleManager::setGain (const juce::String& sampleName, float gain)
{
    setItems ([&] (JsonTable::ItemSetter& items) { items.setItemProperty (sampleName, gainKey, (double) gain); });
}

juce::String SampleManager::getPath (const juce::String& sampleName) const
{
    return table.getItemProperty (sampleName, pathKey).toString();
}

bool SampleManager::hasSample (const juce::String& sampleName) const
{
    const auto items = table.getRoot().getProperty (JsonTable::itemsKey, {});
    // A table without an items object gives a null pointer here, which counts as not having the
    // sample.
    return items.getDynamicObject() != nullptr && items.getDynamicObject()->hasProperty (sampleName);
}

void SampleManager::setPath (const juce::String& sampleName, const juce::String& fullPath)
{
    setItems ([&] (JsonTable::ItemSetter& items) { items.setItemProperty (sampleName, pathKey, fullPath); });
}

bool SampleManager::setItems (const std::function<void (JsonTable::ItemSetter&)>& changes)
{
    const bool saved = table.setItemProperties (changes);
    // Once per run of failures: the file trees set a path for every sample they list.
    if (! saved && ! saveFailureShown)
        showWarningMessage (translateText ("Sample Table Not Saved"),
                            translateText ("The sample table could not be written. Its changes are kept until a "
                                           "later save succeeds:")
                                + "\n" + table.getFilePath());
    // Two failures, a success and another failure give two warnings, for the first and the last
    // failure.
    saveFailureShown = ! saved;
    return saved;
}
