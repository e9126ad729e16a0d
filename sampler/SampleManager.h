#pragma once

#include "JsonTable.h"

#include <juce_events/juce_events.h>

// The sample table "sampleTable.json" in the application-data folder: for every sample file
// the program has met, by file name, its full path and its linear loudness gain. One per run,
// deleted at shutdown; message thread only.
class SampleManager : public juce::DeletedAtShutdown
{
public:
    // Created on first use; none once it was deleted at shutdown.
    static SampleManager* getInstance();

    // -1 when the sample has no gain yet (never analysed).
    float getGain (const juce::String& sampleName) const;
    void setGain (const juce::String& sampleName, float gain);
    // Empty when the sample has no path.
    juce::String getPath (const juce::String& sampleName) const;
    void setPath (const juce::String& sampleName, const juce::String& fullPath);

    // True when the table has an item of that name, with or without path and gain.
    bool hasSample (const juce::String& sampleName) const;

    // Several samples' properties changed through the setter, then saved once. Every change is
    // saved so; a failed save is reported to the user (once until a save succeeds again) and the
    // change is kept for the next one.
    bool setItems (const std::function<void (JsonTable::ItemSetter&)>& changes);

    static const juce::Identifier gainKey; // "gain"
    static const juce::Identifier pathKey; // "path"

    ~SampleManager() override;

private:
    SampleManager();

    JsonTable table;
    bool saveFailureShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleManager)
};
