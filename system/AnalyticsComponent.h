#pragma once

#include <juce_analytics/juce_analytics.h>

// The analytics destination. It keeps the events it is given; nothing leaves the machine.
class AnalyticsComponent : public juce::AnalyticsDestination
{
public:
    AnalyticsComponent() = default;

    void logEvent (const AnalyticsEvent& event) override;

    juce::StringArray getUnsentEventNames() const;

private:
    mutable juce::CriticalSection lock;
    juce::Array<AnalyticsEvent> unsentEvents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyticsComponent)
};
