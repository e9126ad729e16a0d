#pragma once

#include <juce_data_structures/juce_data_structures.h>

// What a saved profile holds, reported to the usage analytics after the user opted in: one
// event per property that a rule matches (colours, styles, texts, fader sources, mute
// functions, effect parameters, play modes, stack sizes and mic parameters), then the number
// of profiles. Message thread only.
class ProfileAnalytics
{
public:
    explicit ProfileAnalytics (juce::StringArray faderSourceNames);

    // Every property of the root's children and grandchildren.
    void reportProfileContents (const juce::ValueTree& root) const;
    void reportProfileProperty (const juce::ValueTree& tree, const juce::Identifier& property) const;
    static void reportProfileCount (int profiles);

    static juce::String colourName (const juce::String& text);

private:
    juce::StringArray faderSources;
};
