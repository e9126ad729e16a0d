#pragma once

#include <juce_analytics/juce_analytics.h>

#include <deque>

// The events that could not be sent, kept for the next run in "analytics_events.xml": root
// "events", one "google_analytics_event" per event with its "parameters" and
// "user_properties" as attributes of two children.
class AnalyticsEventFile
{
public:
    using Event = juce::AnalyticsDestination::AnalyticsEvent;

    static juce::File defaultLocation();

    // Appends the events to a readable file, or starts a new one in place of an unreadable one.
    static bool save (const juce::File& file, const std::deque<Event>& events);

    // Appends the stored events to the queue and deletes the file; an unreadable file stays.
    static void restore (const juce::File& file, std::deque<Event>& queue);
};
