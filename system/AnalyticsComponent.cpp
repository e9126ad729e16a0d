#include "AnalyticsComponent.h"

void AnalyticsComponent::logEvent (const AnalyticsEvent& event)
{
    const juce::ScopedLock locked (lock);
    unsentEvents.add (event);
}

juce::StringArray AnalyticsComponent::getUnsentEventNames() const
{
    const juce::ScopedLock locked (lock);
    juce::StringArray names;
    for (const auto& event : unsentEvents)
        names.add (event.name);
    return names;
}
