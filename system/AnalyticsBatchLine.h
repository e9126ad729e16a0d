#pragma once

#include <juce_analytics/juce_analytics.h>

// The measurement-protocol lines of a batch request: one line per event, the lines joined by
// "\n" with none after the last.
class AnalyticsBatchLine
{
public:
    using Event = juce::AnalyticsDestination::AnalyticsEvent;

    static juce::String format (const Event& event, const juce::String& trackingId);
    static juce::String batchBody (const juce::Array<Event>& events, const juce::String& trackingId);

    // Every UTF-8 byte but letters, digits and "_-.~()" as %XX with upper-case digits.
    static juce::String escape (const juce::String& value);
};
